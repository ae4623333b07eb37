// The vertex stage of a pass that covers its target. It lies on the far plane.

uniform sampler2D u_Source;
VARYING vec2 v_Uv;

#ifdef VERTEX
void main() {
    v_Uv = vec2(gl_VertexID & 1, gl_VertexID >> 1) * 2.0;
    gl_Position = vec4(v_Uv * 2.0 - 1.0, 1.0, 1.0);
}
#endif
