// The screen-space pass: textured, coloured triangles in pixels from the bottom-left. Alpha-only
// textures (glyph atlases) give white with their value as alpha.

#ifdef VERTEX
layout(location = 0) in vec2 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;

uniform vec2 u_ScreenSize;

out vec2 v_Uv;
out vec4 v_Color;

void main() {
  v_Uv = a_Uv;
  v_Color = a_Color;
  gl_Position = vec4(a_Position / u_ScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
#endif

#ifdef FRAGMENT
in vec2 v_Uv;
in vec4 v_Color;
uniform sampler2D u_Texture;
uniform float u_AlphaTexture;
out vec4 o_Color;
void main() {
  vec4 t = texture(u_Texture, v_Uv);
  if (u_AlphaTexture > 0.5) t = vec4(1.0, 1.0, 1.0, t.r);
  o_Color = t * v_Color;
}
#endif
