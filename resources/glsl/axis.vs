#version 410
// Axis triad: the two homogeneous points add up to w = 2, so the triad sits at (u/2, v/2)
// with arms of half the given length; the overlay passes twice the wanted values.
layout(location = 0) in vec3 VertexPosition;
uniform mat4 Rotation;
uniform float length;
uniform float u;
uniform float v;
void main() { gl_Position = Rotation * vec4(length * VertexPosition, 1.0) + vec4(u, v, 0.0, 1.0); }
