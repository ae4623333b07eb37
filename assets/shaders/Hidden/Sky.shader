#pragma pass Sky
#pragma depth test
#include "FullScreen.glsl"

#ifdef FRAGMENT
#include "Lighting.glsl"
#include "Noise.glsl"

uniform float u_Clouds;
out vec4 o_Color;

vec3 AddClouds(vec3 sky, vec3 direction) {
    vec2 point = direction.xz / (direction.y + 0.12) * 1.3 + u_Time * 0.01;
    float density = 0.0;
    for (float weight = 0.5; weight > 0.02; weight *= 0.5) {
        density += weight * Noise(point);
        point = mat2(1.6, 1.2, -1.2, 1.6) * point + 7.0;
    }
    float thickness = density - mix(0.85, 0.2, u_Clouds);
    vec3 color = u_SkyHorizon * 0.75 + u_SunColor * mix(0.32, 0.08, Saturate(thickness * 3.5));
    return mix(sky, color, smoothstep(0.0, 0.2, thickness) * smoothstep(0.01, 0.16, direction.y));
}

void main() {
    vec3 direction = normalize(WorldPositionAt(v_Uv, 0.99) - WorldPositionAt(v_Uv, 0.0));
    float toSun = distance(direction, u_SunDirection);
    vec3 color = SkyColor(direction) + u_SunColor * (0.5 * exp(-toSun * 22.0));
    color += u_SunColor * (12.0 - 12.0 * smoothstep(0.011, 0.015, toSun));
    o_Color = vec4(direction.y > 0.0 ? AddClouds(color, direction) : color, 1.0);
}
#endif
