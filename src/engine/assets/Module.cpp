/*
 * Registers asset classes and the readers that turn JSON files into object templates and data
 * assets. RegisterAssetsModule hands both readers to AssetFormats, which picks them by a file's
 * extension. Links inside a file are resolved by the function that comes with it, so neither
 * reader depends on where the file came from.
 */
#include "engine/assets/Module.h"

#include "base/json/Json.h"
#include "base/reflection/Registration.h"
#include "engine/assets/AssetFormats.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Module.h"
#include "engine/scene/Module.h"
#include "engine/scene/ObjectTemplate.h"

using namespace Base;

namespace Engine {
namespace {

AssetFormats::Assets ReadTemplate(const AssetFile& file) {
    const Json root = Json::Parse(AsText(*file.bytes));
    return {Create<ObjectTemplate>(ReadObjects({&root, 1}, file.links).front())};
}

AssetFormats::Assets ReadDataAsset(const AssetFile& file) {
    const Json description = Json::Parse(AsText(*file.bytes));
    const auto asset = CreateObject(ReadType(description, TypeOf<AssetObject>())).As<AssetObject>();
    // The object exists before its fields are read, so a failure must destroy it before the error
    // goes on.
    try {
        if (const Json* fields = description.Find("fields"))
            ReadFields(*fields, asset, file.links);
    } catch (...) {
        DestroyNow(asset);
        throw;
    }
    return {asset};
}

} // namespace

void RegisterAssetsModule() {
    static bool isRegistered = false;
    if (std::exchange(isRegistered, true))
        return;
    RegisterSceneModule();

    EngineAssembly().Class<DataAsset, AssetObject>("Engine.DataAsset");
    EngineAssembly().Class<TextAsset, AssetObject>("Engine.TextAsset").Property("Text", &TextAsset::Text);
    AssetFormats::Register(ObjectTemplate::Extension, &ReadTemplate);
    AssetFormats::Register(DataAsset::Extension, &ReadDataAsset);
}

} // namespace Engine
