// Vector arrows: their own colour, or black/white like the axis triad.
uniform bool colorArrow;
uniform bool toBlack;
in vec3 Color;
layout(location = 0) out vec4 FragColor;
void main() {
  if (colorArrow)
    FragColor = vec4(Color, 1.0);
  else
    FragColor = toBlack ? vec4(1.0, 1.0, 1.0, 1.0) : vec4(0.0, 0.0, 0.0, 1.0);
}
