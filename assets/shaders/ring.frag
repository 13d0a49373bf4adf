precision highp float;
#include "lighting.glsl"
uniform float uTime;

in vec3 vWorldPos;
in vec2 vUv;
in vec4 vRing;
in float vAcross;
in vec4 vTint;
in float vAlpha;
out vec4 fragColor;

uniform float _DangerBandMetres;  // width of the red tint outside the wall
uniform float _SkirtMetres;       // width of the glow inside the wall's foot

const float TAU = 6.2831853;

// The safe circle: a white-blue core line in a soft blue glow, breathing slowly.
vec4 SafeLine(float across, float turns) {
  float d = abs(across * 2.0 - 1.0);  // 0 on the line, 1 at the strip's edges
  float core = 1.0 - smoothstep(0.16, 0.34, d);
  float glow = (1.0 - d) * (1.0 - d);
  float pulse = 0.8 + 0.2 * sin(uTime * 2.4);
  float shimmer = 0.88 + 0.12 * sin(turns * TAU * 90.0 - uTime * 3.0);
  vec3 c = mix(vTint.rgb * vec3(0.50, 0.78, 1.0), vec3(0.94, 0.98, 1.0), core);
  return vec4(c, max(core * 0.95, glow * 0.75 * shimmer) * pulse);
}

// The boundary wall: red at the foot, pink above, fading out toward the top, with faint bands
// rising through it and a brighter seam where it meets the ground.
vec4 Wall(float h, float turns, float radius) {
  vec3 foot = vec3(1.0, 0.16, 0.30), top = vec3(1.0, 0.55, 0.78);
  vec3 c = mix(foot, top, smoothstep(0.0, 0.8, h)) * mix(vec3(1.0), vTint.rgb, 0.35);
  float fade = pow(1.0 - h, 1.3);
  float bands = 0.78 + 0.22 * sin((h * 5.0 - uTime * 0.22) * TAU);
  // Vertical streaks about every 6 m of circumference, drifting sideways.
  float streaks = 0.9 + 0.1 * sin(turns * TAU * max(radius, 1.0) * 1.05 + uTime * 0.5);
  float seam = exp(-h * 60.0);
  float a = fade * 0.68 * bands * streaks + seam * 0.6;
  return vec4(mix(c, vec3(1.0, 0.85, 0.9), seam * 0.6), a);
}

// The ground at the wall: a thin glow inside, a red tint fading away outside.
vec4 DangerGround(float metres) {
  float skirt = max(_SkirtMetres, 0.01), band = max(_DangerBandMetres, 0.01);
  if (metres < 0.0) {
    float inner = 1.0 + metres / skirt;
    return vec4(1.0, 0.5, 0.6, inner * inner * 0.5);
  }
  float out01 = metres / band;
  float a = (1.0 - out01) * (1.0 - out01) * 0.5 + exp(-metres * 1.5) * 0.4;
  return vec4(mix(vec3(1.0, 0.3, 0.4), vec3(0.95, 0.2, 0.3), out01), a);
}

void main() {
  float part = vRing.z;
  vec4 c;
  if (part < 0.5) c = SafeLine(vAcross, vUv.x);
  else if (part < 1.5) c = Wall(vRing.y, vUv.x, vRing.w);
  else c = DangerGround(vRing.x);
  // Fog keeps far arcs in the haze like the rest of the city.
  float alpha = clamp(c.a * vTint.a * vAlpha, 0.0, 1.0);
  fragColor = vec4(ApplyFog(c.rgb, vWorldPos), alpha);
}
