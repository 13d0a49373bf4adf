precision highp float;
#include "lighting.glsl"
uniform sampler2D _MainTex;

in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec3 vExtra;
out vec4 fragColor;

void main() {
  vec4 base = vColor * texture(_MainTex, vUv);
  vec3 n = normalize(vNormal);
  vec3 c = Shade(base.rgb, n, vWorldPos, vExtra.z);
  c = ApplyFog(ToGray(c, vExtra.y), vWorldPos);
  fragColor = vec4(c, base.a * vExtra.x);
}
