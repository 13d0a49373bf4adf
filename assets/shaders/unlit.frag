precision highp float;
#include "lighting.glsl"
#include "depth.glsl"
uniform sampler2D _MainTex;
uniform float _SoftParticleDistance;  // metres over which it fades into the scene behind; 0: off

in vec3 vWorldPos;
in vec4 vColor;
in vec2 vUv;
in vec2 vExtra;
out vec4 fragColor;

void main() {
  vec4 base = vColor * texture(_MainTex, vUv);
  vec3 c = ApplyFog(ToGray(base.rgb, vExtra.y), vWorldPos);
  float soft = 1.0;
  // Puffs that cut into the ground or a wall fade out there instead of showing a hard seam.
  if (_SoftParticleDistance > 0.0 && _CameraDepthParams.w > 0.5)
    soft = clamp((SceneDepthBehind() - LinearEyeDepth(gl_FragCoord.z)) / _SoftParticleDistance, 0.0, 1.0);
  fragColor = vec4(c, base.a * vExtra.x * soft);
}
