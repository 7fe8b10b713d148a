#version 410
// Points with a size in pixels.
layout(location = 0) in vec3 VertexPosition;
uniform float scaling;
uniform vec3 trans;
uniform mat4 MVP;
uniform vec4 CutPlane;
uniform vec4 scenescaling;
uniform float PointSize;
// Point number in the non-indexed draw.
flat out int FElement;
void main() {
  FElement = gl_VertexID;
  vec3 R = scaling * VertexPosition + trans;
  vec3 x = R / scenescaling.w + scenescaling.xyz;
  gl_ClipDistance[0] = -(dot(x, CutPlane.xyz) + CutPlane.w);
  gl_Position = MVP * vec4(R, 1.0);
  gl_PointSize = PointSize;
}
