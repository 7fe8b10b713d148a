#version 410
// Each straight segment becomes a screen-space strip of fixed pixel width, five times wider
// for a highlighted edge or while edges are being picked.
layout(lines) in;
layout(triangle_strip, max_vertices = 4) out;

uniform mat4 ViewportMatrix;
uniform float THICKNESS;
uniform vec2 WIN_SCALE;
uniform vec4 CutPlane;
uniform vec4 scenescaling;
uniform int NbrHighLight;
uniform int IdHighlight[10];
uniform bool PickingEdge;

in vec3 RPosition[];
in vec3 VPosition[];
flat in int VElement[];
flat out int FElement;

float clipDistance(vec3 R) {
  vec3 x = R / scenescaling.w + scenescaling.xyz;
  return -(dot(x, CutPlane.xyz) + CutPlane.w);
}

void emitCorner(vec2 q, int e) {
  FElement = VElement[0];
  gl_Position = vec4(q / WIN_SCALE, gl_in[e].gl_Position.z / gl_in[e].gl_Position.w, 1.0);
  gl_ClipDistance[0] = clipDistance(RPosition[e]);
  EmitVertex();
}

void main() {
  vec2 q0 = (ViewportMatrix * vec4(gl_in[0].gl_Position.xyz / gl_in[0].gl_Position.w, 1.0)).xy;
  vec2 q1 = (ViewportMatrix * vec4(gl_in[1].gl_Position.xyz / gl_in[1].gl_Position.w, 1.0)).xy;
  if (length(q1 - q0) <= 0.0) return;
  vec2 t = normalize(q1 - q0);
  vec2 n = vec2(-t.y, t.x);
  float h = THICKNESS;
  bool wide = PickingEdge;
  for (int i = 0; i < 10 && i < NbrHighLight; i++)
    if (IdHighlight[i] == VElement[0]) wide = true;
  if (wide) h = 5.0 * THICKNESS;
  emitCorner(q0 - h * n, 0);
  emitCorner(q0 + h * n, 0);
  emitCorner(q1 - h * n, 1);
  emitCorner(q1 + h * n, 1);
  EndPrimitive();
}
