/*
 * Loads both embedded font files through FreeType, checks their family and style names, and
 * compares how much ink each puts on the same letter. The resources must be registered first, or
 * the paths starting with ":/" cannot be opened.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "render/render.h"

namespace {

struct Face {
  const char* path;
  const char* style;
};

// Total coverage of the glyph of 'A' at 48 pixels: the ink a face puts on the screen.
long inkOfA(FT_Face face) {
  // -1 marks a failure; the checks at the end of the test reject it, as they need positive ink.
  if (FT_Set_Pixel_Sizes(face, 0, 48) != 0) return -1;
  if (FT_Load_Char(face, 'A', FT_LOAD_RENDER) != 0) return -1;
  const FT_Bitmap& bm = face->glyph->bitmap;
  long ink = 0;
  // Rows are stepped by pitch, since a stored row may be longer than the glyph is wide.
  for (unsigned r = 0; r < bm.rows; r++)
    for (unsigned c = 0; c < bm.width; c++) ink += bm.buffer[r * bm.pitch + c];
  return ink;
}

TEST(EmbeddedFonts, BothMontserratFacesLoadWithFreeTypeAndDrawAnA) {
  zubInitRenderResources();
  const Face faces[] = {{":/fonts/montserrat-regular.ttf", "Regular"},
                        {":/fonts/montserrat-semibold.ttf", "SemiBold"}};
  FT_Library ft = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&ft), 0);
  long ink[2] = {0, 0};
  for (int i = 0; i < 2; i++) {
    QFile file(faces[i].path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << faces[i].path;
    // FreeType reads from this memory without copying it, so the bytes must outlive the face.
    const QByteArray data = file.readAll();
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Memory_Face(ft, reinterpret_cast<const FT_Byte*>(data.constData()),
                                 data.size(), 0, &face),
              0)
        << faces[i].path;
    EXPECT_EQ(std::string(face->family_name), "Montserrat") << faces[i].path;
    EXPECT_EQ(std::string(face->style_name), faces[i].style) << faces[i].path;
    EXPECT_NE(FT_Get_Char_Index(face, 'A'), 0u) << faces[i].path;
    ink[i] = inkOfA(face);
    // Reads the bitmap that inkOfA left in the glyph slot, so it has to follow that call.
    EXPECT_GT(face->glyph->bitmap.width, 0u) << faces[i].path;
    EXPECT_GT(face->glyph->bitmap.rows, 0u) << faces[i].path;
    FT_Done_Face(face);
  }
  FT_Done_FreeType(ft);
  // The heavier face puts more ink on the same letter: the two files are not swapped.
  EXPECT_GT(ink[0], 0);
  EXPECT_GT(ink[1], ink[0]);
}

}  // namespace
