// The default look: one directional light, ambient light and the light's shadow map, sampled
// 3×3 for a soft edge. With DISSOLVE the surface burns away over `duration` seconds from the
// moment the shader was put on, with a glowing rim at the burning edge.

#ifdef VERTEX
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec4 i_Model0;
layout(location = 3) in vec4 i_Model1;
layout(location = 4) in vec4 i_Model2;
layout(location = 5) in vec4 i_Model3;
layout(location = 6) in vec4 i_Color;
layout(location = 7) in vec4 i_Params;

uniform mat4 u_ViewProjection;
uniform mat4 u_ShadowMatrix;

out vec3 v_Normal;
out vec4 v_Color;
out vec4 v_Shadow;
out vec4 v_Params;
out vec3 v_Local;

void main() {
  mat4 model = mat4(i_Model0, i_Model1, i_Model2, i_Model3);
  vec4 world = model * vec4(a_Position, 1.0);
  // The cofactor matrix carries normals through any scale, even a flat one (a plane of no height).
  vec3 c0 = i_Model0.xyz, c1 = i_Model1.xyz, c2 = i_Model2.xyz;
  mat3 normalMatrix = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1));
  float mirrored = dot(c0, cross(c1, c2)) < 0.0 ? -1.0 : 1.0;
  v_Normal = normalMatrix * a_Normal * mirrored;
  v_Color = i_Color;
  // Looked up a little off the surface, along its normal, so it does not shadow itself (acne).
  v_Shadow = u_ShadowMatrix * vec4(world.xyz + normalize(v_Normal + vec3(1e-6)) * 0.04, 1.0);
  v_Params = i_Params;
  v_Local = a_Position;
  gl_Position = u_ViewProjection * world;
}
#endif

#ifdef FRAGMENT
precision highp sampler2DShadow;

in vec3 v_Normal;
in vec4 v_Color;
in vec4 v_Shadow;
in vec4 v_Params;
in vec3 v_Local;

uniform vec3 u_LightDirection;
uniform vec4 u_LightColor;
uniform vec4 u_Ambient;
uniform sampler2DShadow u_ShadowMap;
uniform float u_ShadowStrength;
uniform float u_ShadowsOn;
uniform float u_Time;

#ifdef DISSOLVE
uniform float u_duration;
uniform float u_edgeWidth;
uniform vec4 u_edgeColor;
uniform float u_noiseScale;

float Hash(vec3 p) {
  p = fract(p * 0.3183099 + 0.1);
  p *= 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

// Smooth value noise in 0..1.
float Noise(vec3 x) {
  vec3 i = floor(x);
  vec3 f = fract(x);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(mix(Hash(i + vec3(0, 0, 0)), Hash(i + vec3(1, 0, 0)), f.x),
                 mix(Hash(i + vec3(0, 1, 0)), Hash(i + vec3(1, 1, 0)), f.x), f.y),
             mix(mix(Hash(i + vec3(0, 0, 1)), Hash(i + vec3(1, 0, 1)), f.x),
                 mix(Hash(i + vec3(0, 1, 1)), Hash(i + vec3(1, 1, 1)), f.x), f.y),
             f.z);
}
#endif

out vec4 o_Color;

float Lit() {
  if (u_ShadowsOn < 0.5) return 1.0;
  vec3 p = v_Shadow.xyz / v_Shadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  vec2 texel = 1.0 / vec2(textureSize(u_ShadowMap, 0));
  float sum = 0.0;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y) sum += texture(u_ShadowMap, vec3(p.xy + vec2(x, y) * texel * 1.5, p.z - 0.0005));
  return mix(1.0 - u_ShadowStrength, 1.0, sum / 9.0);
}

void main() {
  vec3 glow = vec3(0.0);
#ifdef DISSOLVE
  // The material's own dissolve, when set, wins over the clock.
  float progress = v_Params.y > 0.0 ? v_Params.y : clamp((u_Time - v_Params.x) / max(u_duration, 1e-3), 0.0, 1.0);
  float n = Noise(v_Local * u_noiseScale) * 0.85 + Noise(v_Local * u_noiseScale * 2.7) * 0.15;
  float threshold = progress * (1.0 + u_edgeWidth);
  if (n < threshold - u_edgeWidth || progress >= 1.0) discard;
  if (progress > 0.0 && n < threshold) glow = u_edgeColor.rgb * 2.0;
#endif
  vec3 normal = normalize(v_Normal);
  if (!gl_FrontFacing) normal = -normal;
  float diffuse = max(dot(normal, -u_LightDirection), 0.0);
  vec3 color = v_Color.rgb * (u_Ambient.rgb + u_LightColor.rgb * diffuse * Lit()) + glow;
  o_Color = vec4(color, v_Color.a);
}
#endif
