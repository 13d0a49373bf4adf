precision mediump float;
#include "ui.glsl"
// An elliptical reveal: inside radius _LengthRate (1 = the ellipse of radii _Width, _Height
// around the centre, all in fractions of the graphic's rect) it shows, fading out over
// _LengthRateTransition. With _Invert 1 it is turned inside out: a hole in the graphic.
uniform float _CenterX;
uniform float _CenterY;
uniform float _Width;
uniform float _Height;
uniform float _LengthRate;
uniform float _LengthRateTransition;
uniform float _Invert;

void main() {
  if (UiClipped()) discard;
  vec2 d = (vLocal - vec2(_CenterX, _CenterY)) / max(vec2(_Width, _Height), vec2(1e-4));
  float r = length(d);
  float soft = max(_LengthRateTransition, 1e-4);
  float keep = 1.0 - smoothstep(_LengthRate - soft, _LengthRate, r);
  fragColor = UiColor() * mix(keep, 1.0 - keep, _Invert);
}
