// On-screen text of a scene window: glyph textures rasterised once with FreeType from the two
// embedded Montserrat faces, drawn one textured quad per character by the text program
// ("TextSha": font.vs, font.fs). Positions are window pixels in the frame of the caller's
// "ortho" uniform: origin at the top left, y downwards, logical pixels.
//
// The renderers bind no program and set no uniform: the caller makes the context current,
// uses the text program and sets "ortho", "fronttext", "sampletext", "text" (2) and
// "writecolor". They leave texture unit 2 active, no vertex array bound, texture 0 bound on
// GL_TEXTURE_2D and GL_ARRAY_BUFFER unbound.
#pragma once

#include <QMatrix4x4>
#include <cstdint>
#include <map>
#include <string>

class QOpenGLFunctions_4_0_Core;
struct FT_LibraryRec_;
struct FT_FaceRec_;

// The face of a text.
enum Font { Regular = 0, Semibold = 1 };

// One rasterised glyph; all fields 0 for a character without a glyph (nothing drawn, no pen
// advance).
struct Character {
  uint32_t textureID = 0;
  uint32_t sizeX = 0;  // bitmap width, pixels
  uint32_t sizeY = 0;  // bitmap rows, pixels
  int32_t bearingX = 0;  // pen position to the bitmap's left edge
  int32_t bearingY = 0;  // baseline to the bitmap's top edge
  int64_t advance = 0;  // pen advance in 1/64 pixel
};

// The text state of one window: the glyphs of characters 0 to 127 of both faces, and the
// vertex array and buffer of the glyph quad. Owns its GL objects: release them with
// releaseFontHandler (in the context they were made in) before deleting it.
struct fontHandler {
  FT_LibraryRec_* library = nullptr;  // only while initFreeType runs
  FT_FaceRec_* regularFace = nullptr;
  FT_FaceRec_* semiboldFace = nullptr;
  unsigned VAO = 0;
  unsigned VBO = 0;
  std::map<char, Character> regularCharacters;
  std::map<char, Character> semiboldCharacters;
};

// Fills a fresh handler: glyphs of both faces at `pixelHeight`, then the glyph quad. Failures
// are printed ("Could not init FreeType library", "Could not open font %s" on standard error,
// "ERROR::FREETYTPE: ..." on standard output); the handler then draws nothing.
void initFreeType(QOpenGLFunctions_4_0_Core* gl, fontHandler* handler, int pixelHeight);
// One glyph of `face` as a GL_RED texture (left bound on the active unit).
Character charToTexture(QOpenGLFunctions_4_0_Core* gl, FT_FaceRec_* face, unsigned char c);
// Deletes the glyph textures, the vertex array and the buffer of a handler and empties it;
// nothing for a null handler. The handler's context must be current.
void releaseFontHandler(QOpenGLFunctions_4_0_Core* gl, fontHandler* handler);

// Width and height of a text as renderText measures it for its anchoring: the sum of the
// whole-pixel advances (a '-' measured as '_') and the tallest bitmap, times scale.
void measureText(const fontHandler* handler, const std::string& text, Font font, float scale,
                 float* width, float* height);
// How far the glyphs of a text reach above the pen's line as renderText draws them at anchor
// y 1 (the top of the highest glyph quad, the raised '+', '-' and '=' included), times scale.
float textRise(const fontHandler* handler, const std::string& text, Font font, float scale);
// Draws `text` with its anchor point at (x, y, z): anchor x 1 puts the left end at x, 0.5
// centres the text, 0 puts its right end there (values outside [0, 1] count as 1); anchor y 1
// leaves the baseline at y, smaller values raise the text by (1 - anchorY) of its height.
void renderText(QOpenGLFunctions_4_0_Core* gl, fontHandler* handler, std::string text, Font font,
                float x, float y, float z, float scale, float anchorX, float anchorY);
void render2DWindowText(QOpenGLFunctions_4_0_Core* gl, fontHandler* handler, std::string text,
                        Font font, float x, float y, float scale, float anchorX, float anchorY);
// Texts at scene points: the point is projected with `matrix` and drawn 0.5 % of the window
// to the right of and above its projection, at its own depth (for "fronttext" false).
void render3DSpaceText(QMatrix4x4 matrix, float width, float height, QOpenGLFunctions_4_0_Core* gl,
                       fontHandler* handler, std::string text, Font font, float px, float py,
                       float pz, float scale, float anchorX, float anchorY);
void render3DSpaceSeveralText(QMatrix4x4 matrix, float width, float height,
                              QOpenGLFunctions_4_0_Core* gl, fontHandler* handler, Font font,
                              int n, char (*texts)[512], float* xs, float* ys, float* zs);
// Window position (x, y, depth) at which the 3-D renderers place a text of point p.
QVector3D projectTextPoint(const QMatrix4x4& matrix, float width, float height, float px,
                           float py, float pz);
