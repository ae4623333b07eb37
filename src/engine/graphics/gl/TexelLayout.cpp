/*
 * Converts between colours and the raw texels of each texture format, guided by one table that
 * also holds the driver's names for the format. Pack and Unpack walk the pixels channel by channel
 * and leave the number format to a pair of helpers, which choose it by the channel's size alone.
 */
#include "engine/graphics/gl/TexelLayout.h"

#include "base/Error.h"
#include "engine/core/Geometry.h"

#include <fmt/format.h>
#include <glm/gtc/packing.hpp>

#include <cstring>

namespace Engine::Gl {
namespace {

// Channels and bytes must agree with the driver's order and type in the same row, as the sizes of
// buffers are worked out from them.
constexpr TexelLayout Layouts[] = {
    {TextureFormat::R8, 1, 1, GL_R8, GL_RED, GL_UNSIGNED_BYTE},
    {TextureFormat::Rgba8, 4, 1, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE},
    {TextureFormat::R16F, 1, 2, GL_R16F, GL_RED, GL_HALF_FLOAT},
    {TextureFormat::Rg16F, 2, 2, GL_RG16F, GL_RG, GL_HALF_FLOAT},
    {TextureFormat::Rgba16F, 4, 2, GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT},
    {TextureFormat::R32F, 1, 4, GL_R32F, GL_RED, GL_FLOAT},
    {TextureFormat::Rg32F, 2, 4, GL_RG32F, GL_RG, GL_FLOAT},
    {TextureFormat::Rgba32F, 4, 4, GL_RGBA32F, GL_RGBA, GL_FLOAT},
    {TextureFormat::Depth32, 1, 4, GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT},
};

// One byte holds 0 to 1 in 255 steps, so 0.5 is stored as 128 and 1.7 as 255. Halves and floats
// are not clamped.
void WriteChannel(float value, int bytes, std::uint8_t* to) {
    if (bytes == 1) {
        *to = static_cast<std::uint8_t>(std::lround(Clamp01(value) * 255));
    } else if (bytes == 2) {
        const std::uint16_t half = glm::packHalf1x16(value);
        std::memcpy(to, &half, sizeof half);
    } else {
        std::memcpy(to, &value, sizeof value);
    }
}

float ReadChannel(const std::uint8_t* from, int bytes) {
    if (bytes == 1)
        return *from / 255.0f;
    // Puts the low byte first, which matches the copy in WriteChannel on a little-endian machine.
    if (bytes == 2)
        return glm::unpackHalf1x16(static_cast<std::uint16_t>(from[0] | from[1] << 8));
    float value;
    std::memcpy(&value, from, sizeof value);
    return value;
}

} // namespace

const TexelLayout& TexelLayout::Of(TextureFormat format) {
    for (const TexelLayout& layout : Layouts)
        if (layout.format == format)
            return layout;
    throw Base::ArgumentError(fmt::format("There is no texture format {}.", static_cast<int>(format)));
}

Base::Bytes TexelLayout::Pack(std::span<const Color> pixels) const {
    Base::Bytes texels(pixels.size() * TexelBytes());
    std::uint8_t* to = texels.data();
    for (const Color& pixel : pixels)
        for (int channel = 0; channel < channels; ++channel, to += channelBytes)
            WriteChannel(pixel.ToVector()[channel], channelBytes, to);
    return texels;
}

std::vector<Color> TexelLayout::Unpack(Base::ByteView texels) const {
    // Bytes that do not fill a whole texel are left out: 20 bytes of Rgba16F, at 8 each, give 2
    // pixels.
    std::vector<Color> pixels(texels.size() / TexelBytes());
    const std::uint8_t* from = texels.data();
    for (Color& pixel : pixels) {
        // Channels that the format lacks keep these values, so an R8 texel of 255 becomes opaque
        // red, (1, 0, 0, 1).
        Vec4 value(0, 0, 0, 1);
        for (int channel = 0; channel < channels; ++channel, from += channelBytes)
            value[channel] = ReadChannel(from, channelBytes);
        pixel = Color::FromVector(value);
    }
    return pixels;
}

} // namespace Engine::Gl
