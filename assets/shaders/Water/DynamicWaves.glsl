// Ripples from things that move through the water, over the square where they are simulated.

uniform sampler2D Oc_DynamicWavesNormal;
uniform vec4 Oc_DynamicWavesWorldPos;
uniform float Oc_DynamicWavesAreaSize;

// As a lean, like WaveLean's. It fades in from the square's edge, so that the edge never shows.
vec2 DynamicWaveLean(vec2 place) {
    if (Oc_DynamicWavesAreaSize <= 0.0)
        return vec2(0);
    vec2 uv = (place - Oc_DynamicWavesWorldPos.xz) / Oc_DynamicWavesAreaSize + 0.5;
    vec2 edge = min(uv, 1.0 - uv);
    return texture(Oc_DynamicWavesNormal, uv).xy * Saturate(min(edge.x, edge.y) * 10.0);
}
