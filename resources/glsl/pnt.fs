// Point sprites: a square, or a disc with PntSphere; ids in the picking pass.
struct MaterialInfo {
  vec3 Ka;
  vec3 Kd;
  vec3 Ks;
  float Shininess;
};
uniform MaterialInfo Material;
uniform bool Picking;
uniform int BasePicking;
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
  vec4 color = vec4(Material.Kd, 1.0);
  if (Picking) {
    // The whole square sprite carries the id, disc or not.
    FragColor = encode_id(BasePicking + FElement);
    return;
  }
#ifdef PntSphere
  vec2 c = gl_PointCoord - vec2(0.5, 0.5);
  if (length(c) > 0.5) discard;
#endif
  FragColor = color;
}
