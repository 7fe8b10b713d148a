#version 410
// Straight triangles in the expanded layout: every corner carries its (u, v) pair.
layout(location = 0) in vec3 VertexPosition;
layout(location = 1) in vec2 VertexUV;
uniform float scaling;
uniform vec3 trans;
uniform mat4 MVP;
uniform mat4 ModelViewMatrix;
uniform vec4 CutPlane;
uniform vec4 scenescaling;
out vec3 FPosition;
noperspective out vec3 FEdgeDistance;
noperspective out vec3 FTessDistance;
out vec2 FBarycentric;
// Triangle number: three vertices per triangle in a non-indexed draw.
flat out int FElement;
void main() {
  FElement = gl_VertexID / 3;
  vec3 R = scaling * VertexPosition + trans;
  FBarycentric = VertexUV;
  FPosition = (ModelViewMatrix * vec4(R, 1.0)).xyz;
  FEdgeDistance = vec3(VertexUV.x, VertexUV.y, 1.0 - VertexUV.x - VertexUV.y);
  FTessDistance = FEdgeDistance;
  gl_Position = MVP * vec4(R, 1.0);
  vec3 x = R / scenescaling.w + scenescaling.xyz;
  gl_ClipDistance[0] = -(dot(x, CutPlane.xyz) + CutPlane.w);
}
