// Triangles coloured by the length of a vector field through the palette and the colormap.
// Degree 1: dim components per corner at 3*dim*e + dim*k + c. Degree 0: dim components per
// triangle at dim*e + c (the upload gives dim values per triangle).
uniform samplerBuffer tex;
uniform int solDeg;
uniform int dim;
uniform float Palette[5];
uniform samplerBuffer colmap;
uniform int colmapsiz;
in vec2 FBarycentric;
flat in int FElement;
layout(location = 0) out vec4 FragColor;

vec3 colormap_rgb(float value, float minVal, float maxVal) {
  float c = clamp(value, minVal, maxVal);
  float step = 1.0;
  int p1 = 0, p2 = 0;
  if (colmapsiz > 1) {
    step = (maxVal - minVal) / float(colmapsiz - 1);
    p1 = int(floor((c - minVal) / step));
    p2 = min(p1 + 1, colmapsiz - 1);
  }
  float f = fract((c - minVal) / step);
  vec3 e1 = vec3(texelFetch(colmap, 3 * p1).r, texelFetch(colmap, 3 * p1 + 1).r,
                 texelFetch(colmap, 3 * p1 + 2).r);
  vec3 e2 = vec3(texelFetch(colmap, 3 * p2).r, texelFetch(colmap, 3 * p2 + 1).r,
                 texelFetch(colmap, 3 * p2 + 2).r);
  return mix(e1, e2, f);
}

void main() {
  int e = FElement;
  vec3 vec = vec3(0.0);
  if (solDeg == 1) {
    float w[3] = float[3](FBarycentric.x, FBarycentric.y, 1.0 - FBarycentric.x - FBarycentric.y);
    for (int k = 0; k < 3; k++)
      for (int c = 0; c < dim && c < 3; c++)
        vec[c] += w[k] * texelFetch(tex, 3 * dim * e + dim * k + c).r;
  } else if (solDeg == 0) {
    for (int c = 0; c < dim && c < 3; c++) vec[c] = texelFetch(tex, dim * e + c).r;
  } else {
    FragColor = vec4(0.0, 0.0, 0.0, 1.0);
    return;
  }
  float s = length(vec);
  int i = 1;
  if (s <= Palette[0]) {
    i = 1;
    s = Palette[0];
  } else if (s >= Palette[4]) {
    i = 4;
    s = Palette[4];
  } else {
    for (int k = 1; k <= 4; k++)
      if (s >= Palette[k - 1]) i = k;
  }
  float kc = (s - Palette[i - 1]) / (Palette[i] - Palette[i - 1]);
  FragColor = vec4(colormap_rgb(float(i - 1) + kc, 0.0, 4.0), 1.0);
}
