// Ripples from things that move through the water, over the square where they are simulated.

uniform sampler2D Oc_DynamicWaves, Oc_DynamicWavesNormal;
uniform vec4 Oc_DynamicWavesWorldPos;
uniform float Oc_DynamicWavesAreaSize;

// Where a place lies in the square, from 0 to 1 across it.
vec2 DynamicWavesUv(vec2 place) { return (place - Oc_DynamicWavesWorldPos.xz) / Oc_DynamicWavesAreaSize + 0.5; }

// Ripples fade in from the square's edge, so that the edge never shows.
float DynamicWavesCover(vec2 uv) {
    vec2 edge = min(uv, 1.0 - uv);
    return Saturate(min(edge.x, edge.y) * 10.0);
}

#ifdef VERTEX
// In metres, the unit of the slopes that the lean is made of.
float DynamicWaveHeight(vec2 place) {
    if (Oc_DynamicWavesAreaSize <= 0.0)
        return 0.0;
    vec2 uv = DynamicWavesUv(place);
    return textureLod(Oc_DynamicWaves, uv, 0.0).r * DynamicWavesCover(uv);
}
#else
// As a lean, like WaveLean's.
vec2 DynamicWaveLean(vec2 place) {
    if (Oc_DynamicWavesAreaSize <= 0.0)
        return vec2(0);
    vec2 uv = DynamicWavesUv(place);
    return texture(Oc_DynamicWavesNormal, uv).xy * DynamicWavesCover(uv);
}
#endif
