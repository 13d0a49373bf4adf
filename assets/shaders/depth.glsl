// The camera's depth after its opaque draws, for blended shaders (soft edges, depth fog). Bound
// only for a camera that asked for a depth texture; otherwise _CameraDepthParams.w is 0.
uniform highp sampler2D _CameraDepthTexture;
uniform vec4 _CameraDepthParams;  // near, far, 1 when orthographic, 1 when the texture is valid
uniform vec4 _CameraDepthRect;    // the camera's viewport in pixels of its target

// Metres along the view axis for a depth-buffer value (GL's -1..1 clip depth).
float LinearEyeDepth(float windowDepth) {
  float n = _CameraDepthParams.x, f = _CameraDepthParams.y;
  float z = windowDepth * 2.0 - 1.0;
  if (_CameraDepthParams.z > 0.5) return (z * (f - n) + f + n) * 0.5;
  return 2.0 * n * f / (f + n - z * (f - n));
}

// Metres from the camera to the opaque scene behind this fragment; the far plane without a texture.
float SceneDepthBehind() {
  if (_CameraDepthParams.w < 0.5) return _CameraDepthParams.y;
  vec2 uv = (gl_FragCoord.xy - _CameraDepthRect.xy) / _CameraDepthRect.zw;
  return LinearEyeDepth(texture(_CameraDepthTexture, uv).r);
}
