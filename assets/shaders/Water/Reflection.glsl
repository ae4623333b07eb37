// What the surface mirrors, and the haze over it.

#pragma keywords CUBEMAP_REFLECTION PURE_COLOR_REFLECTION
#pragma default _ReflectionDayColor 1 1 1 1
#pragma default Ocq_SpecularColor 1 1 1 1
#pragma default Ocq_SpecularSSSColor 1 1 1 1
#pragma default Ocq_FogColor 1 1 1 1
#pragma default Ocq_SunStrength 1
#pragma default Ocq_SunCloudiness 0.04
#include "Lighting.glsl"

uniform samplerCube _ReflectionCube;
uniform vec4 _CameraDistance, Ocq_FogColor;
uniform vec3 _ReflectionDayColor, _FresnelNearColor, Ocq_SunDirectionSpecular, Ocq_SpecularColor, Ocq_SpecularSSSColor;
uniform vec2 Ocq_FogEdgeArea;
uniform float _ReflectionScale, _ReflectionExposure, _ReflectionFresnel, Ocq_SunCustomDirection, Ocq_SunCloudiness;
uniform float Ocq_SunStrength, Ocq_SunMaxValue, Ocq_SpecularSSSArea, Ocq_SpecularSSSStrength, Ocq_FogDistance;

// `roughness` stands for the waves too small to see, whose slopes turn towards the eye.
vec3 AddReflection(vec3 body, vec3 normal, vec3 toEye, float roughness) {
#if defined(CUBEMAP_REFLECTION) || defined(PURE_COLOR_REFLECTION)
    float facing = Saturate(max(dot(normal, toEye), 0.0) + roughness);
    float fresnel = 0.02 + 0.98 * pow(1.0 - facing + 1e-6, _ReflectionFresnel);
#ifdef CUBEMAP_REFLECTION
    vec3 direction = reflect(-toEye, normal);
    direction = normalize(vec3(direction.x, max(direction.y, 0.0) + roughness * 0.8, direction.z));
    vec4 cube = texture(_ReflectionCube, direction);
    vec3 mirrored = mix(SkyColor(direction), ToLinear(cube.rgb), cube.a) * _ReflectionExposure;
#else
    vec3 mirrored = ToLinear(_ReflectionDayColor);
#endif
    return mix(body, mirrored * mix(vec3(1), ToLinear(_FresnelNearColor), facing), Saturate(fresnel * _ReflectionScale * 0.5));
#else
    return body;
#endif
}

vec3 SunGlint(vec3 normal, vec3 toEye, float roughness) {
    vec3 toSun = Ocq_SunCustomDirection > 0.5 ? normalize(Ocq_SunDirectionSpecular + vec3(0, 1e-5, 0)) : u_SunDirection;
    vec3 halfway = normalize(toSun + toEye);
    float aligned = Saturate(dot(normal, halfway));
    float width = Ocq_SunCloudiness * 0.35 + roughness * 0.3 + 0.003;
    float spread = width / (1.0 - aligned * aligned * (1.0 - width * width));
    float fresnel = 0.02 + 0.98 * pow(1.0 - Saturate(dot(halfway, toEye)), 5.0);
    float glint = min(spread * spread * fresnel * 0.05 * Ocq_SunStrength, Ocq_SunMaxValue);
    float sheen = pow(aligned, 2500.0 / max(Ocq_SpecularSSSArea, 1.0)) * Ocq_SpecularSSSStrength * 0.02;
    return u_SunColor * (ToLinear(Ocq_SpecularColor) * glint + ToLinear(Ocq_SpecularSSSColor) * sheen);
}

vec3 AddHaze(vec3 color, vec3 toEye, float range, float viewRange) {
    float share = (_CameraDistance.x * _CameraDistance.w + _CameraDistance.y * range) / max(viewRange * Ocq_FogDistance, 1.0);
    float haze = Saturate((share - Ocq_FogEdgeArea.x) / max(Ocq_FogEdgeArea.y - Ocq_FogEdgeArea.x, 1e-3));
    return mix(color, SkyColor(vec3(-toEye.x, 0, -toEye.z)) * ToLinear(Ocq_FogColor.rgb), haze * 0.6 * Ocq_FogColor.a);
}
