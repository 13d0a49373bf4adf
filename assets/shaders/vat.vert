precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
#include "instancing.glsl"
#include "vat.glsl"

out vec3 vWorldPos;
out vec4 vColor;
out vec3 vExtra;

void main() {
  vec4 world = iModel * vec4(VatPosition(), 1.0);
  vWorldPos = world.xyz;
  vColor = aColor * iColor;
  vExtra = iExtra.xyz;
  gl_Position = uViewProj * world;
}
