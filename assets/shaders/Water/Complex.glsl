const float Pi = 3.14159265;

vec2 Turn(float angle) { return vec2(cos(angle), sin(angle)); }
vec2 Conjugate(vec2 a) { return vec2(a.x, -a.y); }
vec2 Multiply(vec2 a, vec2 b) { return vec2(a.x * b.x - a.y * b.y, a.x * b.y + a.y * b.x); }
