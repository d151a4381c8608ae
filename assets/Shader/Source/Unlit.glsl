// The material colour as it is, without light or shadow.

#ifdef VERTEX
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec4 i_Model0;
layout(location = 3) in vec4 i_Model1;
layout(location = 4) in vec4 i_Model2;
layout(location = 5) in vec4 i_Model3;
layout(location = 6) in vec4 i_Color;

uniform mat4 u_ViewProjection;
out vec4 v_Color;

void main() {
  v_Color = i_Color;
  gl_Position = u_ViewProjection * mat4(i_Model0, i_Model1, i_Model2, i_Model3) * vec4(a_Position, 1.0);
}
#endif

#ifdef FRAGMENT
in vec4 v_Color;
out vec4 o_Color;
void main() { o_Color = v_Color; }
#endif
