/*
 * Turns the bytes of asset files into textures, sprites, meshes, materials and shaders, and writes
 * textures and meshes back. The binary forms have an encoder and a decoder that go through the
 * same records in the same order, so a change to one needs the same change in the other. The other
 * readers parse JSON, an image or shader text and reach further assets through the links of the
 * `AssetFile`. Everything meets in `RegisterGraphicsFormats`, which ties a reader to each
 * extension. Content that does not fit is refused with an `InvalidDataError`.
 */
#include "engine/graphics/GraphicsFiles.h"

#include "base/Error.h"
#include "base/io/BinaryReader.h"
#include "base/io/BinaryWriter.h"
#include "base/io/Path.h"
#include "base/json/Json.h"
#include "base/reflection/Type.h"
#include "base/reflection/Value.h"
#include "engine/assets/AssetFormats.h"
#include "engine/assets/DataAsset.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Sprite.h"

#include <cstring>

namespace Engine {
namespace {

using Base::BinaryReader;
using Base::BinaryWriter;
using Base::Json;
using Assets = AssetFormats::Assets;

constexpr std::string_view TextureSignature = "QTEX";
constexpr std::string_view MeshSignature = "QMSH";

// Written to files byte for byte, so the order and size of these fields are part of the format.
struct RawHeader {
    TextureFormat format;
    std::int32_t width;
    std::int32_t height;
};

// Single bytes leave no padding between the fields. The last two hold the numbers of
// `TextureFilter` and `TextureWrap`, so renumbering either enum changes what stored files mean.
struct TextureOptions {
    std::uint8_t isCube;
    std::uint8_t hasMipmaps;
    std::uint8_t filter;
    std::uint8_t wrap;
};

/// Records, texels and vertices are stored as they lie in memory.
template <class T>
T ReadRecord(BinaryReader& reader) {
    T record;
    // Copied rather than cast in place, because a record can start at any address in the data,
    // aligned for `T` or not.
    std::memcpy(&record, reader.ReadBytes(sizeof record).data(), sizeof record);
    return record;
}

template <class T>
void WriteRecords(BinaryWriter& writer, const T* records, std::size_t count) {
    writer.WriteBytes({reinterpret_cast<const std::uint8_t*>(records), count * sizeof(T)});
}

void ReadSignature(BinaryReader& reader, std::string_view signature) {
    // This also moves the reader past the signature, so the caller goes on with the first record.
    if (Base::AsText(reader.ReadBytes(signature.size())) != signature)
        throw Base::InvalidDataError("The data does not start with " + std::string(signature) + ".");
}

// The header names the format asked for, which can differ from the texture's own; the texels are
// read in that same format, so the two agree.
void EncodeTexels(BinaryWriter& writer, Texture& texture, TextureFormat format) {
    const RawHeader header{format, texture.Width(), texture.Height()};
    WriteRecords(writer, &header, 1);
    writer.WriteBytes(texture.ReadTexels(format));
}

Handle<Texture> DecodeTexels(BinaryReader& reader, TextureShape shape, bool hasMipmaps) {
    const auto header = ReadRecord<RawHeader>(reader);
    const TextureDescription description{header.width, header.height, header.format, shape, hasMipmaps};
    // The texels are fetched before the texture is created, so a header that claims more than the
    // data holds fails without leaving a texture behind.
    const Base::ByteView texels = reader.ReadBytes(description.ByteCount());
    const Handle<Texture> texture = Create<Texture>(description);
    texture->SetTexels(texels);
    return texture;
}

// The one place that sets the order of the eight lists in a mesh file. Reading and writing both
// pass through it, with a constant mesh or a changeable one, so they cannot drift apart. Adding or
// moving a list here changes the format.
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
    // Checked before the loop, which would otherwise write past the fourth component.
    if (numbers.AsArray().size() > 4)
        throw Base::InvalidDataError("A vector has at most four numbers.");
    Vec4 vector;
    for (int i = 0; const Json& number : numbers.AsArray())
        vector[i++] = static_cast<float>(number.AsDouble());
    return vector;
}

// A link that leads to nothing and one that leads to another type both end as a null handle here,
// so they give the same error.
Handle<Texture> LinkedTexture(const AssetFile& file, const Json& link) {
    const Handle<Texture> texture = file.links(link, Base::TypeOf<Texture>()).As<Texture>();
    if (!texture)
        throw Base::InvalidDataError(link.ToString() + " is not a texture.");
    return texture;
}

Assets ReadImage(const AssetFile& file) {
    const Handle<Texture> texture = Create<Texture>(TextureDescription{.hasMipmaps = true});
    if (!texture->DecodeImage(*file.bytes)) {
        // The texture already exists when decoding fails, so it is destroyed before the error
        // leaves.
        DestroyNow(texture);
        throw Base::InvalidDataError("It is not a whole PNG or JPEG image.");
    }
    texture->sampling.filter = TextureFilter::Trilinear;
    const Handle<Sprite> sprite = Create<Sprite>(texture);
    sprite->SetName(Base::FileStem(file.path));
    // An image gives two assets, the texture and a sprite of it. The sprite is named after the
    // file: "ui/coin.png" gives "coin".
    return {texture, sprite};
}

// Serves sheets and atlases alike. A "texture" beside the list applies to every sprite, and an
// entry's own is then not looked at; without it, each entry has to name one.
std::vector<Handle<Sprite>> ReadSprites(const AssetFile& file) {
    const Json json = ParseJson(file);
    const Json* sharedTexture = json.Find("texture");
    std::vector<Handle<Sprite>> sprites;
    for (const Json& entry : json.At("sprites").AsArray()) {
        const Handle<Texture> texture =
            LinkedTexture(file, sharedTexture ? *sharedTexture : entry.At("texture"));
        const Json* rect = entry.Find("rect");
        const Json* pivot = entry.Find("pivot");
        // Without a rect the sprite takes the whole texture: one of 64 by 32 texels gives 0, 0,
        // 64, 32. Without a pivot it gets 0.5 on both axes.
        const Vec4 area = rect ? ToVector(*rect) : Vec4(0, 0, texture->Width(), texture->Height());
        sprites.push_back(Create<Sprite>(texture, Rect{area.x, area.y, area.z, area.w},
                                         pivot ? Vec2(ToVector(*pivot)) : Vec2(0.5f)));
        sprites.back()->SetName(entry.At("name").AsString());
    }
    return sprites;
}

// Each sprite becomes an asset of its own, so an empty list would yield no asset at all. An atlas,
// in contrast, is one asset that holds the list.
Assets ReadSheet(const AssetFile& file) {
    const std::vector<Handle<Sprite>> sprites = ReadSprites(file);
    if (sprites.empty())
        throw Base::InvalidDataError("A sheet needs a sprite.");
    return {sprites.begin(), sprites.end()};
}

// The file holds just two names, which go to the sprite as they are; the atlas is not looked up
// here.
Assets ReadAtlasSprite(const AssetFile& file) {
    const Json json = ParseJson(file);
    return {Create<Sprite>(json.At("atlas").AsString(), json.At("name").AsString())};
}

Assets ReadMaterial(const AssetFile& file) {
    const Json json = ParseJson(file);
    const Json& link = json.At("shader");
    // A string is the name of a shader, and anything else is a link to a shader asset.
    const Handle<Shader> shader = link.IsString() ? Shader::Find(link.AsString())
                                                  : file.links(link, Base::TypeOf<Shader>()).As<Shader>();
    if (!shader)
        throw Base::InvalidDataError("There is no shader " + link.ToString() + ".");

    const Handle<Material> material = Create<Material>(shader);
    // Without a "queue" nothing is set, so the material keeps following the queue of its shader.
    if (const Json* queue = json.Find("queue"))
        material->SetQueue(queue->AsInt32());
    if (const Json* keywords = json.Find("keywords"))
        for (const Json& keyword : keywords->AsArray())
            material->SetKeyword(keyword.AsString(), true);
    if (const Json* values = json.Find("values")) {
        // The kind of JSON value picks the setter: 0.5 becomes a float, [1, 0, 0] a vector, and
        // whatever is neither number nor array is taken as a link to a texture.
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

// The raw form has no signature and stores neither shape nor sampling, so the result is flat,
// without mipmaps, and keeps the default sampling.
Handle<Texture> DecodeRawTexture(Base::ByteView bytes) {
    BinaryReader reader(bytes);
    return DecodeTexels(reader, TextureShape::Flat, false);
}

Base::Bytes EncodeRawTexture(Texture& texture, TextureFormat format) {
    BinaryWriter writer;
    EncodeTexels(writer, texture, format);
    return writer.Take();
}

Handle<Texture> DecodeTextureFile(Base::ByteView bytes) {
    BinaryReader reader(bytes);
    ReadSignature(reader, TextureSignature);
    const auto options = ReadRecord<TextureOptions>(reader);
    const Handle<Texture> texture =
        DecodeTexels(reader, options.isCube ? TextureShape::Cube : TextureShape::Flat, options.hasMipmaps);
    texture->sampling = {static_cast<TextureFilter>(options.filter), static_cast<TextureWrap>(options.wrap)};
    return texture;
}

// Of the mipmaps only the setting is stored, not the smaller levels.
Base::Bytes EncodeTextureFile(Texture& texture, TextureFormat format) {
    const TextureOptions options{
        texture.Description().shape == TextureShape::Cube, texture.Description().hasMipmaps,
        static_cast<std::uint8_t>(texture.sampling.filter), static_cast<std::uint8_t>(texture.sampling.wrap)};
    BinaryWriter writer;
    writer.WriteBytes(Base::AsBytes(TextureSignature));
    WriteRecords(writer, &options, 1);
    EncodeTexels(writer, texture, format);
    return writer.Take();
}

// Checks only that the bytes suffice. Whether list lengths and indices fit together is checked by
// `Mesh::SetData`, when a mesh is made of the result.
MeshData DecodeMeshFile(Base::ByteView bytes) {
    BinaryReader reader(bytes);
    ReadSignature(reader, MeshSignature);
    MeshData mesh;
    ForEachList(mesh, [&]<class T>(std::vector<T>& list) {
        // The count is widened before it is multiplied: 0x40000000 indices of 4 bytes make 2^32
        // bytes, which would wrap to 0 in 32 bits. The list grows only after the bytes were found,
        // so a false count allocates nothing.
        const Base::ByteView data = reader.ReadBytes(std::uint64_t{reader.Read<std::uint32_t>()} * sizeof(T));
        list.resize(data.size() / sizeof(T));
        std::ranges::copy(data, reinterpret_cast<std::uint8_t*>(list.data()));
    });
    return mesh;
}

Base::Bytes EncodeMeshFile(const MeshData& mesh) {
    BinaryWriter writer;
    writer.WriteBytes(Base::AsBytes(MeshSignature));
    ForEachList(mesh, [&](const auto& list) {
        // Counts elements, not bytes. An empty list still takes its 4 bytes, so an empty mesh is 4
        // + 8 * 4 = 36 bytes long.
        writer.Write<std::uint32_t>(static_cast<std::uint32_t>(list.size()));
        WriteRecords(writer, list.data(), list.size());
    });
    return writer.Take();
}

void RegisterGraphicsFormats() {
    // The reader passes on only the bytes, so all three extensions are decoded in the same way.
    for (const char* extension : {".png", ".jpg", ".jpeg"})
        AssetFormats::Register(extension, ReadImage);
    const auto readTexture = [](const AssetFile& file) { return Assets{DecodeTextureFile(*file.bytes)}; };
    AssetFormats::Register(".texture", readTexture);
    // Data assets share one extension, so this reader is registered for it together with the
    // signature of a texture.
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
