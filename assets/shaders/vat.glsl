// Vertex-animation lookup: the frame texture holds one row per frame, one column per vertex.
uniform highp sampler2D _FrameTex;
uniform float _FramesPerSecond;

// Same rule as VertexAnimation::FrameAt on the CPU.
int VatFrame() {
  float lo = min(iAnim.y, iAnim.z);
  float hi = max(iAnim.y, iAnim.z);
  float span = hi - lo + 1.0;
  float frame = lo;
  if (_FramesPerSecond > 0.0) {
    float step = floor((uTime + iAnim.x) * _FramesPerSecond);
    frame = lo + clamp(step - span * floor(step / span), 0.0, span - 1.0);
  }
  int rows = textureSize(_FrameTex, 0).y;
  int count = iAnim.w > 0.5 ? min(int(iAnim.w), rows) : rows;
  return clamp(int(frame), 0, count - 1);
}

vec3 VatPosition() {
  return texelFetch(_FrameTex, ivec2(gl_VertexID, VatFrame()), 0).xyz;
}
