precision highp float;
layout(location = 0) in vec3 aPosition;
#include "instancing.glsl"

void main() { gl_Position = uViewProj * (iModel * vec4(aPosition, 1.0)); }
