// Camera-facing particle quads: a soft round spot tinted by the particle's colour.

#ifdef VERTEX
layout(location = 0) in vec2 a_Corner;
layout(location = 1) in vec4 i_PositionSize;
layout(location = 2) in vec4 i_Color;
layout(location = 3) in float i_Rotation;

uniform mat4 u_ViewProjection;
uniform vec3 u_CameraRight;
uniform vec3 u_CameraUp;

out vec2 v_Uv;
out vec4 v_Color;

void main() {
  float c = cos(i_Rotation), s = sin(i_Rotation);
  vec2 r = vec2(c * a_Corner.x - s * a_Corner.y, s * a_Corner.x + c * a_Corner.y) * i_PositionSize.w;
  vec3 world = i_PositionSize.xyz + u_CameraRight * r.x + u_CameraUp * r.y;
  v_Uv = a_Corner + 0.5;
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
