/*
 * Keeps texels in memory and mirrors them lazily in an OpenGL texture. Changing texels only stores
 * bytes and sets a flag; the GPU work waits for the next Bind, which allocates, uploads, renews
 * mipmaps and applies sampling as needed. Dropping the GPU copy is therefore enough to have it
 * built afresh. Picture files are decoded and encoded with their rows reversed, as they start at
 * the top and textures at the bottom.
 */
#include "engine/graphics/Texture.h"

#include "base/Error.h"
#include "base/Immortal.h"
#include "engine/graphics/gl/Device.h"
#include "engine/graphics/gl/TexelLayout.h"

#include <GLES2/gl2ext.h>
#include <fmt/format.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <bit>
#include <limits>

namespace Engine {
namespace {

using Gl::TexelLayout;

// That is 67,108,864 pixels, or 256 MiB once decoded to four bytes each. A picture of 16384 by
// 4096 just passes.
constexpr std::int64_t MaxDecodedPixels = 8192 * 8192;

int FaceCount(const TextureDescription& description) {
    return description.shape == TextureShape::Cube ? 6 : 1;
}

GLenum TargetOf(const TextureDescription& description) {
    return description.shape == TextureShape::Cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
}

int LevelCount(const TextureDescription& description) {
    if (!description.hasMipmaps)
        return 1;
    // The bit width of the longer side counts the halvings down to 1: a 300 by 200 texture has 9
    // levels, as 300 takes 9 bits. A mipCount of 4 cuts that to 4, while one of 20 still gives 9.
    const int all = std::bit_width(static_cast<unsigned>(std::max(description.width, description.height)));
    return description.mipCount > 0 ? std::min(description.mipCount, all) : all;
}

GLint MinifyingFilter(TextureFilter filter, bool hasMipmaps) {
    if (filter == TextureFilter::Point)
        return hasMipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
    if (!hasMipmaps)
        return GL_LINEAR;
    return filter == TextureFilter::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
}

// The decoder knows further formats, which a download has no business reaching.
bool IsPngOrJpeg(Base::ByteView file) {
    return Base::AsText(file).starts_with("\x89PNG") || Base::AsText(file).starts_with("\xff\xd8\xff");
}

// Walks back from the end one row at a time, so the texels must be a whole number of rows, or the
// walk would step past the beginning.
Base::Bytes FlipRows(Base::ByteView texels, std::size_t rowBytes) {
    Base::Bytes flipped;
    flipped.reserve(texels.size());
    for (auto end = texels.end(); end != texels.begin(); end -= rowBytes)
        flipped.insert(flipped.end(), end - rowBytes, end);
    return flipped;
}

} // namespace

std::uint64_t TextureDescription::ByteCount() const {
    const bool isWrongCube = shape == TextureShape::Cube && width != height;
    if (width < 1 || height < 1 || width > MaxSide || height > MaxSide || isWrongCube)
        throw Base::ArgumentError(fmt::format("A texture cannot be {} by {} texels.", width, height));
    // Starting in 64 bits keeps the product from overflowing: an Rgba8 cube with sides of 16384
    // comes to 6,442,450,944 bytes.
    return std::uint64_t{TexelLayout::Of(format).TexelBytes()} * width * height * FaceCount(*this);
}

Texture::Texture(const TextureDescription& description) : m_Description(description) {
    // ByteCount also rejects impossible sizes here, before anything is allocated. Smaller mipmap
    // levels do not count towards the limit. At 16384 by 16384, Rgba8 takes 1 GiB and passes,
    // while Rgba16F takes 2,147,483,648 bytes, one more than is allowed.
    if (description.ByteCount() > std::numeric_limits<std::int32_t>::max())
        throw Base::ArgumentError("A texture must be smaller than 2 GiB.");
}

Handle<Texture> Texture::White() {
    static Base::Immortal<Handle<Texture>> white;
    if (!*white) {
        *white = Create<Texture>(4, 4);
        (*white)->SetName("White");
        (*white)->SetPixels(std::vector(16, Colors::White));
    }
    return *white;
}

void Texture::SetTexels(Base::ByteView texels) {
    const auto needed = static_cast<std::size_t>(m_Description.ByteCount());
    if (texels.size() < needed)
        throw Base::ArgumentError(fmt::format("The texture needs {} bytes, not {}.", needed, texels.size()));
    // Bytes beyond the largest level are ignored.
    m_Texels.assign(texels.begin(), texels.begin() + needed);
    m_HasNewTexels = true;
}

void Texture::SetPixels(std::span<const Color> pixels) {
    SetTexels(TexelLayout::Of(Format()).Pack(pixels));
}

std::vector<Color> Texture::ReadPixels() {
    // The buffer may still be empty, which stands for zeros, so it is filled out before it is
    // unpacked.
    m_Texels.resize(m_Description.ByteCount());
    return TexelLayout::Of(Format()).Unpack(m_Texels);
}

Base::Bytes Texture::ReadTexels(TextureFormat format) {
    return TexelLayout::Of(format).Pack(ReadPixels());
}

// All checks and the decoding itself come before the first member is written, so a failure leaves
// the texture as it was.
bool Texture::DecodeImage(Base::ByteView file) {
    if (!IsPngOrJpeg(file) || file.size() > std::numeric_limits<int>::max())
        return false;
    const auto size = static_cast<int>(file.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    // Reads only the header, so that an oversized picture is refused before memory is taken for
    // its pixels.
    if (!stbi_info_from_memory(file.data(), size, &width, &height, &channels) ||
        std::min(width, height) < 1 || std::max(width, height) > TextureDescription::MaxSide ||
        std::int64_t{width} * height > MaxDecodedPixels)
        return false;
    const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
        stbi_load_from_memory(file.data(), size, &width, &height, &channels, 4), &stbi_image_free);
    if (!pixels)
        return false;

    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    m_Texels = FlipRows({pixels.get(), rowBytes * height}, rowBytes);
    // Only the mipmap setting is carried over. Format, shape, mipCount and the render target
    // settings return to their defaults.
    m_Description = {.width = width, .height = height, .hasMipmaps = m_Description.hasMipmaps};
    // Storage made by glTexStorage2D cannot be resized, so the old object has to go. Allocating
    // the next one also requests the upload of the new texels.
    DropGpuCopy();
    return true;
}

Handle<Texture> Texture::Decode(Base::ByteView file) {
    Handle<Texture> texture = Create<Texture>(2, 2);
    if (texture->DecodeImage(file))
        return texture;
    DestroyNow(texture);
    return nullptr;
}

Base::Bytes Texture::EncodePng() {
    const Base::Bytes rows =
        FlipRows(ReadTexels(TextureFormat::Rgba8), static_cast<std::size_t>(Width()) * 4);
    // Appends, so that output which arrives in several pieces still ends up as one file.
    const auto append = [](void* file, void* data, int size) {
        auto& bytes = *static_cast<Base::Bytes*>(file);
        bytes.insert(bytes.end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
    };
    Base::Bytes file;
    if (!stbi_write_png_to_func(append, &file, Width(), Height(), 4, rows.data(), 0))
        throw Base::InvalidOperationError("Cannot encode " + ToString() + " as PNG.");
    return file;
}

// The steps feed each other: allocating requests an upload, an upload can mark the mipmaps stale,
// and those can only be generated once the largest level is in place.
std::uint32_t Texture::Bind() {
    if (!m_Gpu)
        Allocate();
    glBindTexture(TargetOf(m_Description), m_Gpu.Name());
    if (std::exchange(m_HasNewTexels, false))
        Upload();
    if (std::exchange(m_HasStaleMipmaps, false) && m_Description.hasMipmaps)
        glGenerateMipmap(TargetOf(m_Description));
    // After an allocation the optional is empty and so differs from every value, which gets a new
    // object its sampling. Later this catches changes to the public field.
    if (m_AppliedSampling != sampling)
        ApplySampling();
    return m_Gpu.Name();
}

void Texture::Allocate() {
    m_Gpu = GpuObject(GpuObject::Kind::Texture);
    const GLenum target = TargetOf(m_Description);
    glBindTexture(target, m_Gpu.Name());
    glTexStorage2D(target, LevelCount(m_Description), TexelLayout::Of(Format()).storage, Width(), Height());
    if (m_Description.comparesDepth)
        glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    // The new object has neither sampling nor texels, whatever the previous one had been given.
    m_AppliedSampling.reset();
    m_HasNewTexels = true;
}

void Texture::Upload() {
    m_Texels.resize(m_Description.ByteCount());
    const TexelLayout& layout = TexelLayout::Of(Format());
    const int faces = FaceCount(m_Description);
    // The faces lie one after another in equal parts. A 4 by 4 Rgba8 cube has 384 bytes, 64 for
    // each face, so face 3 starts at byte 192.
    for (int face = 0; face < faces; ++face)
        glTexSubImage2D(faces == 1 ? GL_TEXTURE_2D : GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, 0, 0, Width(),
                        Height(), layout.order, layout.type,
                        m_Texels.data() + m_Texels.size() / faces * face);
    MarkMipmapsStale();
}

// Acts on the bound texture. Anisotropy is sent only when it is above 1 or was so before, since a
// new object starts at 1; going from 8 back to 1 must still be sent. A value of 32 is sent as 16.
void Texture::ApplySampling() {
    const GLenum target = TargetOf(m_Description);
    // Depths cannot be blended, only the results of comparing them.
    const bool isRawDepth = Format() == TextureFormat::Depth32 && !m_Description.comparesDepth;
    const TextureFilter filter = isRawDepth ? TextureFilter::Point : sampling.filter;
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, MinifyingFilter(filter, m_Description.hasMipmaps));
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR);
    for (GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
        glTexParameteri(target, axis, sampling.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    // Without the extension, textures filter as they would at an anisotropy of 1.
    if (Gl::FiltersAnisotropically() &&
        (sampling.anisotropy > 1 || (m_AppliedSampling && m_AppliedSampling->anisotropy > 1)))
        glTexParameteri(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::clamp(sampling.anisotropy, 1, 16));
    m_AppliedSampling = sampling;
}

void Texture::OnRelease() {
    DropGpuCopy();
    m_Texels = Base::Bytes();
}

} // namespace Engine
