/*
 * Tests that several textures packed into one target read just as they would alone. Textures of
 * fixed noise are packed, and a small shader reads a tile and its source at the same places and
 * writes their difference. The largest difference covers filtering and clamping at once. Sizes,
 * formats, empty places and wrong numbers of textures are checked directly.
 */
#include "base/Error.h"
#include "engine/graphics/Draw.h"
#include "qor/water/Module.h"
#include "qor/water/support/TexturePack.h"
#include "support/GraphicsTest.h"

#include <algorithm>
#include <cmath>

using namespace Engine;
using namespace Ocq;

namespace {

struct TexturePackTest : Testing::GraphicsTest {
    TexturePackTest() { Ocq::RegisterModule(); }

    // Depends on nothing but the index and the seed, so a packed texel can be compared with a
    // freshly computed one. Red and green change with the seed, which tells tiles apart; negative
    // values need a float format.
    static Color NoiseTexel(int i, float seed) {
        return {std::sin(i * 12.9f + seed), std::cos(i * 7.3f + seed), std::sin(i * 3.1f), 0.5f};
    }

    static Handle<Texture> Noise(int width, int height, TextureFormat format, float seed) {
        std::vector<Color> texels;
        for (int i = 0; i < width * height; ++i)
            texels.push_back(NoiseTexel(i, seed));
        const auto texture = Create<Texture>(TextureDescription{width, height, format});
        texture->SetPixels(texels);
        // Clamping makes reads beyond the edge repeat the border texel. The tile must do the same,
        // where plain filtering would mix in its neighbour.
        texture->sampling.wrap = TextureWrap::Clamp;
        return texture;
    }

    /// The largest difference anywhere between a tile of the pack and its texture, both read as the water's
    /// shaders read them, from a little beyond one edge to a little beyond the other.
    static float LargestDifference(const Handle<RenderTarget>& pack, Vec4 nearest, int tile,
                                   const Handle<Texture>& alone) {
        // The scaled coordinates run from -0.15 to 1.15. Taking the absolute difference in the
        // shader lets the loop below look for a maximum alone.
        const auto material = Create<Material>(Create<Shader>(R"(
#pragma pass Compare
#pragma depth off
#include "FullScreen.glsl"
#include "Water/Tiles.glsl"
#ifdef FRAGMENT
uniform sampler2D _Pack, _Alone;
uniform vec4 _Nearest;
uniform int _Tile;
out vec4 o_Color;
void main() {
    vec2 uv = v_Uv * 1.3 - 0.15;
    o_Color = abs(TileLod(_Pack, ivec2(2), _Tile, uv, _Nearest[_Tile] > 0.5) - textureLod(_Alone, uv, 0.0));
}
#endif)"));
        material->SetTexture("_Pack", pack);
        material->SetTexture("_Alone", alone);
        material->SetVector("_Nearest", nearest);
        material->SetInt("_Tile", tile);
        // The size is no multiple of the 8 × 6 textures, so samples fall at many different places
        // between texels. A float target keeps differences that 8 bits would round away.
        const auto differences = Create<RenderTarget>(97, 61, TextureFormat::Rgba16F);
        Draw::Blit(nullptr, differences, *material);
        float largest = 0;
        for (const Color& difference : differences->ReadPixels())
            largest = std::max({largest, difference.r, difference.g, difference.b, difference.a});
        return largest;
    }
};

TEST_F(TexturePackTest, ATileReadsAsItsTextureFilteredAndClampedAlike) {
    const std::vector<Handle<Texture>> tiles{Noise(8, 6, TextureFormat::Rgba16F, 1),
                                             Noise(8, 6, TextureFormat::Rgba16F, 2),
                                             Noise(8, 6, TextureFormat::Rg16F, 3), nullptr};
    // Filtering can't be set for each tile of one target, so this choice has to travel in the
    // `Nearest` vector: 1 for tile 2, and 0 for the others and the empty place.
    tiles[2]->sampling.filter = TextureFilter::Point;
    TexturePack pack{2, 2};
    const Handle<RenderTarget> packed = pack.Pack(tiles);
    ASSERT_TRUE(packed);
    EXPECT_EQ(packed->Width(), 16);
    EXPECT_EQ(packed->Height(), 12);
    EXPECT_EQ(packed->Format(), TextureFormat::Rgba16F);
    const Vec4 nearest = TexturePack::Nearest(tiles);
    EXPECT_EQ(nearest, Vec4(0, 0, 1, 0));
    for (int tile = 0; tile < 3; ++tile)
        EXPECT_LT(LargestDifference(packed, nearest, tile, tiles[tile]), 1e-4f) << tile;

    // A missing texture reads as zeros, like the engine's stand-in for an unset sampler.
    const std::vector<Color> texels = packed->ReadPixels();
    // The last texel of the 16 × 12 pack belongs to tile 3, the empty one.
    EXPECT_EQ(texels[11 * 16 + 15], (Color{0, 0, 0, 0}));
    // Full floats are packed as they are.
    const Handle<RenderTarget> full = pack.Pack(std::vector{Noise(8, 6, TextureFormat::Rgba32F, 4)});
    EXPECT_EQ(full->Format(), TextureFormat::Rgba32F);
    // Texel (7, 5) is number 5 * 16 + 7 = 87 in the pack but 5 * 8 + 7 = 47 in its own texture.
    EXPECT_EQ(full->ReadPixels()[5 * 16 + 7], NoiseTexel(5 * 8 + 7, 4));

    // With no texture at all there is no size or format to take, so the result is empty. Five
    // textures for four places are an error.
    EXPECT_FALSE(pack.Pack(std::vector<Handle<Texture>>(2)));
    EXPECT_THROW(pack.Pack(std::vector<Handle<Texture>>(5)), Base::ArgumentError);
}

} // namespace
