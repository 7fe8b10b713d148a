#version 410
// Plain transformed lines; ridges, normals and the CAD box are never cut by the cut plane.
layout(location = 0) in vec3 VertexPosition;
uniform float scaling;
uniform vec3 trans;
uniform mat4 MVP;
void main() { gl_Position = MVP * vec4(scaling * VertexPosition + trans, 1.0); }
