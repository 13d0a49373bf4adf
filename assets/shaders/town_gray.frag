// The collection city's buildings. "_GrayScaler" (per renderer, 0..1) turns a building from its own
// colours into a pale architect's model: light grey with the faintest blue, its shape kept by the
// sun so that a grey town still reads as a town, not as flat concrete.
precision highp float;
#include "lighting.glsl"
uniform sampler2D _MainTex;

in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec3 vExtra;
out vec4 fragColor;

const vec3 kModelTint = vec3(0.93, 0.95, 1.0);

void main() {
  vec4 base = vColor * texture(_MainTex, vUv);
  vec3 n = normalize(vNormal);
  float gray = clamp(vExtra.y, 0.0, 1.0);
  // Lifted luminance: windows and roofs stay apart, but nothing is darker than light grey.
  float l = dot(base.rgb, vec3(0.299, 0.587, 0.114));
  vec3 model = vec3(0.55 + l * 0.4) * kModelTint;
  vec3 albedo = mix(base.rgb, model, gray);
  vec3 c = Shade(albedo, n, vWorldPos, vExtra.z);
  fragColor = vec4(ApplyFog(c, vWorldPos), base.a * vExtra.x);
}
