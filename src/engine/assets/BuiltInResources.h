#pragma once

#include "engine/assets/AssetFormats.h"

#include <optional>

namespace Engine {

/// Assets that ship with the app and need no catalogue: shaders, markup, default settings.
///
///     auto foam = BuiltInResources::Load<Texture>("Oc_Foam");
///
/// A resource's name is its path without the extension. The package's folder "built-in" is searched first,
/// then the "assets" folder beside the program's own, then the installed one, which the install puts in
/// share/qor/ of the program's prefix. Main thread only.
class BuiltInResources {
public:
    /// Null when there is no such resource of that type; a damaged one is also logged. Every caller gets the
    /// same object until that is destroyed, and a newly read one afterwards.
    template <class T>
    static Handle<T> Load(std::string_view name) {
        return Load(name, [](Object& asset) { return dynamic_cast<T*>(&asset) != nullptr; }).template As<T>();
    }
    static Handle<AssetObject> Load(std::string_view name, const Base::Type& type);

    /// The next `Load` reads the asset's file anew, although the asset may live on.
    static void Forget(const Handle<AssetObject>& asset);

    /// Where a file lies, given its name with the extension.
    static std::optional<std::string> FindFile(std::string_view relativePath);

    /// Resolves links of the form `{"builtIn": "name"}`, and throws for any other.
    static Handle<Object> ResolveLink(const Base::Json& link, const Base::Type& wanted);

private:
    static Handle<AssetObject> Load(std::string_view name, const std::function<bool(Object&)>& accept);
};

} // namespace Engine
