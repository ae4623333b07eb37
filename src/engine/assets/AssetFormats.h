#pragma once

#include "base/Bytes.h"
#include "engine/scene/StoredObjects.h"

namespace Engine {

/// One stored asset, wherever it came from.
struct AssetFile {
    std::string path;
    Base::SharedBytes bytes;
    AssetLinks links; ///< Finds the other assets that it refers to.
};

/// Turns files into assets, by their extension. Built-in resources and bundles both go through here, so a
/// library that registers a format serves both. Main thread only.
class AssetFormats {
public:
    /// The file's main asset first, then its sub-assets, such as the sprites of a sheet.
    using Assets = std::vector<Handle<AssetObject>>;
    using Reader = std::function<Assets(const AssetFile&)>;

    /// `extension` has its point and is in lower case.
    static void Register(std::string_view extension, Reader reader);

    /// Takes over those files of a registered extension that start with `signature`.
    static void RegisterVariant(std::string_view extension, std::string_view signature, Reader reader);

    /// A main asset that its reader left unnamed is named after the file. Throws `InvalidDataError`, naming
    /// the file and the cause.
    static Assets Read(const AssetFile& file);
};

/// The first of `assets` that is a `wanted`, or null.
Handle<AssetObject> FirstOfType(const AssetFormats::Assets& assets, const Base::Type& wanted);

} // namespace Engine
