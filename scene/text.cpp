// Glyph textures from the embedded faces and the text renderers of the scene window.
#include "scene/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <QFile>
#include <QByteArray>
#include <QOpenGLFunctions_4_0_Core>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Shared result for characters outside the table: texture 0 makes drawGlyph skip the draw call,
// and advance 0 leaves the pen where it is.
const Character kEmpty{};

// The reference points into the handler's map or at kEmpty, so a lookup inserts nothing. The
// tables hold the keys 0 to 127 only; a byte of a multi-byte UTF-8 character finds no entry and
// draws nothing.
const Character& glyph(const fontHandler* h, Font font, char c) {
  const std::map<char, Character>& table =
      font == Semibold ? h->semiboldCharacters : h->regularCharacters;
  auto it = table.find(c);
  return it == table.end() ? kEmpty : it->second;
}

// Whole pixels of a 26.6 advance: an arithmetic shift, as the pen moves.
float advancePixels(const Character& ch, float scale) { return (float)(ch.advance >> 6) * scale; }

// Vertical placement of glyphs that sit off the baseline ('Q' only where asked).
float adjustY(char c, float ypos, float h, bool withQ) {
  // y grows downwards, so adding to ypos lowers a glyph and subtracting raises it. h is the scaled
  // bitmap height of this glyph, not of the line: a '-' 2 pixels high rises by 8.
  if (c == 'q' || c == 'y' || c == 'p' || c == 'g') ypos += (float)(0.5 * h);
  if (c == '(' || c == ')' || c == '/') ypos += (float)(0.2 * h);
  if (c == '+') ypos -= 0.5f * h;
  if (c == '=') ypos -= h;
  if (withQ && c == 'Q') ypos += (float)(0.4 * h);
  if (c == '-') ypos -= 4.f * h;
  return ypos;
}

// Draws one glyph with its pen at (x, y, z) and returns the advanced pen x.
float drawGlyph(QOpenGLFunctions_4_0_Core* gl, const fontHandler* h, Font font, char c, float x,
                float y, float z, float scale, bool withQ) {
  const Character& ch = glyph(h, font, c);
  const float xpos = x + (float)ch.bearingX * scale;
  // sizeY is unsigned, so the 64-bit cast lets the difference go negative for a glyph that lies
  // wholly above the baseline. A 'p' of 12 rows with bearing 9 at scale 1 gets y - 3 here, and
  // adjustY then adds 6, which puts its lower edge 3 pixels below the baseline.
  float ypos = y - (float)((int64_t)ch.sizeY - ch.bearingY) * scale;
  const float w = (float)ch.sizeX * scale;
  const float hh = (float)ch.sizeY * scale;
  ypos = adjustY(c, ypos, hh, withQ);
  // Two triangles, each vertex being x, y, z, u, v. The upper screen edge, ypos - hh, takes v = 0,
  // the first bitmap row uploaded, so the glyph stands upright.
  const float v[6][5] = {{xpos, ypos - hh, z, 0, 0},     {xpos, ypos, z, 0, 1},
                         {xpos + w, ypos, z, 1, 1},      {xpos, ypos - hh, z, 0, 0},
                         {xpos + w, ypos, z, 1, 1},      {xpos + w, ypos - hh, z, 1, 0}};
  if (ch.textureID) {
    gl->glBindTexture(GL_TEXTURE_2D, ch.textureID);
    // One six-vertex buffer serves every glyph: it is refilled just before each draw call, which
    // reads it through the vertex array the caller has bound.
    gl->glBindBuffer(GL_ARRAY_BUFFER, h->VBO);
    gl->glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof v, v);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl->glDrawArrays(GL_TRIANGLES, 0, 6);
  }
  return x + advancePixels(ch, scale);
}

// initFreeType creates the vertex array only after both faces have been rasterised, so a non-zero
// VAO also tells that the set-up got that far.
bool ready(QOpenGLFunctions_4_0_Core* gl, const fontHandler* h) { return gl && h && h->VAO; }

void endText(QOpenGLFunctions_4_0_Core* gl) {
  gl->glBindVertexArray(0);
  gl->glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace

// The face needs its pixel size set beforehand. FreeType renders into the face's single glyph
// slot, which the next load overwrites, so pixels and metrics are taken out before returning. A
// space has an empty bitmap but keeps its advance.
Character charToTexture(QOpenGLFunctions_4_0_Core* gl, FT_FaceRec_* face, unsigned char c) {
  if (FT_Load_Char(face, c, FT_LOAD_RENDER)) {
    std::printf("ERROR::FREETYTPE: Failed to load Glyph\n");
    return Character{};
  }
  const FT_Bitmap& bm = face->glyph->bitmap;
  GLuint tex = 0;
  gl->glGenTextures(1, &tex);
  gl->glBindTexture(GL_TEXTURE_2D, tex);
  gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RED, (GLsizei)bm.width, (GLsizei)bm.rows, 0, GL_RED,
                   GL_UNSIGNED_BYTE, bm.buffer);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  Character ch;
  ch.textureID = tex;
  ch.sizeX = bm.width;
  ch.sizeY = bm.rows;
  ch.bearingX = face->glyph->bitmap_left;
  ch.bearingY = face->glyph->bitmap_top;
  ch.advance = (int64_t)face->glyph->advance.x;
  return ch;
}

