precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
#include "instancing.glsl"

out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec3 vExtra;

void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  vNormal = ModelNormal(aNormal);
  vColor = aColor * iColor;
  vUv = aUv;
  vExtra = iExtra.xyz;
  gl_Position = uViewProj * world;
}
