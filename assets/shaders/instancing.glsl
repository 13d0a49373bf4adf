// Per-instance attributes every batched shader reads (layout fixed by the renderer).
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec4 iColor;   // _Color
layout(location = 9) in vec4 iAnim;    // _OffsetSeconds, _StartFrame, _EndFrame, _FrameCount
layout(location = 10) in vec4 iExtra;  // _AlphaScale, _GrayScaler, receive shadows

uniform mat4 uViewProj;
uniform float uTime;

// Normals through the inverse transpose of a rotation-and-scale matrix, without an inverse.
vec3 ModelNormal(vec3 n) {
  mat3 m = mat3(iModel);
  vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  return normalize(m * (n / max(s2, vec3(1e-8))));
}
