// Shared by the UI shaders: four textures per batch, premultiplied alpha, per-vertex clip rects.
uniform sampler2D _Tex0;
uniform sampler2D _Tex1;
uniform sampler2D _Tex2;
uniform sampler2D _Tex3;

in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vClip;
in float vSlot;
out vec4 fragColor;

vec4 UiSample() {
  // Constant-index branches keep this valid GLSL ES 3.00.
  if (vSlot < 0.5) return texture(_Tex0, vUv);
  if (vSlot < 1.5) return texture(_Tex1, vUv);
  if (vSlot < 2.5) return texture(_Tex2, vUv);
  return texture(_Tex3, vUv);
}

bool UiClipped() {
  vec2 p = gl_FragCoord.xy;
  return p.x < vClip.x || p.y < vClip.y || p.x >= vClip.z || p.y >= vClip.w;
}

// Texels are premultiplied; the vertex colour is straight and premultiplied here.
vec4 UiColor() { return UiSample() * vec4(vColor.rgb * vColor.a, vColor.a); }
