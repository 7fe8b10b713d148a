// CAD patches: one material colour under the four shading models; ids in the picking pass.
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
uniform int UsePhong;
uniform bool HighLightAll;
uniform bool Picking;
uniform int BasePicking;
in vec3 FPosition;
in vec3 FNormal;
flat in int FElement;
layout(location = 0) out vec4 FragColor;

const vec3 LightPosition = vec3(0.236, 0.236, 0.943);

vec4 encode_id(int id) {
  int a = id / 16777216;
  int r = (id - 16777216 * a) / 65536;
  int g = (id - 16777216 * a - 65536 * r) / 256;
  int b = id - 16777216 * a - 65536 * r - 256 * g;
  return vec4(float(r), float(g), float(b), float(a)) / 255.0;
}

float stepmix(float edge0, float edge1, float E, float x) {
  float T = clamp(0.5 * (x - edge0 + E) / E, 0.0, 1.0);
  return mix(edge0, edge1, T);
}

vec3 diffuseModel(vec3 pos, vec3 norm, vec3 K) {
  vec3 s = normalize(Light.Position.xyz - pos);
  return K * max(0.5 + 0.5 * dot(s, normalize(norm)), 0.0);
}

vec3 phongModel(vec3 pos, vec3 norm, vec3 K) {
  vec3 s = normalize(Light.Position.xyz - pos);
  vec3 v = normalize(-pos);
  vec3 r = reflect(-s, norm);
  float sDotN = max(dot(s, norm), 0.0);
  vec3 color = Light.Intensity * Material.Ka + Light.Intensity * K * sDotN;
  if (sDotN > 0.0) color += Light.Intensity * Material.Ks * pow(max(dot(r, v), 0.0), Material.Shininess);
  return color;
}

vec3 toonModel(vec3 norm, vec3 K) {
  const float A = 0.1, B = 0.3, C = 0.6, D = 1.0;
  vec3 L = LightPosition;
  vec3 H = normalize(L + vec3(0.0, 0.0, 1.0));
  float df = max(0.0, dot(norm, L));
  float sf = pow(max(0.0, dot(norm, H)), Material.Shininess);
  float E = fwidth(df);
  if (df > A - E && df < A + E) df = stepmix(A, B, E, df);
  else if (df > B - E && df < B + E) df = stepmix(B, C, E, df);
  else if (df > C - E && df < C + E) df = stepmix(C, D, E, df);
  else if (df < A) df = 0.0;
  else if (df < B) df = B;
  else if (df < C) df = C;
  else df = D;
  E = fwidth(sf);
  if (sf > 0.5 - E && sf < 0.5 + E) sf = smoothstep(0.5 - E, 0.5 + E, sf);
  else sf = step(0.5, sf);
  return Material.Ka + df * K + sf * Material.Ks;
}

void main() {
  vec3 n = gl_FrontFacing ? FNormal : -FNormal;
  if (Picking) {
    FragColor = encode_id(BasePicking + FElement);
    return;
  }
  vec4 color = vec4(1.0, 0.0, 0.0, 1.0);
  vec3 K = Material.Kd;
  if (UsePhong == 0) color = vec4(diffuseModel(FPosition, n, K), 1.0);
  else if (UsePhong == 1) color = vec4(phongModel(FPosition, n, K), 1.0);
  else if (UsePhong == 2) color = vec4(toonModel(n, K), 1.0);
  else if (UsePhong == 3) color = vec4(K, 1.0);
  if (HighLightAll) color = mix(color, vec4(1.0, 0.0, 0.0, 1.0), 0.6);
  FragColor = color;
}
