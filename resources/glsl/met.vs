#version 410
// Metric ellipses: positions are already in scene coordinates.
layout(location = 0) in vec3 VertexPosition;
uniform float scaling;
uniform vec3 trans;
uniform mat4 MVP;
uniform vec4 CutPlane;
uniform vec4 scenescaling;
void main() {
  gl_Position = MVP * vec4(VertexPosition, 1.0);
  vec3 x = (scaling * VertexPosition + trans) / scenescaling.w + scenescaling.xyz;
  gl_ClipDistance[0] = -(dot(x, CutPlane.xyz) + CutPlane.w);
}
