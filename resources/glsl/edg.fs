// Mesh edges: reference colours, highlighted edges in cyan, ids in the picking pass.
struct LightInfo {
  vec4 Position;
  vec3 Intensity;
};
uniform LightInfo Light;
struct MaterialInfo {
  vec3 Ka;
  vec3 Kd;
  vec3 Ks;
  float Shininess;
};
uniform MaterialInfo Material;
struct LineInfo {
  float Width;
  vec4 Color;
};
uniform LineInfo Line;

uniform samplerBuffer texref;
uniform int NbrHighLight;
uniform int IdHighlight[10];
uniform bool HighLightAll;
uniform bool DiscardUnPicked;
uniform bool Picking;
uniform int BasePicking;

// The edge number, from the vertex stage: the same on every driver and for any draw size.
flat in int FElement;
layout(location = 0) out vec4 FragColor;

vec4 encode_id(int id) {
  int a = id / 16777216;
  int r = (id - 16777216 * a) / 65536;
  int g = (id - 16777216 * a - 65536 * r) / 256;
  int b = id - 16777216 * a - 65536 * r - 256 * g;
  return vec4(float(r), float(g), float(b), float(a)) / 255.0;
}

void main() {
  int g = FElement;
  if (texelFetch(texref, 4 * g + 3).r == 0.0) discard;
  bool highlighted = false;
  for (int i = 0; i < 10 && i < NbrHighLight; i++)
    if (IdHighlight[i] == g) highlighted = true;
  if (DiscardUnPicked && !highlighted) discard;
  if (Picking) {
    FragColor = encode_id(BasePicking + g);
    return;
  }
  vec4 color = vec4(texelFetch(texref, 4 * g).r, texelFetch(texref, 4 * g + 1).r,
                    texelFetch(texref, 4 * g + 2).r, 1.0);
  if (HighLightAll) color = mix(color, vec4(1.0, 0.0, 0.0, 1.0), 0.6);
  FragColor = highlighted ? vec4(0.0, 1.0, 1.0, 1.0) : color;
}
