// The lists of a mesh.

#include "View.glsl"

#ifdef VERTEX
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec3 a_Uv0;
layout(location = 4) in vec3 a_Uv1;
layout(location = 5) in vec3 a_Uv2;
layout(location = 6) in vec3 a_Uv3;

vec3 ToWorld(vec3 position) { return (u_Model * vec4(position, 1.0)).xyz; }
vec3 NormalToWorld(vec3 normal) { return normalize(normal * inverse(mat3(u_Model))); }
vec4 ToClip(vec3 world) { return u_ViewProjection * vec4(world, 1.0); }
#endif
