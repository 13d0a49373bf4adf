precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
#include "instancing.glsl"

out vec3 vWorldPos;
out vec4 vColor;
out vec2 vUv;
out vec2 vExtra;

void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  vColor = aColor * iColor;
  vUv = aUv;
  vExtra = iExtra.xy;
  gl_Position = uViewProj * world;
}
