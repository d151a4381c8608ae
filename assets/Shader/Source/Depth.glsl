// Depth only, from the light: what the shadow map holds.

#ifdef VERTEX
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec4 i_Model0;
layout(location = 3) in vec4 i_Model1;
layout(location = 4) in vec4 i_Model2;
layout(location = 5) in vec4 i_Model3;

uniform mat4 u_ViewProjection;

void main() {
  gl_Position = u_ViewProjection * mat4(i_Model0, i_Model1, i_Model2, i_Model3) * vec4(a_Position, 1.0);
}
#endif

#ifdef FRAGMENT
void main() {}
#endif
