// Axis triad in white on dark backgrounds, black otherwise.
uniform bool toBlack;
layout(location = 0) out vec4 FragColor;
void main() { FragColor = toBlack ? vec4(1.0, 1.0, 1.0, 1.0) : vec4(0.0, 0.0, 0.0, 1.0); }
