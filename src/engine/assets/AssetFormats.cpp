#include "engine/assets/AssetFormats.h"

#include "base/Error.h"
#include "base/Immortal.h"
#include "base/io/Path.h"
#include "base/text/Text.h"
#include "engine/assets/TextAsset.h"

#include <map>

namespace Engine {
namespace {

std::map<std::string, AssetFormats::Reader>& Readers() {
    static Base::Immortal<std::map<std::string, AssetFormats::Reader>> readers;
    return *readers;
}

} // namespace

void AssetFormats::Register(std::string_view extension, Reader reader) {
    Readers()[std::string(extension)] = std::move(reader);
}

void AssetFormats::RegisterVariant(std::string_view extension, std::string_view signature, Reader reader) {
    Reader& usual = Readers().at(std::string(extension));
    usual = [usual, reader, signature = std::string(signature)](const AssetFile& file) {
        return Base::AsText(*file.bytes).starts_with(signature) ? reader(file) : usual(file);
    };
}

AssetFormats::Assets AssetFormats::Read(const AssetFile& file) {
    try {
        Base::Require(file.bytes, "The file's content");
        const auto reader = Readers().find(Base::ToLower(Base::FileExtension(file.path)));
        Assets assets =
            reader == Readers().end() ? Assets{Create<TextAsset>(file.bytes)} : reader->second(file);
        if (assets.at(0)->Name().empty())
            assets[0]->SetName(Base::FileStem(file.path));
        return assets;
    } catch (...) {
        throw Base::InvalidDataError(file.path + ": " + Base::MessageOf(), std::current_exception());
    }
}

Handle<AssetObject> FirstOfType(const AssetFormats::Assets& assets, const Base::Type& wanted) {
    for (const Handle<AssetObject>& asset : assets)
        if (asset && asset->IsA(wanted))
            return asset;
    return nullptr;
}

} // namespace Engine
