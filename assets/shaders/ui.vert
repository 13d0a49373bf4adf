precision highp float;
layout(location = 0) in vec2 aPosition;  // screen pixels, origin bottom-left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aClip;
layout(location = 5) in float aSlot;
uniform vec2 uScreenSize;

out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vClip;
out float vSlot;

void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vClip = aClip;
  vSlot = aSlot;
  gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
