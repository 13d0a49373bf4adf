precision highp float;
// The ring visuals: the mesh is a unit-diameter circle in the node's x-y plane with z up. The
// node's scale gives the diameter (x, y) and the height (z); each vertex's normal carries its
// offset in metres beyond the radius (x), its fraction of the height (y) and its part (z), so
// lines and bands keep their width in metres whatever the circle's size.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec2 aUv;
#include "instancing.glsl"

uniform float _LiftMetres;  // above the ground, clear of roads and curbs

out vec3 vWorldPos;
out vec2 vUv;
out vec4 vRing;  // metres beyond the radius, height fraction, part, ring radius in metres
out float vAcross;  // 0..1 across the strip
out vec4 vTint;  // _Color
out float vAlpha;  // _AlphaScale

void main() {
  vec3 axisX = iModel[0].xyz, axisY = iModel[1].xyz, axisZ = iModel[2].xyz;
  vec3 centre = iModel[3].xyz;
  float rx = length(axisX) * 0.5, ry = length(axisY) * 0.5, height = length(axisZ);
  vec3 ux = axisX / max(rx * 2.0, 1e-5), uy = axisY / max(ry * 2.0, 1e-5), up = axisZ / max(height, 1e-5);
  vec2 dir = aPosition.xy * 2.0;
  vec3 radial = normalize(ux * dir.x + uy * dir.y);
  // The safe circle's disc runs from the centre (across 0) out to the inner edge of its line.
  float reach = aNormal.z > 2.5 ? aUv.y : 1.0;
  vec3 world = centre + (ux * dir.x * rx + uy * dir.y * ry + radial * aNormal.x) * reach +
               up * (aNormal.y * height + _LiftMetres);
  vWorldPos = world;
  vUv = aUv;
  vRing = vec4(aNormal.x, aNormal.y, aNormal.z, max(rx, ry));
  vAcross = aUv.y;
  vTint = iColor;
  vAlpha = iExtra.x;
  gl_Position = uViewProj * vec4(world, 1.0);
}