void initFreeType(QOpenGLFunctions_4_0_Core* gl, fontHandler* h, int pixelHeight) {
  if (!gl || !h) return;
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib)) {
    std::fprintf(stderr, "Could not init FreeType library\n");
    return;
  }
  h->library = lib;
  // The faces are read from the resources in memory, where FreeType reads them for the time of
  // the set-up: no copy on disk, which a file-size cap or an unwritable temporary folder would
  // refuse (and the text with it) and a signal during the set-up would leave behind.
  const char* const paths[2] = {":/fonts/montserrat-regular.ttf", ":/fonts/montserrat-semibold.ttf"};
  // FT_New_Memory_Face does not copy the data, so these arrays must outlive both faces; done()
  // closes the faces on each path before the arrays go out of scope. A resource that cannot be
  // opened leaves its array empty, and the failure shows when the face is opened.
  QByteArray bytes[2];
  for (int k = 0; k < 2; k++) {
    QFile file(QString::fromLatin1(paths[k]));
    if (file.open(QIODevice::ReadOnly)) bytes[k] = file.readAll();
  }
  // The faces are closed before the library, because FT_Done_FreeType destroys the faces it still
  // owns and their pointers would then dangle.
  auto done = [h]() {
    if (h->regularFace) FT_Done_Face(h->regularFace);
    if (h->semiboldFace) FT_Done_Face(h->semiboldFace);
    FT_Done_FreeType(h->library);
    h->regularFace = h->semiboldFace = nullptr;
    h->library = nullptr;
  };
  auto open = [&](int k, FT_Face* face) {
    return FT_New_Memory_Face(lib, (const FT_Byte*)bytes[k].constData(), (FT_Long)bytes[k].size(), 0, face) == 0;
  };
  FT_Face face = nullptr;
  if (!open(0, &face)) {
    std::fprintf(stderr, "Could not open font %s\n", paths[0]);
    done();
    return;
  }
  h->regularFace = face;
  face = nullptr;
  if (!open(1, &face)) {
    std::fprintf(stderr, "Could not open font %s\n", paths[1]);
    done();
    return;
  }
  h->semiboldFace = face;
  // Glyph rows are packed without padding. With the GL default alignment of 4, a bitmap 5 bytes
  // wide would be read at 8 bytes a row and come out sheared. The setting stays in the context
  // afterwards.
  gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (FT_Set_Pixel_Sizes(h->regularFace, 0, (FT_UInt)pixelHeight) ||
      FT_Set_Pixel_Sizes(h->semiboldFace, 0, (FT_UInt)pixelHeight)) {
    std::printf("ERROR::FREETYTPE: FT_Set_Pixel_Sizes\n");
    done();
    return;
  }
  for (int c = 0; c < 128; c++) {
    h->regularCharacters.emplace((char)c, charToTexture(gl, h->regularFace, (unsigned char)c));
    h->semiboldCharacters.emplace((char)c, charToTexture(gl, h->semiboldFace, (unsigned char)c));
  }
  // Pixels now live in textures and metrics in the tables, so drawing and measuring need neither
  // the faces nor the library.
  done();
  gl->glGenVertexArrays(1, &h->VAO);
  gl->glGenBuffers(1, &h->VBO);
  gl->glBindVertexArray(h->VAO);
  gl->glBindBuffer(GL_ARRAY_BUFFER, h->VBO);
  gl->glBufferData(GL_ARRAY_BUFFER, 6 * 5 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
  gl->glEnableVertexAttribArray(0);
  gl->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
  gl->glEnableVertexAttribArray(1);
  // Stride 20 bytes: the position fills bytes 0 to 11 and the texture coordinates start at byte
  // 12. This must match the rows of the array in drawGlyph.
  gl->glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float),
                            (const void*)(3 * sizeof(float)));
  gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
  gl->glBindVertexArray(0);
}

// With a null gl the GL objects are not deleted, but the tables and names are still cleared. A
// second call therefore finds nothing left to delete.
void releaseFontHandler(QOpenGLFunctions_4_0_Core* gl, fontHandler* h) {
  if (!h) return;
  if (gl) {
    for (auto* table : {&h->regularCharacters, &h->semiboldCharacters})
      for (auto& entry : *table)
        if (entry.second.textureID) gl->glDeleteTextures(1, &entry.second.textureID);
    if (h->VBO) gl->glDeleteBuffers(1, &h->VBO);
    if (h->VAO) gl->glDeleteVertexArrays(1, &h->VAO);
  }
  h->regularCharacters.clear();
  h->semiboldCharacters.clear();
  h->VAO = h->VBO = 0;
}

