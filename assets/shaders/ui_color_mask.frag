precision mediump float;
#include "ui.glsl"
// A picture's shape in two parts: a share _Progress of it, measured from the left (with
// _Vertical from the top; _Reverse from the other end), in _FillColor; the rest shows the
// picture itself, or with _BGFill a faint copy of the fill colour. Positions are fractions of
// the graphic's rect.
uniform vec4 _FillColor;
uniform float _Progress;
uniform float _Vertical;
uniform float _Reverse;
uniform float _BGFill;

void main() {
  if (UiClipped()) discard;
  float t = _Vertical >= 1.0 ? 1.0 - vLocal.y : vLocal.x;
  if (_Reverse >= 1.0) t = 1.0 - t;
  float edge = 0.004;
  float inFill = 1.0 - smoothstep(_Progress - edge, _Progress + edge, t);
  if (_Progress <= 0.0) inFill = 0.0;
  if (_Progress >= 1.0) inFill = 1.0;
  vec4 picture = UiColor();
  float shape = UiSample().a * vColor.a;
  vec4 fill = vec4(_FillColor.rgb * _FillColor.a, _FillColor.a) * shape;
  vec4 background = _BGFill >= 1.0 ? fill * 0.3 : picture;
  fragColor = mix(background, fill, inFill);
}
