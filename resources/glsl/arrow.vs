#version 410
// Vector arrows with a colour per vertex; not clipped.
layout(location = 0) in vec3 VertexPosition;
layout(location = 1) in vec3 VertexColors;
uniform float scaling;
uniform vec3 trans;
uniform mat4 MVP;
out vec3 Color;
void main() {
  Color = VertexColors;
  gl_Position = MVP * vec4(scaling * VertexPosition + trans, 1.0);
}
