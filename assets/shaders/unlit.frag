precision highp float;
#include "lighting.glsl"
uniform sampler2D _MainTex;

in vec3 vWorldPos;
in vec4 vColor;
in vec2 vUv;
in vec2 vExtra;
out vec4 fragColor;

void main() {
  vec4 base = vColor * texture(_MainTex, vUv);
  vec3 c = ApplyFog(ToGray(base.rgb, vExtra.y), vWorldPos);
  fragColor = vec4(c, base.a * vExtra.x);
}
