#version 410
// The palette quadrilateral as two triangles sharing the diagonal p1-p3, with (u, v) running
// from p0 towards p3 and from p0 towards p1.
layout(lines_adjacency) in;
layout(triangle_strip, max_vertices = 6) out;
out vec2 FBarycentric;
void corner(int i, vec2 uv) {
  FBarycentric = uv;
  gl_Position = gl_in[i].gl_Position;
  EmitVertex();
}
void main() {
  corner(0, vec2(0.0, 0.0));
  corner(3, vec2(1.0, 0.0));
  corner(1, vec2(0.0, 1.0));
  EndPrimitive();
  corner(2, vec2(1.0, 1.0));
  corner(1, vec2(0.0, 1.0));
  corner(3, vec2(1.0, 0.0));
  EndPrimitive();
}
