// Ridges and normals in one uniform colour.
uniform vec3 rgb;
layout(location = 0) out vec4 FragColor;
void main() { FragColor = vec4(rgb, 1.0); }
