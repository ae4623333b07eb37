#pragma once

#include "engine/graphics/Texture.h"
#include "engine/graphics/gl/Device.h"

namespace Engine::Gl {

/// How the texels of one format lie in memory, and what the driver calls that.
struct TexelLayout {
    TextureFormat format;
    int channels;
    int channelBytes;
    GLenum storage;
    GLenum order;
    GLenum type;

    /// Throws `ArgumentError` for a number that is no format.
    static const TexelLayout& Of(TextureFormat format);

    std::size_t TexelBytes() const { return static_cast<std::size_t>(channels) * channelBytes; }
    Base::Bytes Pack(std::span<const Color> pixels) const;
    std::vector<Color> Unpack(Base::ByteView texels) const;
};

} // namespace Engine::Gl
