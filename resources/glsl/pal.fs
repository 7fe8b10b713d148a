// The palette bar: the colormap along x, a black frame and tick marks at the palette levels.
struct LineInfo {
  float Width;
  vec4 Color;
};
uniform LineInfo Line;
uniform samplerBuffer colmap;
uniform int colmapsiz;
in vec2 FBarycentric;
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
  float x = FBarycentric.x, y = FBarycentric.y;
  vec4 color = vec4(colormap_rgb(x, 0.0, 1.0), 1.0);
  int q = 0;
  if (x >= 0.25) q = 1;
  if (x >= 0.5) q = 2;
  vec4 delta = fwidth(vec4(x, y, 1.0 - x, 1.0 - y));
  float d = min(min(x / delta.x, y / delta.y), min((1.0 - x) / delta.z, (1.0 - y) / delta.w));
  float qx = float(q) / 4.0, qn = float(q + 1) / 4.0;
  if (y > 0.5 && (abs(qx - x) < 0.5 * Line.Width * delta.x || abs(x - qn) < 0.5 * Line.Width * delta.x)) {
    FragColor = vec4(0.0, 0.0, 0.0, 1.0);
    return;
  }
  FragColor = d < Line.Width ? vec4(0.0, 0.0, 0.0, 1.0) : color;
}
