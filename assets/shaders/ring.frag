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

// The safe circle: a dashed white-blue edge marching slowly around, about 4 m a dash, so it
// reads as the rim of a place rather than a beam across the street.
vec4 SafeLine(float across, float turns, float radius) {
  float d = abs(across * 2.0 - 1.0);  // 0 on the line, 1 at the strip's edges
  float core = 1.0 - smoothstep(0.35, 0.7, d);
  float dashes = max(floor(radius * TAU / 4.0), 8.0);
  float phase = fract(turns * dashes - uTime * 0.35);
  float dash = smoothstep(0.2, 0.3, phase) * (1.0 - smoothstep(0.7, 0.8, phase));
  float pulse = 0.85 + 0.15 * sin(uTime * 2.4);
  vec3 c = mix(vTint.rgb * vec3(0.55, 0.8, 1.0), vec3(0.95, 0.98, 1.0), core);
  return vec4(c, core * dash * 0.85 * pulse);
}

// The ground inside the safe circle: a faint cool tint, a little stronger toward the rim, so the
// circle is a place to go to.
vec4 SafeFill(float across) {
  float rim = smoothstep(0.75, 1.0, across);
  float pulse = 0.9 + 0.1 * sin(uTime * 2.4);
  return vec4(vTint.rgb * vec3(0.6, 0.85, 1.0), (0.10 + 0.16 * rim) * pulse);
}

// The boundary wall: hazard-red stripes rising from a bright seam on the ground and fading out
// within the lower part of the wall; between the stripes it is nearly clear. Close to the camera
// it thins further, so the wall never lays a sheet over the view.
vec4 Wall(float h, float turns, float radius, float cameraMetres) {
  vec3 foot = vec3(1.0, 0.18, 0.28), top = vec3(1.0, 0.45, 0.55);
  vec3 c = mix(foot, top, smoothstep(0.0, 0.5, h)) * mix(vec3(1.0), vTint.rgb, 0.3);
  float fade = pow(max(1.0 - h * 1.3, 0.0), 1.6);
  // Slanted stripes about every 5 m of circumference, sliding slowly.
  float stripes = smoothstep(0.45, 0.55, fract(turns * max(radius, 1.0) * TAU / 5.0 + h * 2.0 - uTime * 0.15));
  float seam = exp(-h * 60.0);
  float nearCamera = smoothstep(12.0, 45.0, cameraMetres);
  float a = fade * (0.07 + 0.42 * stripes) * nearCamera + seam * 0.8;
  return vec4(mix(c, vec3(1.0, 0.85, 0.88), seam * 0.5), a);
}

// The ground at the wall: a thin glow inside, a red tint fading away outside.
vec4 DangerGround(float metres) {
  float skirt = max(_SkirtMetres, 0.01), band = max(_DangerBandMetres, 0.01);
  if (metres < 0.0) {
    float inner = 1.0 + metres / skirt;
    return vec4(1.0, 0.5, 0.6, inner * inner * 0.5);
  }
  float out01 = clamp(metres / band, 0.0, 1.0);
  // A hatched band, not a wash: the streets outside stay readable in the last stage too.
  float hatch = smoothstep(0.4, 0.5, fract((vWorldPos.x + vWorldPos.z) / 3.0));
  float a = (1.0 - out01) * (1.0 - out01) * (0.12 + 0.22 * hatch) + exp(-metres * 1.5) * 0.4;
  return vec4(mix(vec3(1.0, 0.3, 0.4), vec3(0.95, 0.2, 0.3), out01), a);
}

void main() {
  float part = vRing.z;
  vec4 c;
  if (part < 0.5) c = SafeLine(vAcross, vUv.x, vRing.w);
  else if (part < 1.5) c = Wall(vRing.y, vUv.x, vRing.w, distance(vWorldPos, uCameraPos));
  else if (part < 2.5) c = DangerGround(vRing.x);
  else c = SafeFill(vAcross);
  // Fog keeps far arcs in the haze like the rest of the city.
  float alpha = clamp(c.a * vTint.a * vAlpha, 0.0, 1.0);
  fragColor = vec4(ApplyFog(c.rgb, vWorldPos), alpha);
}
