precision highp float;
#include "lighting.glsl"

in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec3 vExtra;
out vec4 fragColor;

// A building between the camera and the leader: a pale, grey ghost whose faces turned to the
// camera almost vanish while the faces seen edge-on stay, so its outline still says where the
// building stands without hiding the crowd and the street behind it.
const float kFacingAlpha = 0.22;  // of _AlphaScale, for a face seen straight on
const float kEdgeAlpha = 1.4;     // of _AlphaScale, for a face seen edge-on
const float kGrey = 0.85;         // how much of the building's colour is taken out
const float kPale = 0.15;         // how far the ghost is lifted toward white
// A building right in front of the camera stacks several faces over the whole view: close up
// it keeps only a trace, so the crowd behind never goes milky.
const float kNearMetres = 8.0, kFarMetres = 35.0, kNearTrace = 0.35;

void main() {
  vec3 n = normalize(vNormal);
  vec3 toCamera = normalize(uCameraPos - vWorldPos);
  float facing = abs(dot(n, toCamera));
  vec3 c = Shade(vColor.rgb, n, vWorldPos, 0.0);
  c = mix(ToGray(c, kGrey), vec3(1.0), kPale);
  float alpha = vExtra.x * mix(kEdgeAlpha, kFacingAlpha, smoothstep(0.3, 0.9, facing));
  alpha *= mix(kNearTrace, 1.0, smoothstep(kNearMetres, kFarMetres, distance(vWorldPos, uCameraPos)));
  fragColor = vec4(c, clamp(alpha, 0.0, 1.0) * vColor.a);
}
