// The 3D view drawn smaller, stretched over the screen with bilinear filtering: a pixel centre
// samples the view where the driver's linear blit would.
precision highp float;
uniform sampler2D _SceneTex;
in vec2 vUv;
out vec4 fragColor;

void main() { fragColor = texture(_SceneTex, vUv); }
