// What every draw knows of its object, camera and target.

uniform mat4 u_Model;
uniform mat4 u_View;
uniform mat4 u_Projection;
uniform mat4 u_ViewProjection;
uniform mat4 u_InverseViewProjection;
uniform vec3 u_CameraPosition;
uniform vec2 u_TargetSize;
uniform float u_Time;

float Saturate(float value) { return clamp(value, 0.0, 1.0); }

// Colours of materials and pictures are as a display shows them; light is added up in linear colour.
vec3 ToLinear(vec3 color) { return color * (color * (color * 0.305306 + 0.682171) + 0.012523); }

// The point that a place on the target (0 to 1) and a value of the depth buffer stand for.
vec3 WorldPositionAt(vec2 uv, float depth) {
    vec4 position = u_InverseViewProjection * vec4(vec3(uv, depth) * 2.0 - 1.0, 1.0);
    return position.xyz / position.w;
}
