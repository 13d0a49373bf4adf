precision highp float;
#include "lighting.glsl"

const float kTeamFloor = 0.62;

in vec3 vWorldPos;
flat in vec4 vColor;
flat in vec3 vExtra;
flat in float vTeam;
out vec4 fragColor;

void main() {
  // Animated faces have no baked normals: take the face's own from the surface derivatives,
  // which also keeps the flat low-poly look in every pose.
  vec3 n = normalize(cross(dFdx(vWorldPos), dFdy(vWorldPos)));
  if (dot(n, uCameraPos - vWorldPos) < 0.0) n = -n;
  vec3 c = Shade(vColor.rgb, n, vWorldPos, vExtra.z);
  // Team cloth keeps most of its colour on its shaded sides, so a crowd reads as its team from
  // any angle; lit faces are left alone so the colour does not wash out toward white.
  c = max(c, vColor.rgb * (kTeamFloor * vTeam));
  c = ApplyFog(ToGray(c, vExtra.y), vWorldPos);
  fragColor = vec4(c, vColor.a * vExtra.x);
}
