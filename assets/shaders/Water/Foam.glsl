// Where foam lies, and how it looks.

#pragma default _FoamColor 1 1 1 1
#pragma default _FoamMask 1 1 1 1
#pragma default Oc_WindTurbulence 0.75
#include "Lighting.glsl"
#include "Noise.glsl"

uniform sampler2D _FoamTex, _FoamMask;
uniform vec4 _FoamColor;
uniform vec2 _FoamAreaRange, _FoamDistance;
uniform float Oc_WindTurbulence, _MaskSize, _FoamTilling, _FoamAreaType, _FoamEdgeArea, _EdgeFoamStrength;

// The foam of the open sea, from the simulation or from the height. It thins out between two shares of the view.
float CrestFoam(vec2 place, float simulated, float height, float shareOfView) {
    float area = (mix(simulated, height, _FoamAreaType) - _FoamAreaRange.x) / max(_FoamAreaRange.y - _FoamAreaRange.x, 1e-3);
    float fade = Saturate((shareOfView - _FoamDistance.x) / max(_FoamDistance.y - _FoamDistance.x, 1e-3));
    float patches = mix(0.35, 1.15, Noise(place * 0.021));
    return Saturate(area) * (1.0 - fade) * patches * texture(_FoamMask, place / max(_MaskSize, 1e-3)).r;
}

float EdgeFoam(float depth) { return Saturate(1.0 - depth / max(_FoamEdgeArea * 0.07, 1e-3)) * _EdgeFoamStrength * 0.14; }

// Breaks an amount of foam up into lace: by the detail texture, or by noise when there is none. A gusty wind tears
// it into more holes.
float FoamCover(vec2 place, float amount) {
    vec2 point = place * _FoamTilling;
    vec4 detail = texture(_FoamTex, point * 0.25);
    float breakup = 0.4 + 0.8 * Saturate(Oc_WindTurbulence);
    float lace = 1.0 - (abs(Noise(point * 2.3) - Noise(point.yx * 3.7 + 9.0)) * 1.6 + Noise(point * 13.0) * 0.35) * breakup;
    float blur = Saturate(length(fwidth(point)) * 1.5);
    float sharp = smoothstep(0.0, 0.55, mix(lace, detail.r, detail.a) - 1.0 + amount * 1.15);
    return Saturate(mix(sharp, amount * amount, blur)) * _FoamColor.a;
}

vec3 FoamLight(float sun) { return ToLinear(_FoamColor.rgb) * (AmbientLight(vec3(0, 1, 0)) + u_SunColor * 0.45 * sun); }
