// Text glyphs: coverage in the red channel of the glyph bitmap.
uniform sampler2D text;
uniform vec3 writecolor;
uniform bool sampletext;
in vec2 tex_coor;
layout(location = 0) out vec4 FragColor;
void main() {
  float r = texture(text, tex_coor).r;
  if (sampletext) {
    // Hard-edged glyphs, drawn without blending.
    if (r < 0.3) discard;
    FragColor = vec4(writecolor, 1.0);
  } else {
    FragColor = vec4(writecolor, r);
  }
}
