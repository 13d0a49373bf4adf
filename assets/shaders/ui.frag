precision mediump float;
#include "ui.glsl"

void main() {
  if (UiClipped()) discard;
  fragColor = UiColor();
}
