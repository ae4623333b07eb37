#pragma once

#include "base/Bytes.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/graphics/Gpu.h"

#include <optional>

namespace Engine {

/// Files store these numbers. No format converts its values when it is sampled.
enum class TextureFormat : std::int32_t {
    R8 = 1,
    Rgba8 = 4,
    R16F = 15,
    Rg16F = 16,
    Rgba16F = 17,
    R32F = 18,
    Rg32F = 19,
    Rgba32F = 20,
    Depth32 = 100,
};

enum class TextureShape : std::int32_t { Flat, Cube };
enum class TextureFilter : std::int32_t { Point, Bilinear, Trilinear };
enum class TextureWrap : std::int32_t { Repeat, Clamp };

struct TextureDescription {
    static constexpr int MaxSide = 16384;

    int width = 1;
    int height = 1;
    TextureFormat format = TextureFormat::Rgba8;
    TextureShape shape = TextureShape::Flat;
    bool hasMipmaps = false;
    int mipCount = 0; ///< At most this many levels; 0 for all.

    // These concern render targets only.
    bool makesMipmaps = true; ///< Whether drawing renews the smaller levels.
    int depthBits = 0;        ///< Above 0, a colour target has a depth buffer of its own.
    bool comparesDepth = false;
    bool allowsRandomWrite = false; ///< Whether a compute shader may write it.

    /// Of the largest level, with all faces. Throws `ArgumentError` for a size or format that no texture has.
    std::uint64_t ByteCount() const;

    bool operator==(const TextureDescription&) const = default;
};

struct TextureSampling {
    TextureFilter filter = TextureFilter::Bilinear;
    TextureWrap wrap = TextureWrap::Repeat;
    int anisotropy = 1;

    bool operator==(const TextureSampling&) const = default;
};

/// An image in memory, which goes to the GPU when a shader first samples it and after each change.
///
///     auto mask = Create<Texture>(2, 2);
///     mask->SetPixels(fourColors);
///
/// Row 0 is at texture coordinate 0, which is the bottom of a picture. A cube's faces follow each other in
/// the order +X, -X, +Y, -Y, +Z, -Z. Main thread only.
class Texture : public AssetObject {
public:
    /// All texels start as zero.
    explicit Texture(const TextureDescription& description);
    Texture(int width, int height, TextureFormat format = TextureFormat::Rgba8)
        : Texture(TextureDescription{width, height, format}) {}

    /// Plain white, 4 by 4. Made again after it has been destroyed.
    static Handle<Texture> White();

    const TextureDescription& Description() const { return m_Description; }
    int Width() const { return m_Description.width; }
    int Height() const { return m_Description.height; }
    TextureFormat Format() const { return m_Description.format; }

    TextureSampling sampling;

    /// Takes the largest level in the format's own layout. Throws `ArgumentError` when there are too few
    /// bytes.
    void SetTexels(Base::ByteView texels);
    /// Takes one colour for each texel.
    void SetPixels(std::span<const Color> pixels);

    /// A render target's are fetched from the GPU, which waits for it.
    virtual std::vector<Color> ReadPixels();
    /// The same in the layout of `format`.
    Base::Bytes ReadTexels(TextureFormat format);

    /// Becomes the picture of a PNG or JPEG file, in `Rgba8`. Answers false, unchanged, for anything else.
    bool DecodeImage(Base::ByteView file);
    /// A new texture with that picture, or null.
    static Handle<Texture> Decode(Base::ByteView file);
    Base::Bytes EncodePng();

    /// For this library: brings the GPU's copy up to date, binds it to the active unit and returns its name.
    std::uint32_t Bind();

protected:
    void OnRelease() override;
    void DropGpuCopy() { m_Gpu = {}; }
    bool HasGpuCopy() const { return static_cast<bool>(m_Gpu); }
    void MarkMipmapsStale() { m_HasStaleMipmaps = true; }

    /// Puts `m_Texels` into the bound texture, which is new or out of date.
    virtual void Upload();

private:
    void Allocate();
    void ApplySampling();

    TextureDescription m_Description;
    Base::Bytes m_Texels; // Empty stands for all zero.
    GpuObject m_Gpu;
    std::optional<TextureSampling> m_AppliedSampling;
    bool m_HasNewTexels = true;
    bool m_HasStaleMipmaps = false;
};

} // namespace Engine
