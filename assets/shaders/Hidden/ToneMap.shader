// Brings linear light to the display. The second pass blends the result over an earlier picture.

#include "FullScreen.glsl"

#ifdef FRAGMENT
#include "Noise.glsl"

out vec4 o_Color;

void main() {
    vec4 light = max(texelFetch(u_Source, ivec2(gl_FragCoord.xy), 0), 0.0);
    // Colours below the knee stay as they are; brighter ones approach white and never clip.
    const float knee = 0.6;
    vec3 excess = min(max(light.rgb - knee, 0.0), 1000.0);
    vec3 color = min(light.rgb, knee) + (1.0 - knee) * excess / (excess + 1.0 - knee);
    float dither = (Hash(gl_FragCoord.xy) - 0.5) / 255.0; // Against bands in the sky.
    o_Color = vec4(pow(color, vec3(1.0 / 2.2)) + dither, min(light.a, 1.0));
}
#endif

#pragma pass Replace
#pragma depth off

#pragma pass Over
#pragma depth off
#pragma blend premultiplied
