// The light that comes out of the water: from the ground below it, and scattered within it.

#pragma default Oc_TurbidityColor 0.04 0.43 0.39 1
#pragma default Oc_ShallowColor 0.69 0.88 0.94 1
#pragma default Oc_ShallowPow 5
#pragma default Oc_ShallowArea 1
#include "Lighting.glsl"

uniform vec3 Oc_TurbidityColor, Oc_ShallowColor, _FakeSSSColor, _LayerColor, Ocq_AmbientColor;
uniform float Oc_Transparent, _TransPow, Oc_Turbidity, Oc_ShallowPow, Oc_ShallowArea, _FakeSSSRange, _FresnelSSSPow;

// From the surface to what is opaque behind this place of the picture; very far when only the sky is.
vec3 ToGround(vec2 uv, vec3 position) {
    float depth = textureLod(u_OpaqueDepth, uv, 0.0).r;
    return depth < 1.0 ? WorldPositionAt(uv, depth) - position : normalize(position - u_CameraPosition) * 1e5;
}

vec3 ScatteredLight(vec3 normal, vec3 toEye, float height, float sun) {
    vec3 light = Ocq_AmbientColor + u_SunColor * (0.6 * sun * Saturate(dot(normal, u_SunDirection)));
    vec3 turbid = ToLinear(Oc_TurbidityColor);
    vec3 color = mix(vec3(0.002, 0.022, 0.062), turbid, Saturate(Oc_Turbidity)) + ToLinear(_LayerColor);

    // The sun shines through the crests that stand between it and the eye.
    float crest = Saturate(0.25 + height * 0.45 * _FakeSSSRange);
    float backlit = 0.55 - 0.45 * dot(toEye.xz, u_SunDirection.xz);
    float facing = pow(Saturate(dot(normal, toEye) * 1.6), max(_FresnelSSSPow, 0.01)) * (1.0 - Saturate(toEye.y));
    return color * light + (turbid + ToLinear(_FakeSSSColor)) * u_SunColor * (crest * crest * backlit * facing * sun);
}

vec3 BodyLight(vec2 uv, vec3 position, vec3 toGround, vec2 lean, vec3 scattered) {
    vec2 bent = uv + lean * 0.5 * Saturate(length(toGround) * 0.5) / max(distance(position, u_CameraPosition), 4.0);
    vec3 toBent = ToGround(bent, position);
    if (dot(toBent, position - u_CameraPosition) > 0.0) { // What stands in front of the water must not show in it.
        uv = bent;
        toGround = toBent;
    }
    float path = length(toGround);
    float murk = pow(path / max(Oc_Transparent, 1e-3) + 1e-6, _TransPow);
    float shallow = pow(1.0 - Saturate(path / max(Oc_ShallowArea * 8.0, 1e-3)) + 1e-6, Oc_ShallowPow);
    vec3 ground = textureLod(u_OpaqueColor, uv, 0.0).rgb * mix(ToLinear(Oc_ShallowColor), vec3(1), shallow * 0.5);
    return mix(scattered, ground, exp(-murk * vec3(2.4, 1.0, 0.95)));
}