void measureText(const fontHandler* h, const std::string& text, Font font, float scale,
                 float* width, float* height) {
  float w = 0, hh = 0;
  for (char c : text) {
    const Character& ch = glyph(h, font, c == '-' ? '_' : c);
    // The width adds up pen advances, not bitmap extents: three advances of 10 pixels at scale 0.5
    // give 15. An empty text measures 0 by 0.
    w += advancePixels(ch, scale);
    hh = std::max(hh, (float)ch.sizeY * scale);
  }
  *width = w;
  *height = hh;
}

float textRise(const fontHandler* h, const std::string& text, Font font, float scale) {
  // The top of each glyph's quad as drawGlyph places it, with the pen's line at 0.
  float rise = 0;
  for (char c : text) {
    const Character& ch = glyph(h, font, c);
    const float hh = (float)ch.sizeY * scale;
    // bottom is the quad's lower edge relative to the pen line, positive when below it. The 'p' of
    // 12 rows with bearing 9 gives bottom 3 and reaches 9 above the line.
    const float bottom = adjustY(c, -(float)((int64_t)ch.sizeY - ch.bearingY) * scale, hh, true);
    rise = std::max(rise, hh - bottom);
  }
  return rise;
}

void renderText(QOpenGLFunctions_4_0_Core* gl, fontHandler* h, std::string text, Font font,
                float x, float y, float z, float scale, float anchorX, float anchorY) {
  if (!gl || !h) return;
  gl->glActiveTexture(GL_TEXTURE2);
  gl->glBindVertexArray(h->VAO);
  if (anchorX < 0 || anchorX > 1) anchorX = 1;
  float w, hh;
  measureText(h, text, font, scale, &w, &hh);
  // The anchor is turned into a pen start: a text 80 wide at x 200 with anchorX 0.25 moves 60 to
  // the left and starts at 140.
  x -= (float)(1.0 - anchorX) * w;
  y -= (float)(1.0 - anchorY) * hh;
  if (ready(gl, h))
    for (char c : text) x = drawGlyph(gl, h, font, c, x, y, z, scale, true);
  endText(gl);
}

void render2DWindowText(QOpenGLFunctions_4_0_Core* gl, fontHandler* h, std::string text,
                        Font font, float x, float y, float scale, float anchorX, float anchorY) {
  renderText(gl, h, std::move(text), font, x, y, 0.f, scale, anchorX, anchorY);
}

QVector3D projectTextPoint(const QMatrix4x4& matrix, float width, float height, float px,
                           float py, float pz) {
  QVector4D p = matrix * QVector4D(px, py, pz, 1.f);
  p /= p.w();
  // Using 1.01 where a plain viewport mapping has 1 gives the half-percent offset: the centre of
  // an 800 by 600 window maps to X 404 and Y 297.
  const double X = ((double)p.x() + 1.01) / 2 * width;
  const double Y = height - ((double)p.y() + 1.01) / 2 * height;
  // An orthographic matrix with near -1 and far 1 negates z again, which gives back the projected
  // depth.
  return QVector3D((float)X, (float)Y, -p.z());
}

void render3DSpaceText(QMatrix4x4 matrix, float width, float height, QOpenGLFunctions_4_0_Core* gl,
                       fontHandler* h, std::string text, Font font, float px, float py, float pz,
                       float scale, float anchorX, float anchorY) {
  const QVector3D w = projectTextPoint(matrix, width, height, px, py, pz);
  renderText(gl, h, std::move(text), font, w.x(), w.y(), w.z(), scale, anchorX, anchorY);
}

void render3DSpaceSeveralText(QMatrix4x4 matrix, float width, float height,
                              QOpenGLFunctions_4_0_Core* gl, fontHandler* h, Font font, int n,
                              char (*texts)[512], float* xs, float* ys, float* zs) {
  if (!gl || !h) return;
  gl->glActiveTexture(GL_TEXTURE2);
  gl->glBindVertexArray(h->VAO);
  if (ready(gl, h)) {
    for (int j = 0; j < n; j++) {
      const QVector3D w = projectTextPoint(matrix, width, height, xs[j], ys[j], zs[j]);
      float x = w.x();
      // A slot may be filled to all 512 characters without a terminator, so the bound is tested
      // before the character is read. Unlike renderText, this path applies no anchor, uses scale 1
      // and does not lower 'Q'.
      for (const char* c = texts[j]; c < texts[j] + 512 && *c; c++)
        x = drawGlyph(gl, h, font, *c, x, w.y(), w.z(), 1.f, false);
    }
  }
  endText(gl);
}
