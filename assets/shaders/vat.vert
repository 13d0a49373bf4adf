precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
#include "instancing.glsl"
#include "vat.glsl"

out vec3 vWorldPos;
// Constant over each triangle (a part has one colour, an instance one set of extras): flat, so a
// software rasteriser sets up and interpolates only the position.
flat out vec4 vColor;
flat out vec3 vExtra;
flat out float vTeam;

void main() {
  vec4 world = iModel * vec4(VatPosition(), 1.0);
  vWorldPos = world.xyz;
  // Vertex alpha is the team mask: masked faces take the instance (team) colour, the rest
  // (skin, hair, shoes, eyes) keep their own.
  vColor = vec4(aColor.rgb * mix(vec3(1.0), iColor.rgb, aColor.a), iColor.a);
  vTeam = aColor.a;
  vExtra = iExtra.xyz;
  gl_Position = uViewProj * world;
}
