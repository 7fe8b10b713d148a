#version 410
// Each segment of a tessellated curve becomes a screen-space strip of fixed pixel width.
layout(lines) in;
layout(triangle_strip, max_vertices = 4) out;

uniform mat4 ViewportMatrix;
uniform float THICKNESS;
uniform vec2 WIN_SCALE;
uniform vec4 CutPlane;
uniform vec4 scenescaling;

in vec3 RPosition[];
// Edge number, handed over by the evaluation stage.
flat in int GElement[];
flat out int FElement;

float clipDistance(vec3 R) {
  vec3 x = R / scenescaling.w + scenescaling.xyz;
  return -(dot(x, CutPlane.xyz) + CutPlane.w);
}

void emitCorner(vec2 q, int e) {
  FElement = GElement[e];
  gl_Position = vec4(q / WIN_SCALE, gl_in[e].gl_Position.z / gl_in[e].gl_Position.w, 1.0);
  gl_ClipDistance[0] = clipDistance(RPosition[e]);
  EmitVertex();
}

void main() {
  vec2 q0 = (ViewportMatrix * vec4(gl_in[0].gl_Position.xyz / gl_in[0].gl_Position.w, 1.0)).xy;
  vec2 q1 = (ViewportMatrix * vec4(gl_in[1].gl_Position.xyz / gl_in[1].gl_Position.w, 1.0)).xy;
  // A segment of zero length on the screen has no direction: it is skipped.
  if (length(q1 - q0) <= 0.0) return;
  vec2 t = normalize(q1 - q0);
  vec2 n = vec2(-t.y, t.x);
  float h = THICKNESS;
  emitCorner(q0 - h * n, 0);
  emitCorner(q0 + h * n, 0);
  emitCorner(q1 - h * n, 1);
  emitCorner(q1 + h * n, 1);
  EndPrimitive();
}
