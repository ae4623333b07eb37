// Foam thrown up where the shore's waves break. Each triangle of the mesh is one particle, whose number is in its
// first texture coordinate's z. The GPU moves it, in step with its wave, along one of the baked paths:
// - Oc_VAT_Position: a path a row, its frames over one run of the wave: drift across the wave (metres), rise
//   above its surface (metres), place along it (0 to 1) and life (0 while unborn or gone, up to 1).
// - Oc_VAT_RangeLookup: for a particle's number, its path (0 to 1), its delay in the run and its size.
// - Oc_VAT_Offset: a field of jitter in metres, over the place across the wave and the run.
// The object stands where its wave does, turned and scaled like it; the wave runs towards its -z.

#pragma keywords FOAM_COMPUTE_WATER_OFFSET
#include "Vertex.glsl"
#include "Water/Shoreline.glsl"

uniform sampler2D Oc_VAT_Position, Oc_VAT_RangeLookup, Oc_VAT_Offset;
uniform float Oc_WaveTimeOffset, Oc_SizeAdditiveScale;

VARYING vec2 v_Corner;
VARYING float v_Life;
VARYING vec3 v_World;

const vec3 FOAM_WAVE_SIZE = vec3(14.0, 4.5, 16.0); // The size of a wave whose object has the scale 1.
const vec2 FOAM_CENTRE = vec2(0.7071, 0.2929);     // Of the circle within the triangle.

#ifdef VERTEX
// Spreads the particles that share a lookup entry across their wave.
float PlaceAcross(float number) {
    uint hash = uint(number) * 2654435761u;
    return float(hash >> 8u) / 16777216.0;
}

void PlaceParticle() {
    ivec2 lookupSize = textureSize(Oc_VAT_RangeLookup, 0);
    int entry = int(mod(a_Uv0.z, float(lookupSize.x * lookupSize.y)));
    vec4 look = texelFetch(Oc_VAT_RangeLookup, ivec2(entry % lookupSize.x, entry / lookupSize.x), 0);

    ivec2 pathSize = textureSize(Oc_VAT_Position, 0);
    float phase = ShoreWavePhase(Oc_WaveTimeOffset);
    float frame = fract(phase - look.y) * float(pathSize.x);
    int row = clamp(int(look.x * float(pathSize.y)), 0, pathSize.y - 1);
    int first = int(frame) % pathSize.x;
    vec4 path = mix(texelFetch(Oc_VAT_Position, ivec2(first, row), 0),
                    texelFetch(Oc_VAT_Position, ivec2((first + 1) % pathSize.x, row), 0), fract(frame));

    float across = PlaceAcross(a_Uv0.z);
    vec2 inside = vec2(across, path.z);
    vec3 surface = ShoreBook(SHORE_DISPLACEMENT, inside, phase).xyz;
    vec3 jitter = textureLod(Oc_VAT_Offset, vec2(across * 3.0, phase * 2.0 + look.y), 0.0).xyz;
    vec3 local = vec3((across - 0.5) * FOAM_WAVE_SIZE.x + surface.x + path.x, surface.y + path.y,
                      -((path.z - 0.5) * FOAM_WAVE_SIZE.z + surface.z)) + jitter;
    vec3 world = ToWorld(local);
#ifdef FOAM_COMPUTE_WATER_OFFSET
    world += WaveDisplacement(world.xz);
#endif
    // Foam does not lie on dry ground.
    v_Life = path.w * smoothstep(-0.6, 0.1, ShoreDepth(world.xz));
    v_World = world;
    v_Corner = a_Position.xy;

    float size = (0.05 + Oc_SizeAdditiveScale) * look.z * v_Life;
    vec4 view = u_View * vec4(world, 1.0);
    view.xy += (a_Position.xy - FOAM_CENTRE) * size * 3.0;
    gl_Position = u_Projection * view;
}
#else
// 1 at the middle of a particle, 0 at its edge and beyond.
float FoamBlob() {
    float away = distance(v_Corner, FOAM_CENTRE) / 0.2929;
    return (1.0 - smoothstep(0.4, 1.0, away)) * Saturate(v_Life * 4.0);
}
#endif
