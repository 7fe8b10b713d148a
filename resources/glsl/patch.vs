#version 410
// Triangulated patches with a normal per vertex.
layout(location = 0) in vec3 VertexPosition;
layout(location = 1) in vec3 VertexNormal;
uniform float scaling;
uniform vec3 trans;
uniform mat4 MVP;
uniform mat4 ModelViewMatrix;
uniform mat3 NormalMatrix;
uniform vec4 CutPlane;
uniform vec4 scenescaling;
out vec3 FNormal;
out vec3 FPosition;
// Triangle number in the non-indexed draw: the first triangle of a face drawn alone has the
// face's offset, which the picking base takes off.
flat out int FElement;
void main() {
  FElement = gl_VertexID / 3;
  vec3 R = scaling * VertexPosition + trans;
  FNormal = NormalMatrix * VertexNormal;
  FPosition = (ModelViewMatrix * vec4(R, 1.0)).xyz;
  gl_Position = MVP * vec4(R, 1.0);
  vec3 x = R / scenescaling.w + scenescaling.xyz;
  gl_ClipDistance[0] = -(dot(x, CutPlane.xyz) + CutPlane.w);
}
