#version 410
// Text glyph quads in window coordinates.
layout(location = 0) in vec3 vert;
layout(location = 1) in vec2 textuv;
uniform mat4 ortho;
uniform bool fronttext;
out vec2 tex_coor;
void main() {
  tex_coor = textuv;
  gl_Position = fronttext ? ortho * vec4(vert.x, vert.y, 0.0, 1.0) : ortho * vec4(vert, 1.0);
}
