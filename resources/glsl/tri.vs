#version 410
// Straight segments: eye and scene positions for the line-widening geometry stage.
layout(location = 0) in vec3 VertexPosition;
uniform float scaling;
uniform vec3 trans;
uniform mat4 MVP;
uniform mat4 ModelViewMatrix;
out vec3 VPosition;
out vec3 RPosition;
// Segment number: the segments are drawn without an index buffer, two vertices each.
flat out int VElement;
void main() {
  VElement = gl_VertexID / 2;
  vec3 R = scaling * VertexPosition + trans;
  VPosition = (ModelViewMatrix * vec4(R, 1.0)).xyz;
  RPosition = R;
  gl_Position = MVP * vec4(R, 1.0);
}
