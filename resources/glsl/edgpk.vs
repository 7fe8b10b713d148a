#version 410
// Control point of a curved edge, taken to scene coordinates.
layout(location = 0) in vec3 VertexPosition;
uniform float scaling;
uniform vec3 trans;
void main() { gl_Position = vec4(scaling * VertexPosition + trans, 1.0); }
