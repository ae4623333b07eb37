// Copies up to four textures, texel for texel, into the tiles of its target. A tile's texture that is smaller
// than a tile repeats its last row and column.

#pragma pass Pack
#pragma depth off
#include "FullScreen.glsl"

#ifdef FRAGMENT
uniform sampler2D _Tile0, _Tile1, _Tile2, _Tile3;
uniform vec2 _TileSize;
uniform int _TileColumns;
out vec4 o_Color;

vec4 Texel(sampler2D tile, ivec2 texel) { return texelFetch(tile, min(texel, textureSize(tile, 0) - 1), 0); }

void main() {
    ivec2 size = ivec2(_TileSize);
    ivec2 place = ivec2(gl_FragCoord.xy);
    ivec2 corner = place / size;
    ivec2 texel = place - corner * size;
    int tile = corner.x + corner.y * _TileColumns;
    o_Color = tile == 0 ? Texel(_Tile0, texel) : tile == 1 ? Texel(_Tile1, texel) : tile == 2 ? Texel(_Tile2, texel) : Texel(_Tile3, texel);
}
#endif
