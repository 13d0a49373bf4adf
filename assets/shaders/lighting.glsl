// Shared lighting for the lit shaders: one sun, hemispheric ambient, a shadow map, distance fog.
uniform vec3 uLightDir;     // the direction light travels, world space, unit length
uniform vec3 uLightColor;   // colour times intensity
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uFogColor;
uniform vec3 uFogParams;    // start distance, end distance, 1 when fog is on
uniform vec3 uCameraPos;
uniform mat4 uLightViewProj;
uniform highp sampler2DShadow uShadowMap;
uniform vec2 uShadowParams; // 1 when the map is valid, strength
uniform float uShadowTexel; // one texel of the map in uv units

float SunVisibility(vec3 worldPos, vec3 n) {
  if (uShadowParams.x < 0.5) return 1.0;
  // Push the lookup off the surface along the normal to keep flat faces free of acne.
  vec4 ls = uLightViewProj * vec4(worldPos + n * 0.06, 1.0);
  vec3 p = ls.xyz / ls.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float lit = 0.0;
  lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * uShadowTexel, p.z));
  lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * uShadowTexel, p.z));
  lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * uShadowTexel, p.z));
  lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * uShadowTexel, p.z));
  return mix(1.0, lit * 0.25, uShadowParams.y);
}

vec3 Shade(vec3 albedo, vec3 n, vec3 worldPos, float receiveShadows) {
  float ndl = max(dot(n, -uLightDir), 0.0);
  // Wrapped a little so faces turned from the sun keep some shape instead of going flat.
  float wrapped = ndl * 0.75 + 0.25 * max(dot(n, -uLightDir) * 0.5 + 0.5, 0.0);
  vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
  float sun = receiveShadows > 0.5 ? SunVisibility(worldPos, n) : 1.0;
  return albedo * (ambient + uLightColor * wrapped * sun);
}

vec3 ApplyFog(vec3 color, vec3 worldPos) {
  float d = distance(worldPos, uCameraPos);
  float f = clamp((d - uFogParams.x) / max(uFogParams.y - uFogParams.x, 0.001), 0.0, 1.0) * uFogParams.z;
  return mix(color, uFogColor, f);
}

vec3 ToGray(vec3 color, float amount) {
  float l = dot(color, vec3(0.299, 0.587, 0.114));
  return mix(color, vec3(l), clamp(amount, 0.0, 1.0));
}
