precision mediump float;
#include "ui.glsl"
// An elliptical reveal: inside radius _LengthRate (1 = the ellipse of radii _Width, _Height
// around the centre, all in fractions of the graphic's rect) it shows, fading out over
// _LengthRateTransition.
uniform float _CenterX;
uniform float _CenterY;
uniform float _Width;
uniform float _Height;
uniform float _LengthRate;
uniform float _LengthRateTransition;

void main() {
  if (UiClipped()) discard;
  vec2 d = (vLocal - vec2(_CenterX, _CenterY)) / max(vec2(_Width, _Height), vec2(1e-4));
  float r = length(d);
  float soft = max(_LengthRateTransition, 1e-4);
  float keep = 1.0 - smoothstep(_LengthRate - soft, _LengthRate, r);
  fragColor = UiColor() * keep;
}
