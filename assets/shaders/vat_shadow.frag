precision mediump float;
out vec4 fragColor;

// Depth only; the colour is never read.
void main() { fragColor = vec4(1.0); }
