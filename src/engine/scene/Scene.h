#pragma once

#include "engine/scene/StoredObjects.h"

namespace Engine {

enum class SceneLoadMode { Single, Additive };

/// Root objects that are loaded and unloaded together. There is always an active scene, where new objects go;
/// before the first load it is an empty one without a path. Main thread only.
class Scene {
public:
    static constexpr std::string_view Extension = ".scene";

    /// Builds the scene that `json` describes, then wakes it. `Single` unloads all others in between and
    /// makes this one active. A faulty description throws `InvalidDataError`, naming `path`, and changes
    /// nothing.
    static std::shared_ptr<Scene> Load(std::string path, const Base::Json& json, SceneLoadMode mode,
                                       const AssetLinks& links);

    /// Destroys the scene's objects. Refuses, answering false, the only loaded scene and one that is not
    /// loaded.
    static bool Unload(std::shared_ptr<Scene> scene);

    static std::shared_ptr<Scene> Active();
    static std::vector<std::shared_ptr<Scene>> Loaded();

    /// Ignores case; null when no such scene is loaded.
    static std::shared_ptr<Scene> FindByPath(std::string_view path);

    /// Holds the objects that are kept across scenes. It is never among the loaded ones.
    static std::shared_ptr<Scene> Kept();

    explicit Scene(std::string path) : m_Path(std::move(path)) {}

    const std::string& Path() const { return m_Path; }
    /// The file name without its extension.
    std::string Name() const;

    /// Oldest first.
    std::vector<Handle<SceneObject>> Roots() const;

private:
    std::string m_Path;
};

} // namespace Engine
