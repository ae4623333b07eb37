// Reads the tiles of a texture made by the water's texture packs, as each tile's own texture would be read at its
// first level, clamped to its edges: bilinear, or its nearest texel where `nearest` is set. Without a pack the
// engine's plain stand-in gives its one colour for every tile.

vec4 TileLod(sampler2D tiles, ivec2 grid, int tile, vec2 uv, bool nearest) {
    vec2 size = vec2(max(textureSize(tiles, 0) / grid, ivec2(1))); // Of a tile; a plain stand-in has less.
    vec2 corner = vec2(tile % grid.x, tile / grid.x);
    if (nearest)
        return texelFetch(tiles, ivec2(corner * size) + clamp(ivec2(floor(uv * size)), ivec2(0), ivec2(size) - 1), 0);
    return textureLod(tiles, (corner + clamp(uv, 0.5 / size, 1.0 - 0.5 / size)) / vec2(grid), 0.0);
}
