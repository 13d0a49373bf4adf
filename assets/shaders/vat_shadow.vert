precision highp float;
layout(location = 0) in vec3 aPosition;
#include "instancing.glsl"
#include "vat.glsl"

void main() { gl_Position = uViewProj * (iModel * vec4(VatPosition(), 1.0)); }
