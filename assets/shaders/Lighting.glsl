// The sun, its shadows and the sky, in linear colour.

#include "View.glsl"

uniform vec3 u_SunDirection; // Towards the sun.
uniform vec3 u_SunColor;
uniform vec3 u_SkyZenith;
uniform vec3 u_SkyHorizon;
uniform vec3 u_Ambient;
uniform vec3 u_AmbientUp;

uniform sampler2D u_ShadowMap;
uniform mat4 u_ShadowMatrix;
uniform float u_ShadowTexel; // In metres; 0 when there is no map.

// For transparent materials only: the picture and the depths before any of them was drawn.
uniform sampler2D u_OpaqueColor;
uniform sampler2D u_OpaqueDepth;

vec3 AmbientLight(vec3 normal) { return u_Ambient + u_AmbientUp * normal.y; }

// The clear sky, without the sun's disc.
vec3 SkyColor(vec3 direction) {
    float haze = 1.0 - Saturate(direction.y);
    haze *= haze;
    float nearSun = Saturate(dot(direction, u_SunDirection));
    nearSun *= nearSun;
    nearSun *= nearSun;
    return mix(u_SkyZenith, u_SkyHorizon, haze * haze * haze) + u_SunColor * (0.09 * nearSun * nearSun);
}

// 1 in full sun, 0 in full shadow.
float Sunlight(vec3 position, vec3 normal) {
    if (u_ShadowTexel == 0.0)
        return 1.0;
    vec3 clip = (u_ShadowMatrix * vec4(position + (normal * 2.0 + u_SunDirection) * u_ShadowTexel, 1.0)).xyz;
    vec3 place = clip * 0.5 + 0.5;
    vec2 size = vec2(textureSize(u_ShadowMap, 0));
    vec2 corner = floor(place.xy * size + 0.5);
    vec2 t = place.xy * size + 0.5 - corner;
    vec4 lit = step(min(place.z, 1.0), textureGather(u_ShadowMap, corner / size));
    float light = mix(mix(lit.w, lit.z, t.x), mix(lit.x, lit.y, t.x), t.y);
    return mix(light, 1.0, smoothstep(0.9, 1.0, max(abs(clip.x), abs(clip.y))));
}

// A matt surface of this colour.
vec3 Shade(vec3 color, vec3 position, vec3 normal) {
    float sun = Saturate(dot(normal, u_SunDirection)) * Sunlight(position, normal);
    return color * (AmbientLight(normal) + u_SunColor * (0.7 * sun));
}
