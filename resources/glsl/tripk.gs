#version 410
// Pass-through of the tessellated triangles that adds the coordinates of each fragment inside
// its own sub-triangle (for the tessellation wireframe) and the cut-plane clip distance.
layout(triangles) in;
layout(triangle_strip, max_vertices = 3) out;

uniform vec4 CutPlane;
uniform vec4 scenescaling;

in vec3 GEdgeDistance[];
in vec2 GBarycentric[];
in vec3 GNormal[];
in vec3 RPosition[];
in vec3 GPosition[];
// Element number, handed over by the evaluation stage.
flat in int GElement[];

out vec3 FPosition;
out vec3 FNormal;
noperspective out vec3 FEdgeDistance;
noperspective out vec3 FTessDistance;
out vec2 FBarycentric;
flat out int FElement;

float clipDistance(vec3 R) {
  vec3 x = R / scenescaling.w + scenescaling.xyz;
  return -(dot(x, CutPlane.xyz) + CutPlane.w);
}

void main() {
  const vec3 unit[3] = vec3[3](vec3(1.0, 0.0, 0.0), vec3(0.0, 1.0, 0.0), vec3(0.0, 0.0, 1.0));
  for (int i = 0; i < 3; i++) {
    FElement = GElement[i];
    FPosition = GPosition[i];
    FNormal = GNormal[i];
    FEdgeDistance = GEdgeDistance[i];
    FTessDistance = unit[i];
    FBarycentric = GBarycentric[i];
    gl_Position = gl_in[i].gl_Position;
    gl_ClipDistance[0] = clipDistance(RPosition[i]);
    EmitVertex();
  }
  EndPrimitive();
}
