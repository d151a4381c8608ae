// Camera-facing particle quads tinted by the particle's colour: a soft round spot, or a flake
// (one flat colour from the middle of the spot, its height times the particle's aspect).

#ifdef VERTEX
layout(location = 0) in vec2 a_Corner;
layout(location = 1) in vec4 i_PositionSize;
layout(location = 2) in vec4 i_Color;
layout(location = 3) in vec3 i_Shape;  // rotation (radians), aspect (height over width), solid

uniform mat4 u_ViewProjection;
uniform vec3 u_CameraRight;
uniform vec3 u_CameraUp;

out vec2 v_Uv;
out vec4 v_Color;

void main() {
  float c = cos(i_Shape.x), s = sin(i_Shape.x);
  vec2 k = vec2(a_Corner.x, a_Corner.y * i_Shape.y);
  vec2 r = vec2(c * k.x - s * k.y, s * k.x + c * k.y) * i_PositionSize.w;
  vec3 world = i_PositionSize.xyz + u_CameraRight * r.x + u_CameraUp * r.y;
  v_Uv = mix(a_Corner + 0.5, vec2(0.5), i_Shape.z);
  v_Color = i_Color;
  gl_Position = u_ViewProjection * vec4(world, 1.0);
}
#endif

#ifdef FRAGMENT
in vec2 v_Uv;
in vec4 v_Color;
uniform sampler2D u_Texture;
out vec4 o_Color;
void main() { o_Color = texture(u_Texture, v_Uv) * v_Color; }
#endif
