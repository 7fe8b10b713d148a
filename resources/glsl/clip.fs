// Bounding box and cut-plane outline in the material's diffuse colour.
struct MaterialInfo {
  vec3 Ka;
  vec3 Kd;
  vec3 Ks;
  float Shininess;
};
uniform MaterialInfo Material;
layout(location = 0) out vec4 FragColor;
void main() { FragColor = vec4(Material.Kd, 1.0); }
