/*
 * Describes the web asset classes and their cache to the reflection registry under their "Qor."
 * names. The derived kinds and the manager are registered with their bases. The names are written
 * out by hand, so an added member or state has to be entered here as well.
 */
#include "qor/resources/webassets/WebAssetTypes.h"

#include "base/reflection/Registration.h"
#include "engine/graphics/Texture.h"
#include "qor/resources/webassets/WebAssetManager.h"
#include "qor/resources/webassets/WebAssetsCaching.h"

namespace Qor {

void RegisterWebAssetTypes(Base::Assembly& assembly) {
    assembly.Enum<WebAssetState>("Qor.WebAssetState", {{"None", WebAssetState::None},
                                                       {"Downloading", WebAssetState::Downloading},
                                                       {"Loading", WebAssetState::Loading},
                                                       {"Loaded", WebAssetState::Loaded},
                                                       {"DownloadFailed", WebAssetState::DownloadFailed}});

    assembly.Class<WebAsset>("Qor.WebAsset")
        .Field("url", &WebAsset::url)
        .Field("version", &WebAsset::version)
        .Field("state", &WebAsset::state);
    assembly.Class<WebAssetText, WebAsset>("Qor.WebAssetText").Field("text", &WebAssetText::text);
    assembly.Class<WebAssetTexture, WebAsset>("Qor.WebAssetTexture")
        .Field("texture", &WebAssetTexture::texture);

    // Instance is a function in C++ but a property here, so reading it can create the manager.
    assembly.Class<WebAssetManager, Engine::Component>("Qor.WebAssetManager")
        .Constructor<>()
        .Property("Instance", &WebAssetManager::Instance);

    // ClearCache has three overloads; the lambda picks the one without arguments, which empties
    // the whole folder.
    assembly.StaticClass<WebAssetsCaching>("Qor.WebAssetsCaching")
        .Property("CachingPath", &WebAssetsCaching::CachingPath)
        .Method("IsVersionCached", &WebAssetsCaching::IsVersionCached, {"url", "version"})
        .Method("GetAssetPath", &WebAssetsCaching::GetAssetPath, {"url"})
        .Method("SaveManifest", &WebAssetsCaching::SaveManifest)
        .StaticMethod("ClearCache", [] { WebAssetsCaching::ClearCache(); });
}

} // namespace Qor
