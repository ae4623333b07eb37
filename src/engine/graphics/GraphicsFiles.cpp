#include "engine/graphics/GraphicsFiles.h"

#include "base/Error.h"
#include "base/io/Path.h"
#include "base/json/Json.h"
#include "base/reflection/Type.h"
#include "base/reflection/Value.h"
#include "engine/assets/AssetFormats.h"
#include "engine/assets/DataAsset.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Sprite.h"

#include <bit>
#include <cstring>

namespace Engine {
namespace {

using Base::Json;
using Assets = AssetFormats::Assets;

static_assert(std::endian::native == std::endian::little,
              "Texels and vertices are stored as they lie in memory.");

constexpr std::string_view TextureSignature = "QTEX";
constexpr std::string_view MeshSignature = "QMSH";

struct RawHeader {
    TextureFormat format;
    std::int32_t width;
    std::int32_t height;
};

struct TextureOptions {
    std::uint8_t isCube;
    std::uint8_t hasMipmaps;
    std::uint8_t filter;
    std::uint8_t wrap;
};

Base::ByteView Take(Base::ByteView& rest, std::uint64_t count) {
    if (count > rest.size())
        throw Base::InvalidDataError("The data ends too early.");
    const auto size = static_cast<std::size_t>(count);
    return std::exchange(rest, rest.subspan(size)).first(size);
}

template <class T>
T Take(Base::ByteView& rest) {
    T value;
    std::memcpy(&value, Take(rest, sizeof value).data(), sizeof value);
    return value;
}

void TakeSignature(Base::ByteView& rest, std::string_view signature) {
    if (Base::AsText(Take(rest, signature.size())) != signature)
        throw Base::InvalidDataError("The data does not start with " + std::string(signature) + ".");
}

template <class T>
void Append(Base::Bytes& bytes, const T* values, std::size_t count) {
    const auto* start = reinterpret_cast<const std::uint8_t*>(values);
    bytes.insert(bytes.end(), start, start + count * sizeof(T));
}

Handle<Texture> DecodeTexels(Base::ByteView rest, TextureShape shape, bool hasMipmaps) {
    const auto header = Take<RawHeader>(rest);
    const TextureDescription description{header.width, header.height, header.format, shape, hasMipmaps};
    const Base::ByteView texels = Take(rest, description.ByteCount());
    const Handle<Texture> texture = Create<Texture>(description);
    texture->SetTexels(texels);
    return texture;
}

void ForEachList(auto& mesh, auto visit) {
    visit(mesh.positions);
    visit(mesh.normals);
    visit(mesh.colors);
    for (auto& channel : mesh.uv)
        visit(channel);
    visit(mesh.indices);
}

Json ParseJson(const AssetFile& file) {
    return Json::Parse(Base::AsText(*file.bytes));
}

Vec4 ToVector(const Json& numbers) {
    if (numbers.AsArray().size() > 4)
        throw Base::InvalidDataError("A vector has at most four numbers.");
    Vec4 vector;
    for (int i = 0; const Json& number : numbers.AsArray())
        vector[i++] = static_cast<float>(number.AsDouble());
    return vector;
}

Handle<Texture> LinkedTexture(const AssetFile& file, const Json& link) {
    const Handle<Texture> texture = file.links(link, Base::TypeOf<Texture>()).As<Texture>();
    if (!texture)
        throw Base::InvalidDataError(link.ToString() + " is not a texture.");
    return texture;
}

Assets ReadImage(const AssetFile& file) {
    const Handle<Texture> texture = Create<Texture>(TextureDescription{.hasMipmaps = true});
    if (!texture->DecodeImage(*file.bytes)) {
        DestroyNow(texture);
        throw Base::InvalidDataError("It is not a whole PNG or JPEG image.");
    }
    texture->sampling.filter = TextureFilter::Trilinear;
    const Handle<Sprite> sprite = Create<Sprite>(texture);
    sprite->SetName(Base::FileStem(file.path));
    return {texture, sprite};
}

std::vector<Handle<Sprite>> ReadSprites(const AssetFile& file) {
    const Json json = ParseJson(file);
    const Json* sharedTexture = json.Find("texture");
    std::vector<Handle<Sprite>> sprites;
    for (const Json& entry : json.At("sprites").AsArray()) {
        const Handle<Texture> texture =
            LinkedTexture(file, sharedTexture ? *sharedTexture : entry.At("texture"));
        const Json* rect = entry.Find("rect");
        const Json* pivot = entry.Find("pivot");
        const Vec4 area = rect ? ToVector(*rect) : Vec4(0, 0, texture->Width(), texture->Height());
        sprites.push_back(Create<Sprite>(texture, Rect{area.x, area.y, area.z, area.w},
                                         pivot ? Vec2(ToVector(*pivot)) : Vec2(0.5f)));
        sprites.back()->SetName(entry.At("name").AsString());
    }
    return sprites;
}

Assets ReadSheet(const AssetFile& file) {
    const std::vector<Handle<Sprite>> sprites = ReadSprites(file);
    if (sprites.empty())
        throw Base::InvalidDataError("A sheet needs a sprite.");
    return {sprites.begin(), sprites.end()};
}

Assets ReadAtlasSprite(const AssetFile& file) {
    const Json json = ParseJson(file);
    return {Create<Sprite>(json.At("atlas").AsString(), json.At("name").AsString())};
}

Assets ReadMaterial(const AssetFile& file) {
    const Json json = ParseJson(file);
    const Json& link = json.At("shader");
    const Handle<Shader> shader = link.IsString() ? Shader::Find(link.AsString())
                                                  : file.links(link, Base::TypeOf<Shader>()).As<Shader>();
    if (!shader)
        throw Base::InvalidDataError("There is no shader " + link.ToString() + ".");

    const Handle<Material> material = Create<Material>(shader);
    if (const Json* queue = json.Find("queue"))
        material->SetQueue(queue->AsInt32());
    if (const Json* keywords = json.Find("keywords"))
        for (const Json& keyword : keywords->AsArray())
            material->SetKeyword(keyword.AsString(), true);
    if (const Json* values = json.Find("values")) {
        for (const auto& [name, value] : values->AsObject()) {
            if (value.IsNumber())
                material->SetFloat(name, static_cast<float>(value.AsDouble()));
            else if (value.IsArray())
                material->SetVector(name, ToVector(value));
            else
                material->SetTexture(name, LinkedTexture(file, value));
        }
    }
    return {material};
}

template <class T>
Assets ReadShader(const AssetFile& file) {
    return {Create<T>(Base::AsText(*file.bytes))};
}

} // namespace

Handle<Texture> DecodeRawTexture(Base::ByteView bytes) {
    return DecodeTexels(bytes, TextureShape::Flat, false);
}

Base::Bytes EncodeRawTexture(Texture& texture, TextureFormat format) {
    const RawHeader header{format, texture.Width(), texture.Height()};
    const Base::Bytes texels = texture.ReadTexels(format);
    Base::Bytes bytes;
    Append(bytes, &header, 1);
    Append(bytes, texels.data(), texels.size());
    return bytes;
}

Handle<Texture> DecodeTextureFile(Base::ByteView bytes) {
    TakeSignature(bytes, TextureSignature);
    const auto options = Take<TextureOptions>(bytes);
    const Handle<Texture> texture =
        DecodeTexels(bytes, options.isCube ? TextureShape::Cube : TextureShape::Flat, options.hasMipmaps);
    texture->sampling = {static_cast<TextureFilter>(options.filter), static_cast<TextureWrap>(options.wrap)};
    return texture;
}

Base::Bytes EncodeTextureFile(Texture& texture, TextureFormat format) {
    const TextureOptions options{
        texture.Description().shape == TextureShape::Cube, texture.Description().hasMipmaps,
        static_cast<std::uint8_t>(texture.sampling.filter), static_cast<std::uint8_t>(texture.sampling.wrap)};
    const Base::Bytes raw = EncodeRawTexture(texture, format);
    Base::Bytes bytes = Base::ToBytes(TextureSignature);
    Append(bytes, &options, 1);
    Append(bytes, raw.data(), raw.size());
    return bytes;
}

MeshData DecodeMeshFile(Base::ByteView bytes) {
    TakeSignature(bytes, MeshSignature);
    MeshData mesh;
    ForEachList(mesh, [&]<class T>(std::vector<T>& list) {
        const Base::ByteView data = Take(bytes, std::uint64_t{Take<std::uint32_t>(bytes)} * sizeof(T));
        list.resize(data.size() / sizeof(T));
        std::ranges::copy(data, reinterpret_cast<std::uint8_t*>(list.data()));
    });
    return mesh;
}

Base::Bytes EncodeMeshFile(const MeshData& mesh) {
    Base::Bytes bytes = Base::ToBytes(MeshSignature);
    ForEachList(mesh, [&](const auto& list) {
        const auto count = static_cast<std::uint32_t>(list.size());
        Append(bytes, &count, 1);
        Append(bytes, list.data(), list.size());
    });
    return bytes;
}

void RegisterGraphicsFormats() {
    for (const char* extension : {".png", ".jpg", ".jpeg"})
        AssetFormats::Register(extension, ReadImage);
    const auto readTexture = [](const AssetFile& file) { return Assets{DecodeTextureFile(*file.bytes)}; };
    AssetFormats::Register(".texture", readTexture);
    AssetFormats::RegisterVariant(DataAsset::Extension, TextureSignature, readTexture);
    AssetFormats::Register(
        ".mesh", [](const AssetFile& file) { return Assets{Create<Mesh>(DecodeMeshFile(*file.bytes))}; });
    AssetFormats::Register(
        ".spriteatlas", [](const AssetFile& file) { return Assets{Create<SpriteAtlas>(ReadSprites(file))}; });
    AssetFormats::Register(".sheet", ReadSheet);
    AssetFormats::Register(".sprite", ReadAtlasSprite);
    AssetFormats::Register(".material", ReadMaterial);
    AssetFormats::Register(Shader::Extension, ReadShader<Shader>);
    AssetFormats::Register(ComputeShader::Extension, ReadShader<ComputeShader>);
}

} // namespace Engine
