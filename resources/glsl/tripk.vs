#version 410
// Control point of a curved triangle, taken to scene coordinates.
layout(location = 0) in vec3 VertexPosition;
uniform float scaling;
uniform vec3 trans;
// The number of this control point in the non-indexed draw; the control stage divides it by
// the patch size to get the element number.
flat out int VVertex;
void main() {
  VVertex = gl_VertexID;
  gl_Position = vec4(scaling * VertexPosition + trans, 1.0);
}
