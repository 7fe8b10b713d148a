// The parameter file read from text: what each keyword sets, what is printed while reading and
// after, and how malformed files end or go on. Expected values are worked out by hand from the
// file texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "viewer/viewer_tools.h"

namespace {

// What one reading leaves behind. The notes stay apart from the console so that a test can tell a
// value refused by the range check from a message printed while parsing or applying.
struct Applied {
  ZubParameterSettings s;
  std::string console;
  std::vector<std::string> notes;  // the values the view cannot draw
};

// As the viewer reads a file: parsed, checked against what can be drawn, applied.
Applied readText(const std::string& text, ZubParameterSettings s = {}) {
  // The settings are passed by value and handed on to the later steps, so the caller's copy is
  // untouched; a test that reads two files in a row has to feed the first result back in.
  ZubParameterFile f = zubParseParameterFile(text, s);
  Applied a;
  a.console = f.console;
  // The check runs between parsing and applying and works on the same f: a plane it leaves out is
  // then neither stored nor counted in the plane list that applying prints.
  a.notes = zubParameterIntoRange(f, s);
  a.console += zubApplyParameterFile(f, s);
  a.s = s;
  return a;
}

// One row of the keyword table. The name becomes part of a GoogleTest name, so it must be unique
// and made of letters and digits. The check may be null when the printed text already proves the
// result.
struct Case {
  const char* name;
  const char* text;
  const char* console;
  std::function<void(const ZubParameterSettings&)> check;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing row would be shown as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

using P = std::array<double, 4>;

// Each row is read into default settings, so an expected value that the text does not give is the
// default. A normal plane is written as a point and a normal: "1 0 0 2 0 0 4" is one plane through
// (0, 0, 2) with normal (0, 0, 4), hence the offset -(4 x 2) = -8.
const Case kCases[] = {
    {"EquationPlane", "CutPlaneEquation 1 1 0 0 -0.5\n",
     "   1 user cut planes:\n   1x - 0.5 = 0\n",
     [](const ZubParameterSettings& s) {
       // The size is asserted before indexing: on an empty list the assertion leaves the lambda,
       // where [0] would be undefined behaviour.
       ASSERT_EQ(s.cutPlanes.size(), 1u);
       EXPECT_EQ(s.cutPlanes[0], (P{1, 0, 0, -0.5}));
     }},
    {"NormalPlaneGivesItsOffset", "cutplanenormal 1 0 0 2 0 0 4\n",
     "   1 user cut planes:\n   4z - 8 = 0\n",
     [](const ZubParameterSettings& s) { EXPECT_EQ(s.cutPlanes.at(0), (P{0, 0, 4, -8})); }},
    {"PlaneTermsAndSigns", "cutplaneequation 2 1 1 1 -2 0 -1 0 2\n",
     "   2 user cut planes:\n   1x + 1y+1z - 2 = 0\n    - 1y + 2 = 0\n", nullptr},
    {"NormalPlanesComeFirstAndEquationKeepsItsLast",
     "CUTPLANEEQUATION 1 1 0 0 1\ncutplanenormal 1 0 0 0 0 1 0\ncutplaneequation 1 0 0 1 3\n",
     "   2 user cut planes:\n   1y = 0\n   1z + 3 = 0\n",
     [](const ZubParameterSettings& s) {
       // Three planes are written and two remain. The second equation line replaces the first, so
       // x + 1 = 0 is gone, and the normal plane is put ahead of the equation plane whatever their
       // order in the text.
       ASSERT_EQ(s.cutPlanes.size(), 2u);
       EXPECT_EQ(s.cutPlanes[0], (P{0, 1, 0, 0}));
       EXPECT_EQ(s.cutPlanes[1], (P{0, 0, 1, 3}));
     }},
    {"CappingPlanes", "capplaneequation 1 0 2 0 1\n", "   1 user capping planes:\n   2y + 1 = 0\n",
     [](const ZubParameterSettings& s) {
       // Capping planes use the same notation as cut planes but fill a list of their own; the
       // empty cut list shows that the two do not mix.
       EXPECT_TRUE(s.cutPlanes.empty());
       EXPECT_EQ(s.capPlanes.at(0), (P{0, 2, 0, 1}));
     }},
    {"SingleValuesAreFloats", "palette 0.1 0.2 0.3 0.4 0.5 isolines 2 0.1 0.7 isosurfaces 1 0.1 \n",
     "",
     [](const ZubParameterSettings& s) {
       // The flag goes to 1 only when all five levels are read; a palette cut short leaves it at
       // 0.
       EXPECT_EQ(s.palFlag, 1);
       EXPECT_EQ(s.pal[0], 0.1f);
       EXPECT_EQ(s.pal[4], 0.5f);
       ASSERT_EQ(s.isolines.size(), 2u);
       EXPECT_EQ(s.isolines[1], 0.7f);
       // Compared with the double 0.1, unlike the isolines above: 0.1f widened to double is about
       // 0.1000000015 and would fail, so isosurface values must not pass through single precision.
       EXPECT_EQ(s.isosurfaces.at(0), 0.1);
     }},
    {"SubIsolineBounds",
     "numberofjacobiansubisolines 12 numberofsubisolines 40 \n", "",
     [](const ZubParameterSettings& s) {
       // Only the Jacobian count is capped: 12 becomes 9, while the plain count keeps its 40. The
       // cap works upwards only, as the next row keeps -3.
       EXPECT_EQ(s.nbrJacSubIsolines, 9);
       EXPECT_EQ(s.nbrSubIsolines, 40);
     }},
    {"NegativeJacobianSubIsolinesKept", "numberofjacobiansubisolines -3 \n", "",
     [](const ZubParameterSettings& s) { EXPECT_EQ(s.nbrJacSubIsolines, -3); }},
    {"DisplayFieldAtLeastOne", "displayfield -2 \n", "   Display Solution Field 1 \n",
     [](const ZubParameterSettings& s) {
       // One keyword sets the field of both vertices and elements, and a number below 1 is raised
       // to 1, so -2 selects the first field.
       EXPECT_EQ(s.ithSolVer, 1);
       EXPECT_EQ(s.ithSolElt, 1);
     }},
    {"DisplayFieldSetsBoth", "displayfield 3 \n", "   Display Solution Field 3 \n",
     [](const ZubParameterSettings& s) { EXPECT_EQ(s.ithSolElt, 3); }},
    {"WarpScaleLostToNextKeyword", "warpvec 2 colormap jet\n",
     "  ## ERROR: Zubel: warpvec: ERROR WHILE READING DOUBLE VALUE(colormap)\n"
     "   Ask Warp solution field 2 with scaling 1.000000\n",
     [](const ZubParameterSettings& s) {
       // The scale is optional in effect: the field number is taken although the token after it is
       // no number.
       EXPECT_EQ(s.warpithSol, 2);
       EXPECT_EQ(s.warpScale, 1.0);
       // The failed read used up the word "colormap", so "jet" is left as a word of no meaning and
       // the map stays 0; had the keyword been seen, it would be 7.
       EXPECT_EQ(s.colormap, 0);
     }},
    {"WarpWithScale", "warpvec 0 2.5 \n", "   Ask Warp solution field 1 with scaling 2.500000\n",
     [](const ZubParameterSettings& s) {
       // Field 0 is raised to 1, the same lower bound as for displayfield.
       EXPECT_EQ(s.warpithSol, 1);
       EXPECT_EQ(s.warpScale, 2.5);
     }},
    {"CheckSurfOutOfRange", "checksurf 2 \n",
     "% Warning 2 is an invalid value for keyword checksurf, should be equal to 0 or 1\n",
     [](const ZubParameterSettings& s) { EXPECT_EQ(s.checkSurfOn, 0); }},
    {"SwitchesRead", "checksurf 1 scrolling 0 \n", "",
     [](const ZubParameterSettings& s) {
       EXPECT_EQ(s.checkSurfOn, 1);
       EXPECT_FALSE(s.scrollOn);
     }},
    {"RefColorsOutOfRangeStay214", "refcolor 2 255 0 0 300 0 0\n",
     "% Warning 300 is an invalid value for keyword refcolor, should be between 0 and 255 or 1\n"
     "   2 colors (references) defined\n",
     [](const ZubParameterSettings& s) {
       // The list is flat, three integers for each reference. The refused 300 leaves 214 in its
       // place, and the two components after it are still read, so the row keeps its length of 6.
       EXPECT_EQ(s.refColors, (std::vector<int>{255, 0, 0, 214, 0, 0}));
     }},
    {"ColormapInCapitals", "colormap Viridis\n", "   Viridis colormap used\n",
     [](const ZubParameterSettings& s) { EXPECT_EQ(s.colormap, 6); }},
    {"UnknownColormap", "colormap foo\n", "   unknown colormap ! foo\n",
     [](const ZubParameterSettings& s) { EXPECT_EQ(s.colormap, 0); }},
    {"CommentHidesOnlyItsToken", "# palette 0 1 2 3 4\n# comment text\n", "",
     [](const ZubParameterSettings& s) {
       // The # is skipped as a token by itself and the rest of its line is read as usual, so this
       // palette takes effect. The words "comment" and "text" are passed over without a message.
       EXPECT_EQ(s.palFlag, 1);
       EXPECT_EQ(s.pal[3], 3.f);
     }},
    {"BadCountEndsReadingButPlanesStay",
     "cutplaneequation 1 1 0 0 0 isolines abc colormap jet\n",
     "  ## ERROR: Zubel: isolines: ERROR WHILE READING INTEGER VALUE(abc)\n"
     "   1 user cut planes:\n   1x = 0\n",
     [](const ZubParameterSettings& s) {
       // An unreadable count ends the reading, since the number of values to skip is unknown:
       // "colormap jet" is not reached. An unreadable real, as in the palette and warpvec rows,
       // lets reading go on. The plane read before the error is still applied.
       EXPECT_EQ(s.colormap, 0);
       EXPECT_TRUE(s.isolines.empty());
     }},
    {"PaletteWithoutValues", "palette\n",
     "  ## ERROR: Zubel: palette: MISSING DOUBLE VALUE \n"
     "Warning: missing value for keyword palette in default.zubel \n",
     [](const ZubParameterSettings& s) { EXPECT_EQ(s.palFlag, 0); }},
    {"PartialPaletteKeepsLevelsReadAndFlagOff", "palette 1 2 x 4 5 colormap jet\n",
     "  ## ERROR: Zubel: palette: ERROR WHILE READING DOUBLE VALUE(x)\n"
     "Warning: missing value for keyword palette in default.zubel \n"
     "   Jet colormap used\n",
     [](const ZubParameterSettings& s) {
       // The levels before the bad token are stored, but the flag stays 0. The leftover 4 and 5
       // are skipped as unknown words and the colormap after them is read.
       EXPECT_EQ(s.palFlag, 0);
       EXPECT_EQ(s.pal[1], 2.f);
       EXPECT_EQ(s.colormap, 7);
     }},
    {"KeywordAtVeryEndIsNotRead", "colormap jet checksurf 1 displayfield", "   Jet colormap used\n",
     [](const ZubParameterSettings& s) { EXPECT_EQ(s.checkSurfOn, 1); }},
    {"BoundingBoxWholeSetsFlag", "boundingbox 0 1 0 2 0 3 \n", "",
     [](const ZubParameterSettings& s) {
       // The six values are minimum and maximum for x, y and z in turn, so index 3 is the upper y.
       EXPECT_TRUE(s.bboxFromFile);
       EXPECT_EQ(s.bbox[3], 2.0);
     }},
    {"BoundingBoxPartialLeavesFlag", "boundingbox 0 1 y \n",
     "  ## ERROR: Zubel: boundingbox: ERROR WHILE READING DOUBLE VALUE(y)\n"
     "Warning: missing value for keyword boundingbox in default.zubel \n",
     [](const ZubParameterSettings& s) {
       // The flag tells a whole box from a partial one: the 0 and 1 read before "y" are stored all
       // the same.
       EXPECT_FALSE(s.bboxFromFile);
       EXPECT_EQ(s.bbox[1], 1.0);
     }},
    {"CoordPaletteMovesCorners", "coordpalette -1 1 -1 0.9 1 0.9 1 1\n",
     "  Modify the position of the palette \n",
     [](const ZubParameterSettings& s) {
       // The eight numbers are x and y of four corners: the second pair (-1, 0.9) goes to
       // crdPal[1]. The third component is not in the text and stays 0.
       EXPECT_EQ(s.crdPal[1][1], 0.9f);
       EXPECT_EQ(s.crdPal[3][0], 1.f);
       EXPECT_EQ(s.crdPal[3][2], 0.f);
     }},
    // Counts drive allocations: none beyond what the file can hold is trusted.
    {"NegativeCountRefused", "isosurfaces -4 colormap jet\n",
     "  ## ERROR: Zubel: isosurfaces: INVALID COUNT -4\n",
     [](const ZubParameterSettings& s) {
       // A refused count stops the reading as an unreadable one does, so the colormap is not set.
       // The bound above follows the values needed: two normal planes take 12 numbers, and the row
       // further down offers 6.
       EXPECT_TRUE(s.isosurfaces.empty());
       EXPECT_EQ(s.colormap, 0);
     }},
    {"HugeCountRefused", "refcolor 2000000000 1 2 3\n",
     "  ## ERROR: Zubel: refcolor: INVALID COUNT 2000000000\n",
     [](const ZubParameterSettings& s) { EXPECT_TRUE(s.refColors.empty()); }},
    {"CountBeyondTheFileRefused", "cutplanenormal 2 0 0 0 1 0 0\n",
     "  ## ERROR: Zubel: cutplanenormal: INVALID COUNT 2\n",
     [](const ZubParameterSettings& s) { EXPECT_TRUE(s.cutPlanes.empty()); }},
    {"IntegerOutOfRange", "numberofsubisolines 99999999999 \n",
     "  ## ERROR: Zubel: numberofsubisolines: ERROR WHILE READING INTEGER VALUE(99999999999)\n",
     [](const ZubParameterSettings& s) { EXPECT_EQ(s.nbrSubIsolines, 9); }},
    // Numbers are written in decimal: hexadecimal forms are words, a whole real an integer.
    {"HexadecimalWordsAreNoNumbers", "warpvec 2 0x1p1 numberofsubisolines 0x10 \n",
     "  ## ERROR: Zubel: warpvec: ERROR WHILE READING DOUBLE VALUE(0x1p1)\n"
     "   Ask Warp solution field 2 with scaling 1.000000\n"
     "  ## ERROR: Zubel: numberofsubisolines: ERROR WHILE READING INTEGER VALUE(0x10)\n",
     [](const ZubParameterSettings& s) {
       // C's own number parsing would take 0x1p1 as 2. Here the refused word is itself the one
       // used up, so the next keyword is still recognised.
       EXPECT_EQ(s.warpScale, 1.0);
       EXPECT_EQ(s.nbrSubIsolines, 9);
     }},
    {"WholeRealIsAnInteger", "numberofsubisolines 2e1 displayfield 3.0 \n", "   Display Solution Field 3 \n",
     [](const ZubParameterSettings& s) {
       // Exponent and decimal point are accepted in an integer when the value is whole: 2e1 is 20
       // and 3.0 is 3.
       EXPECT_EQ(s.nbrSubIsolines, 20);
       EXPECT_EQ(s.ithSolVer, 3);
     }},
};

class ParameterFile : public ::testing::TestWithParam<Case> {};

// The console text is compared whole, so a message too many fails a row just as a missing one
// does. None of these rows may produce a range note.
TEST_P(ParameterFile, SetsAndPrints) {
  const Case& c = GetParam();
  const Applied a = readText(c.text);
  EXPECT_EQ(a.console, c.console);
  // The streamed part is evaluated only when the expectation fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(a.notes.empty()) << a.notes.front();
  // Calling an empty std::function throws, hence the test for rows that give nullptr.
  if (c.check) c.check(a.s);
}

// The last argument names each test after its row instead of its index, so a single row can be
// picked with a filter and keeps its name when rows are added before it.
INSTANTIATE_TEST_SUITE_P(Keywords, ParameterFile, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return i.param.name; });

// Values the view cannot draw: not finite, or not finite once kept in single precision where
// the format keeps them so (1e39), a box side or middle beyond the float range, a plane without
// a normal or whose offset overflows. Each is named as the file gives it, on one line, and not
// applied; what the settings held stays. The settings start from a box and a warp scale of
// their own, so that "kept" shows.
TEST(ParameterFileRange, ValuesTheViewCannotDrawAreNamedAndNotApplied) {
  using Settings = ZubParameterSettings;
  const double box[6] = {-1, 1, -2, 2, -3, 3};
  // Both halves matter: the flag would reveal a box taken as coming from the file, the values a
  // box partly overwritten.
  auto boxKept = [&](const Settings& s) {
    EXPECT_FALSE(s.bboxFromFile);
    for (int i = 0; i < 6; i++) EXPECT_EQ(s.bbox[i], box[i]) << i;
  };
  // Adding the two palettes checks both arrays in one comparison; a stored nan or infinity would
  // fail it too, as neither the sum nor nan equals 0.
  auto noPalette = [](const Settings& s) {
    EXPECT_EQ(s.palFlag, 0);
    EXPECT_EQ(s.jacPalFlag, 0);
    for (int i = 0; i < 5; i++) EXPECT_EQ(s.pal[i] + s.jacPal[i], 0.f) << i;
  };
  auto noPlanes = [](const Settings& s) {
    EXPECT_TRUE(s.cutPlanes.empty());
    EXPECT_TRUE(s.capPlanes.empty());
  };
  const struct {
    const char* text;
    // In the order the check reports them, which need not be that of the text: the row with two
    // capping planes writes the equation first, yet the note on the normal plane comes first.
    std::vector<std::string> notes;
    std::function<void(const Settings&)> check;
    // Rows that print nothing leave this out and get the default.
    std::string console = "";  // printed while reading and applying
  } cases[] = {
      {"boundingbox nan 1 0 1 0 1\n",
       {"BoundingBox nan 1 0 1 0 1 cannot be drawn: the bounding box is kept"}, boxKept},
      {"BoundingBox 0 inf 0 1 0 1\n",
       {"BoundingBox 0 inf 0 1 0 1 cannot be drawn: the bounding box is kept"}, boxKept},
      {"boundingbox 0 1 0 1 -inf 1\n",
       {"BoundingBox 0 1 0 1 -inf 1 cannot be drawn: the bounding box is kept"}, boxKept},
      {"boundingbox -1e300 1e300 0 1 0 1\n",
       {"BoundingBox -1e+300 1e+300 0 1 0 1 cannot be drawn: the bounding box is kept"}, boxKept},
      {"boundingbox 0 1e39 0 1 0 1\n",
       {"BoundingBox 0 1e+39 0 1 0 1 cannot be drawn: the bounding box is kept"}, boxKept},
      // Both ends are floats; the side, 6e38, is not.
      {"boundingbox -3e38 3e38 0 1 0 1\n",
       {"BoundingBox -3e+38 3e+38 0 1 0 1 cannot be drawn: the bounding box is kept"}, boxKept},
      // The values read of a box cut short are stored when they can be drawn: not these.
      {"boundingbox 0 nan y\n", {"BoundingBox 0 nan cannot be drawn: the bounding box is kept"},
       boxKept,
       "  ## ERROR: Zubel: boundingbox: ERROR WHILE READING DOUBLE VALUE(y)\n"
       "Warning: missing value for keyword boundingbox in default.zubel \n"},
      // Each value a float, but 1 / 3e38 is no normal float: the view drew nothing. The view
      // draws boxes whose sides and values stay below 2^120 (1.329e36).
      {"boundingbox -3e38 0 -1e-300 1e-300 0 1e10\n",
       {"BoundingBox -3e+38 0 -1e-300 1e-300 0 1e+10 cannot be drawn: the bounding box is kept"}, boxKept},
      {"boundingbox 0 1 0 1 -1.33e36 0\n",
       {"BoundingBox 0 1 0 1 -1.33e+36 0 cannot be drawn: the bounding box is kept"}, boxKept},
      {"boundingbox -1.3e36 0 -1e-300 1e-300 0 1e10\n", {},
       [](const Settings& s) {
         // 1.3e36 lies just under the bound of 2^120 and is accepted, where 1.33e36 in the row
         // above is refused.
         EXPECT_TRUE(s.bboxFromFile);
         // The box is kept in doubles but each value is first rounded to single precision, so the
         // expected number needs the same rounding.
         EXPECT_EQ(s.bbox[0], (double)-1.3e36f);
         EXPECT_EQ(s.bbox[2], 0.0);  // -1e-300 in single precision
         // No cast needed: 1e10 is 9765625 x 1024, and 9765625 fits the 24 bits of a float, so
         // rounding does not change it.
         EXPECT_EQ(s.bbox[5], 1e10);
       }},
      {"palette 1 2 3 4 inf\n",
       {"Palette 1 2 3 4 inf has a level that is not a finite number: the levels are not used"},
       noPalette},
      {"palette nan 2 3 4 5\n",
       {"Palette nan 2 3 4 5 has a level that is not a finite number: the levels are not used"},
       noPalette},
      {"palette 1 2 3 4 1e39\n",
       {"Palette 1 2 3 4 1e+39 has a level that is not a finite number: the levels are not used"},
       noPalette},
      {"jacobianpalette 0 0.5 0.7 0.9 -inf palette 1 2 3 4 5\n",
       {"JacobianPalette 0 0.5 0.7 0.9 -inf has a level that is not a finite number: the levels "
        "are not used"},
       [](const Settings& s) {
         // A refusal touches only its own keyword: the ordinary palette in the same text is
         // applied.
         EXPECT_EQ(s.jacPalFlag, 0);
         EXPECT_EQ(s.palFlag, 1);
         EXPECT_EQ(s.pal[4], 5.f);
       }},
      {"palette -3.4e38 0 1 2 3.4e38\n", {},
       [](const Settings& s) {
         // 3.4e38 is just below the largest float, about 3.4028e38, so these levels are still
         // finite.
         EXPECT_EQ(s.palFlag, 1);
         EXPECT_EQ(s.pal[0], -3.4e38f);
       }},
      // The plane that can be drawn stays in its list.
      {"cutplaneequation 2 1 nan 0 0 0 1 0 -0.5\n",
       {"CutPlaneEquation 1 nan 0 0 is not a plane: the plane is left out"},
       [](const Settings& s) {
         // The refused plane leaves no gap: the second plane of the text moves to index 0, and the
         // printed count is 1.
         ASSERT_EQ(s.cutPlanes.size(), 1u);
         EXPECT_EQ(s.cutPlanes[0], (P{0, 1, 0, -0.5}));
       },
       "   1 user cut planes:\n   1y - 0.5 = 0\n"},
      {"cutplaneequation 1 0 0 0 1\n",
       {"CutPlaneEquation 0 0 0 1 is not a plane: the plane is left out"}, noPlanes},
      // A normal that single precision holds as zero.
      {"cutplaneequation 1 1e-46 0 0 1\n",
       {"CutPlaneEquation 1e-46 0 0 1 is not a plane: the plane is left out"}, noPlanes},
      {"cutplanenormal 1 0 0 0 0 0 inf\n",
       {"CutPlaneNormal 0 0 0 0 0 inf is not a plane: the plane is left out"}, noPlanes},
      // Every value a float, the offset -(3e38 * 3e38) not.
      {"cutplanenormal 1 3e38 0 0 3e38 0 0\n",
       {"CutPlaneNormal 3e+38 0 0 3e+38 0 0 is not a plane: the plane is left out"}, noPlanes},
      {"capplaneequation 1 0 0 1 nan capplanenormal 1 0 0 1e39 0 0 1\n",
       {"CapPlaneNormal 0 0 1e+39 0 0 1 is not a plane: the plane is left out",
        "CapPlaneEquation 0 0 1 nan is not a plane: the plane is left out"},
       noPlanes},
      {"coordpalette -1 1 nan 0.9 1 0.9 1 1\n",
       {"CoordPalette -1 1 nan 0.9 1 0.9 1 1 cannot be drawn: the palette bar stays where it is"},
       [](const Settings& s) {
         // A single nan among the eight numbers keeps all four corners, compared here with those
         // of untouched settings. The console line is printed even so.
         const Settings fresh;
         for (int i = 0; i < 4; i++)
           for (int k = 0; k < 3; k++) EXPECT_EQ(s.crdPal[i][k], fresh.crdPal[i][k]);
       },
       "  Modify the position of the palette \n"},
      {"warpvec 2 nan\n", {"WarpVec scale: nan is not a finite number: 0.5 is kept"},
       [](const Settings& s) {
         // Only the scale is refused; the field number beside it is applied. The console shows the
         // scale as read, the settings keep the 0.5 given by the loop below.
         EXPECT_EQ(s.warpithSol, 2);
         EXPECT_EQ(s.warpScale, 0.5);
       },
       "   Ask Warp solution field 2 with scaling nan\n"},
      {"warpvec 2 -1e400\n", {"WarpVec scale: -inf is not a finite number: 0.5 is kept"},
       [](const Settings& s) { EXPECT_EQ(s.warpScale, 0.5); },
       "   Ask Warp solution field 2 with scaling -inf\n"},
      // The scale is a double: the factor the panel takes (the warp judges it against the mesh),
      // written with the digits that read back.
      {"warpvec 2 1e300\n", {}, [](const Settings& s) { EXPECT_EQ(s.warpScale, 1e300); },
       "   Ask Warp solution field 2 with scaling 1e+300\n"},
      {"warpvec 2 1e-7\n", {}, [](const Settings& s) { EXPECT_EQ(s.warpScale, 1e-7); },
       "   Ask Warp solution field 2 with scaling 1e-07\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Fresh settings for each row, so that nothing applied by one can hide a failure in the next.
    Settings s;
    std::copy(box, box + 6, s.bbox);
    // Different from the default scale of 1, so a scale that was reset cannot pass for one that
    // was kept.
    s.warpScale = 0.5;
    const Applied a = readText(c.text, s);
    EXPECT_EQ(a.notes, c.notes);
    EXPECT_EQ(a.console, c.console);
    // Called without a null test, unlike in the keyword table: a row added here must give a check.
    c.check(a.s);
  }
}

TEST(ParameterFileSettings, WhatAFileDoesNotNameStaysFromTheLastFile) {
  ZubParameterSettings s;
  // The result is fed back as the start of the second reading, which is how settings carry over
  // from file to file.
  s = readText("isolines 1 0.5 boundingbox 0 1 0 1 0 1 cutplaneequation 1 1 0 0 0\n", s).s;
  const Applied second = readText("colormap jet\n", s);
  EXPECT_EQ(second.s.isolines, std::vector<float>{0.5f});
  EXPECT_TRUE(second.s.bboxFromFile);
  EXPECT_EQ(second.s.cutPlanes.size(), 1u);
  // The planes are only printed when a file replaces them.
  EXPECT_EQ(second.console, "   Jet colormap used\n");
}

// With no scale in the text, the message and the warp line are both printed, and the line shows
// the 3 already in the settings instead of the default 1.
TEST(ParameterFileSettings, WarpLineNamesTheScaleInForce) {
  ZubParameterSettings s;
  s.warpScale = 3;
  EXPECT_EQ(readText("warpvec 4 \n", s).console,
            "  ## ERROR: Zubel: warpvec: MISSING DOUBLE VALUE \n"
            "   Ask Warp solution field 4 with scaling 3.000000\n");
}

TEST(ParameterFileSettings, ColourCountLineCountsColoursOfAnEarlierFile) {
  ZubParameterSettings s;
  // Three integers make one colour. Unlike the planes, the colour count is printed whenever the
  // list is not empty, even if the text has no refcolor.
  s.refColors = {1, 2, 3};
  EXPECT_EQ(readText("checksurf 1 \n", s).console, "   1 colors (references) defined\n");
}

TEST(ParameterFileSettings, TokensOfAnyLengthAreReadWhole) {
  const std::string longName(5000, 'a');
  const Applied a = readText("colormap " + longName + "\nisolines 1 " + std::string(300, '1') + "\n");
  EXPECT_EQ(a.console, "   unknown colormap ! " + longName + "\n");
  ASSERT_EQ(a.s.isolines.size(), 1u);
  // 300 ones are about 1.1e299, finite as a double and infinite as a float. A token cut to 39
  // digits or fewer would give at most 1.1e38, a finite level.
  EXPECT_TRUE(std::isinf(a.s.isolines[0]));
}

TEST(ParameterFileName, CutAtTheFirstMeshOfTheFilesOwnName) {
  // Only the part after the last slash is searched, so a directory called a.mesh.d is left alone.
  // There the name is cut at its first ".mesh", which also covers ".meshb"; a name without it gets
  // the ending appended.
  const std::pair<const char*, const char*> cases[] = {
      {"wing.meshb", "wing.zubel"},
      {"dir/a.mesh", "dir/a.zubel"},
      {"a.mesh.d/b.meshb", "a.mesh.d/b.zubel"},
      {"a.mesh.d/b", "a.mesh.d/b.zubel"},
      {"a.mesh.d/b.mesh.old.mesh", "a.mesh.d/b.zubel"},
      {"a.cgns", "a.cgns.zubel"},
  };
  for (const auto& c : cases) EXPECT_EQ(zubParameterFileName(c.first), c.second) << c.first;
  // Long enough to show a path cut to a fixed length.
  const std::string longPath(3000, 'p');
  EXPECT_EQ(zubParameterFileName((longPath + ".mesh").c_str()), longPath + ".zubel");
}

TEST(TokenReaders, WholeTokensOnly) {
  struct R {
    const char* text;
    int ok;
    // Compared for refused tokens too: 12x stores 12, and numbers too large for an int store the
    // nearest limit, as 1e10 gives INT_MAX.
    int value;
  };
  // Whole decimal numbers; what a refused token begins with as digits is stored all the same.
  const R ints[] = {{"12", 1, 12},        {"-7", 1, -7},          {"12x", 0, 12},       {"+3", 1, 3},
                    {"0x10", 0, 0},       {"1e3", 1, 1000},       {"2.0", 1, 2},        {"-0", 1, 0},
                    {"2.5", 0, 2},        {"0x1p4", 0, 0},        {"1e10", 0, INT_MAX}, {"-3e9", 0, INT_MIN},
                    {"2147483647", 1, INT_MAX}, {"2147483648", 0, INT_MAX}, {"nan", 0, 0}, {"inf", 0, 0}};
  for (const R& r : ints) {
    std::string t = r.text;
    ZubTokens tk(t);
    // No row expects -99, so a reader that stored nothing would be noticed.
    int v = -99;
    EXPECT_EQ(readIntValue("k", tk, &v), r.ok) << r.text;
    EXPECT_EQ(v, r.value) << r.text;
  }
  struct D {
    const char* text;
    int ok;
    double value;  // when read
  };
  // Overflow is no reading error: 1e400 is accepted as infinity, and it is left to the later range
  // check to refuse it where it cannot be used.
  const D reals[] = {{"1.5e3", 1, 1500}, {".5", 1, 0.5}, {"-2.", 1, -2}, {"1e400", 1, HUGE_VAL},
                     {"0x10", 0, 0},     {"0x1p-20", 0, 0}, {"1,5", 0, 0}, {"1e", 0, 0}};
  for (const D& r : reals) {
    std::string t = r.text;
    ZubTokens tk(t);
    double d = -99;
    EXPECT_EQ(readDoubleValue("k", tk, &d), r.ok) << r.text;
    // A refused real leaves the variable as it was, unlike a refused integer; this is what lets a
    // warp scale survive a bad token.
    EXPECT_EQ(d, r.ok ? r.value : -99) << r.text;
  }
  std::string t = "1.5e3 2,5";
  ZubTokens tk(t);
  double d = 0;
  EXPECT_EQ(readDoubleValue("k", tk, &d), 1);
  EXPECT_EQ(d, 1500.0);
  // The refused token is used up, so the third call finds the text at its end and reports a
  // missing value instead of the same word again.
  EXPECT_EQ(readDoubleValue("k", tk, &d), 0);
  EXPECT_EQ(readDoubleValue("k", tk, &d), 0);
  EXPECT_EQ(tk.console,
            "  ## ERROR: Zubel: k: ERROR WHILE READING DOUBLE VALUE(2,5)\n"
            "  ## ERROR: Zubel: k: MISSING DOUBLE VALUE \n");
  // An array and not a pointer to a literal, because the word is changed in place.
  char word[] = "MiXeD";
  EXPECT_EQ(lowerCaseToken(word), 1);
  EXPECT_STREQ(word, "mixed");
}

}  // namespace
