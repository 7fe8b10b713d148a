// The viewer's file tools that need no window: the keyword-file token readers, the parameter
// file and the state file as text-to-record parsers, the state-file writer's text, the batch
// extraction tools (cuts of a surface by planes, vertex normals of 2-D boundary edges, plot
// over a line) and the mesh summary text. Library viewer_tools (no Qt, no OpenGL); the mesh
// viewer applies the records to its window and forwards its static extraction members here.
//
// Every file these tools write goes through a temporary in the target's folder renamed over the
// target once complete, so a failed run never leaves a truncated file.
//
// Where two descriptions name one thing differently, these names are used:
//   token source          ZubTokens (the readers take it where a FILE* was read token by token)
//   parameter record      ZubParameterFile (what one file sets), ZubParameterSettings (the
//                         viewer members it sets, copied in and out by the viewer)
//   state record          ZubStateFile (what one file sets), ZubStateValues (what the writer
//                         writes, one member per record)
#pragma once

#include <array>
#include <cstdio>
#include <cstdarg>
#include <string>
#include <utility>
#include <vector>

#include "meshlib/meshlib.h"

// ---- token readers ---------------------------------------------------------------------------

// White-space separated tokens of a text (C isspace, and NUL bytes), read one at a time, of
// any length. The messages of the readers below are appended to `console` in reading order.
// Appends the printf-style text of `format` and `ap` to `text`.
void zubAppendFormat(std::string& text, const char* format, va_list ap);

class ZubTokens {
 public:
  explicit ZubTokens(const std::string& text);
  // The next token; false when none is left. atEnd (optional): the token runs to the end of
  // the text (a keyword there is not processed, as a scanf-read keyword at end of file).
  bool next(std::string& token, bool* atEnd = nullptr);
  // Tokens not yet read.
  size_t remaining() const { return spans.size() - pos; }
  // The next token without reading it; empty when none is left.
  std::string peek() const;
  // The token last read is the first of its line: the first of the text, or a line end lies
  // between it and the token before it.
  bool startsLine() const;
  // Appends printf-formatted text to the console.
  void say(const char* format, ...) __attribute__((format(printf, 2, 3)));
  std::string console;

 private:
  const std::string& text;
  std::vector<std::pair<size_t, size_t>> spans;  // begin, length
  size_t pos = 0;
};

// Lower-cases a NUL-terminated token in place (C tolower); returns 1.
int lowerCaseToken(char* token);
void lowerCaseToken(std::string& token);
// The next token as a whole number within the int range, read as every whole number people
// write to the program (zub_ReadWholeNumber: "12", "-3", "1e3" and "2.0" are integers;
// "0x10", "12abc", "2.5" and "1e-400" are not). 1 on success; 0 after "  ## ERROR: Zubel: %s: MISSING
// INTEGER VALUE \n" (no token) or "  ## ERROR: Zubel: %s: ERROR WHILE READING INTEGER
// VALUE(%s)\n" (no whole number, or out of range), the keyword and the token named. On failure
// the value stored is the int bound nearest a whole number beyond the range, else what the
// token begins with as base-10 digits ("12x" gives 12, "0x10" 0).
int readIntValue(const char* keyword, ZubTokens& tokens, int* value);
// The same for a real (zub_ReadDecimal; "nan" and "inf" are read as such, for the caller to
// refuse), with "MISSING DOUBLE VALUE" and "ERROR WHILE READING DOUBLE VALUE"; on failure the
// value is left as it was.
int readDoubleValue(const char* keyword, ZubTokens& tokens, double* value);

// The shortest text of v that reads back as v (strtod): "0.23", "500", "1e+300", "-0", "inf",
// "nan" (the fewest significant digits, in fixed or exponent form, whichever is shorter). For
// numbers a file holds or a user typed, shown as they were given rather than with the
// seventeen digits that also show the binary rounding ("0.23000000000000001").
std::string zubNumberText(double v);
// The same for a value kept in single precision: the shortest text that reads back as that
// float ("0.1" for 0.1f).
std::string zubNumberText(float v);
// "v0 v1 ...", each value by zubNumberText.
std::string zubNumbersText(const double* v, int n);
// v as "%f" writes it ("2.000000", "0.500000") where those digits read back as v, else as
// zubNumberText ("1e-07", not "0.000000"; "1e+300", not its 301 digits).
std::string zubFixedText(double v);

// ---- values the view can draw ----------------------------------------------------------------
//
// One rule per kind of value, shared by the state files, the parameter files and the View
// panel, each taking the values as read or typed, before the view keeps them in single
// precision. Each says whether the view can draw them; when it cannot (or, for a rotation, when
// it is brought into range) *line gets "<key> <values> <what is wrong>: <kept>", the values by
// zubNumbersText and `kept` saying what is done instead; otherwise *line is emptied.

// Finite, and within the float range: compared, not converted (a double beyond the float range
// has no float to convert to). The second: each of the n values is.
bool zubFloatFinite(double v);
bool zubAllFloatFinite(const double* v, int n);
// A component of the view's translation: finite and below 2^24 in size. The translation moves
// the scene, scaled so that the largest side of its box is one unit, in single precision: from
// 2^24 on, floats are more than one unit apart, the moved scene keeps no shape and a mouse move
// no longer moves it (a translation of 1e30 drew nothing until the view was reset). The bound
// as the lines that refuse a translation say it: kZubTranslationBound.
bool zubTranslationDrawable(double t);
extern const char* const kZubTranslationBound;
// The largest box the view draws, 2^120 (1.3e36), for its largest side and for its farthest
// coordinate alike. The view places a box by its middle c and the reciprocal 1/L of its largest
// side, both sent in single precision, and takes scene points back as R L + c (R within
// [-1, 1]) to clip them by the cut plane, a sum of three such products. A 1/L below the smallest
// normal float, from L = 2^126 (8.5e37) on, is read as 0 and the view draws nothing; the
// products overflow from |c| + L of about 2^127. 2^120 keeps 64 times below either.
constexpr double kZubLargestDrawn = 0x1p120;
// The larger of the largest side of the first n values of a box (xmin xmax ymin ymax zmin
// zmax; the pairs among them) and the largest of their sizes; infinite when one is not finite.
double zubBoxExtent(const double* box, int n);
// Why a warp factor that takes the mesh's box to `extent` is refused: "takes the mesh's box to
// <extent> (its largest side or farthest coordinate), beyond the 1.329e+36 (2^120) the view
// draws", the extent with four digits.
std::string zubWarpBeyondText(double extent);
// A rotation quaternion, scalar first. False when it is none (a value not finite in single
// precision, or a length of 0 there): "Rotation <q> is not a rotation: <kept>". A length that
// differs from 1 by more than 1e-5 divides q (each quotient in single precision): "Rotation
// <q> is not of length 1: <q used> used". Otherwise q is left as it is.
bool zubRotationIntoRange(double q[4], const char* kept, std::string* line);
// A plane a x + b y + c z + d = 0 made from the n values `read` (a b c d, or a point and a
// normal): its coefficients finite in single precision, its normal not zero there, and the n
// values finite too. "<key> <read> is not a plane: <kept>".
bool zubPlaneDrawable(const char* key, const double* read, int n, const double plane[4],
                      const char* kept, std::string* line);
// The first n values (six for a whole box) of a bounding box xmin xmax ymin ymax zmin zmax:
// each, and every side among them, below kZubLargestDrawn in size (zubBoxExtent), which also
// keeps them finite in single precision ("BoundingBox <values> cannot be drawn: <kept>"); no
// pair with its minimum above its maximum ("... has a minimum above its maximum: <kept>"); a
// whole box not a single point, some side above 0 in single precision ("... has no size:
// <kept>").
bool zubBoxDrawable(const double* box, int n, const char* kept, std::string* line);
// n palette levels, each finite in single precision. "<key> <levels> has a level that is not a
// finite number: <kept>".
bool zubLevelsDrawable(const char* key, const double* levels, int n, const char* kept,
                       std::string* line);

// A count read with readIntValue and checked against the file: refused (0) when it is negative
// or when `perItem` values per item cannot all be among the tokens left, after "  ## ERROR:
// Zubel: %s: INVALID COUNT %d\n". Counts drive allocations, so none is trusted.
int readCountValue(const char* keyword, ZubTokens& tokens, int perItem, int* count);

// ---- colormaps -------------------------------------------------------------------------------

// Index 0..14 of a colormap name (already lower-cased), -1 for none.
int zubColormapIndex(const std::string& name);
// Name of a colormap index, null outside 0..14.
const char* zubColormapName(int index);
// The line a parameter file prints when it selects the colormap ("   Rainbow colormap used").
const char* zubColormapLine(int index);

// ---- files -----------------------------------------------------------------------------------

// Reads a whole regular file into text; false when it cannot be opened or read.
bool zubReadTextFile(const char* name, std::string& text);

// The terminal's report of a file the window could not open or write: "<kind> File <name> NOT
// OPENED" (or "NOT WRITTEN"), then, on the lines after it, the reason without its trailing
// line ends and blanks (nothing more when none is left). Name and reason are UTF-8 as given;
// a null one counts as empty. Kinds: "Mesh", "Solution", "State", "CAD", "Image", "Data".
enum class ZubFileAction { Open, Write };
std::string zubFileFailureText(ZubFileAction action, const char* kind, const char* name,
                               const char* reason);

// A file a tool or a launcher was to write and did not, handed back to the window that ran it
// for the terminal's report: the kind as that report names it, the file's name (UTF-8) and the
// reason. An empty name: no file failed.
struct ZubFileFailure {
  std::string kind, name, reason;
};

// An output file written under a temporary name in the target's folder: commit() closes it and
// places it over the target when every write succeeded (zub_PlaceOutputOf, as a file of the
// kind given, ZUB_OUTPUT_MESH for a mesh file: at once, or with the other outputs of the
// thread's open output group); otherwise (or without commit) the temporary is removed and the
// target is left as it was.
class ZubSafeOutput {
 public:
  explicit ZubSafeOutput(const std::string& target, int kind = ZUB_OUTPUT_FILE);
  ~ZubSafeOutput();
  ZubSafeOutput(const ZubSafeOutput&) = delete;
  ZubSafeOutput& operator=(const ZubSafeOutput&) = delete;
  // Null when the temporary could not be made.
  FILE* file() const { return fp; }
  void print(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // v with the fewest digits that read back to it (std::to_chars: "0.1", "1e-08", "nan"), then
  // a blank.
  void number(double v);
  bool commit();
  // The errno of the step that failed (making the temporary, writing it, renaming it over the
  // target); 0 while nothing failed.
  int failure() const { return error; }
  // True when the file was made and its bytes could not all be written (a full disk), as
  // against a file that could not be made or put in the target's place.
  bool writeFailed() const { return shortWrite; }
  const std::string& name() const { return target; }

 private:
  std::string target, temporary;
  int kind;
  FILE* fp = nullptr;
  int error = 0;
  bool shortWrite = false;
};

// The lines of an output of the extraction tools that could not be written, on standard output:
// "Error opening file!" when the file could not be made or put in place, then "  ## ERROR:
// cannot write <target>: <the system's reason>" (a file made and then not written whole, on a
// full disk say, gives the second line alone).
void zubOutputFailureLines(const ZubSafeOutput& out);

// ---- parameter file --------------------------------------------------------------------------

// The viewer members a parameter file sets (one window). Plane arrays hold a, b, c, d each.
struct ZubParameterSettings {
  std::vector<std::array<double, 4>> cutPlanes, capPlanes;
  int nbrSubIsolines = 9;
  int nbrJacSubIsolines = 9;
  std::vector<float> isolines, jacIsolines;
  std::vector<double> isosurfaces;
  int colormap = 0;
  int checkSurfOn = 0;
  int ithSolVer = 1, ithSolElt = 1;
  int warpithSol = 0;
  double warpScale = 1.0;
  bool scrollOn = true;
  float crdPal[4][3] = {{-0.9f, 0.95f, 0}, {-0.9f, 0.85f, 0}, {0.9f, 0.85f, 0}, {0.9f, 0.95f, 0}};
  double bbox[6] = {0, 0, 0, 0, 0, 0};
  bool bboxFromFile = false;
  std::vector<int> refColors;  // r, g, b per user reference colour
  // The caller's palette out-parameters (Pal, usrPal, JacPal, usrJacPal).
  int palFlag = 0, jacPalFlag = 0;
  float pal[5] = {0, 0, 0, 0, 0}, jacPal[5] = {0, 0, 0, 0, 0};
};

// What one parameter file sets; each `has` flag says the file set that item. Reals are kept
// as read: those the format gives in single precision are narrowed when applied, once the
// range check has seen them.
struct ZubParameterFile {
  // Planes as read: a point and a normal each, or a, b, c, d.
  std::vector<std::array<double, 6>> cutNormal, capNormal;
  std::vector<std::array<double, 4>> cutEquation, capEquation;
  bool hasNbrSubIsolines = false, hasNbrJacSubIsolines = false, hasIsolines = false,
       hasJacIsolines = false, hasIsosurfaces = false, hasColormap = false,
       hasCheckSurf = false, hasDisplayField = false, hasWarp = false, hasWarpScale = false,
       hasScroll = false, hasRefColors = false, relayoutPalette = false, bboxComplete = false;
  int nbrSubIsolines = 0, nbrJacSubIsolines = 0;
  std::vector<float> isolines, jacIsolines;
  std::vector<double> isosurfaces;
  int colormap = 0, checkSurfOn = 0, displayField = 1, warpithSol = 0;
  double warpScale = 1.0;
  bool scrollOn = true;
  int palFlag = -1, jacPalFlag = -1;  // -1: the file names no such palette
  double pal[5] = {}, jacPal[5] = {};
  bool palRead[5] = {}, jacPalRead[5] = {};
  double crd[8] = {};
  bool crdRead[8] = {};
  double bbox[6] = {};
  bool bboxRead[6] = {};
  std::vector<int> refColors;
  std::string console;  // every line printed while reading, in order
};

// Reads the text of a parameter file read by a window whose settings are `current` (the warp
// line names the scale in force when the file gives none); `name`, the file's name, is the one
// the warnings of values missing from a list name.
ZubParameterFile zubParseParameterFile(const std::string& text, const ZubParameterSettings& current,
                                       const char* name = "default.zubel");
// Drops the values of f the view cannot draw, by the rules the state files and the View panel
// share (the checks above), and returns one line for each, without indentation or line end:
// a plane that is not finite in single precision or has no normal ("CutPlaneEquation 1 nan 0 0
// is not a plane: the plane is left out"; the other planes of its list stay); the five levels
// of a palette or of the jacobian palette when one is not finite in single precision (the
// palette then takes its field's range); the corners of the palette bar when one of those read
// is not; the bounding box values read when one of them, or the side or the middle of a pair
// of them, is not; a warp scale that is not finite (the one in force in `current` is kept, as
// the panel keeps a factor it refuses). What is left can be drawn.
std::vector<std::string> zubParameterIntoRange(ZubParameterFile& f,
                                               const ZubParameterSettings& current);
// Applies a read file to the settings and returns the lines printed after reading (planes,
// reference-colour count). The palette corners are moved; relayoutPalette says the labels must
// be laid out again.
std::string zubApplyParameterFile(const ZubParameterFile& file, ZubParameterSettings& settings);
// The parameter file of a mesh path: the path cut at the first ".mesh" of its own name (the
// folders are not cut), plus ".zubel".
std::string zubParameterFileName(const char* meshPath);

// ---- state file ------------------------------------------------------------------------------

// The 39 records of a state file and its hidden-object list, as the writer writes them.
struct ZubStateValues {
  int windowSize[2] = {0, 0};
  double center[3] = {0, 0, 0};
  float rotation[4] = {1, 0, 0, 0};  // scalar, x, y, z
  float translation[3] = {0, 0, 0};
  double fovy = 30;
  float cutPlane[4] = {1, 0, 0, 0};
  bool useCutPlane = false, showCut = false, capping = false, lineOn = false, tessOn = false;
  int tessLevel = 0;
  bool edgeOn = false;
  int renMod = 0, renEdgMod = 0, solOn = 0, isoOn = 0;
  bool palOn = false;
  bool hasPalette = false;  // without a palette: UsePalette 0 and five zeros
  bool usePalette = false;
  float palette[5] = {0, 0, 0, 0, 0};
  int curSol = 0, ithSol = 0;
  float isoSiz = 0;
  std::string colormap = "rainbow";
  int vecComp = 0;
  bool textOn = false, lineSurfOn = false, hideSurfOn = false, hideSolSurfOn = false,
       hideSolVolOn = false, cutoffBelowOn = false;
  double cutoffBelowVal = 0;
  bool cutoffAboveOn = false;
  double cutoffAboveVal = 0;
  bool transOn = false;
  int shaMod = 0;
  float wireSiz = 0;
  bool useBoundingBox = false;
  double bbox[6] = {0, 0, 0, 0, 0, 0};
  std::vector<std::pair<std::string, int>> hidden;  // draw-kind name (with its blank), reference
};

// The text of a state file; `date` is the ctime text of the writing (24 characters and its
// newline).
std::string zubFormatStateFile(const ZubStateValues& values, const char* date);

// What the reading window holds that decides how some keywords are read.
struct ZubStateContext {
  int curSol = 0;
  int nbrVerSol = 0, nbrEltSol = 0;
  bool hasPalette = false;
  // The displayed field is already scaled (subtracted) by an earlier state file.
  bool solScaled = false, solShifted = false;
};

// What one state file sets; `has` flags mark the items read whole.
struct ZubStateFile {
  bool hasWindowSize = false, hasCenter = false, hasRotation = false, hasTranslation = false,
       hasCutPlane = false, hasFovy = false, hasCutoffBelowVal = false,
       hasCutoffAboveVal = false, hasWireSiz = false, hasIsoSiz = false, hasUsePalette = false,
       hasCurSol = false, hasSolOn = false, hasIsoOn = false, hasVecComp = false,
       hasRenMod = false, hasRenEdgMod = false, hasTessLevel = false, hasShaMod = false,
       hasColormap = false, hasScale = false, hasShift = false, hasHidden = false;
  int windowSize[2] = {0, 0};
  double center[3] = {}, rotation[4] = {}, translation[3] = {}, cutPlane[4] = {};
  double fovy = 0, cutoffBelowVal = 0, cutoffAboveVal = 0;
  // Line widths as read; the view keeps them in single precision.
  double wireSiz = 0, isoSiz = 0;
  bool usePalette = false;
  int curSol = 0, solOn = 0, isoOn = 0, vecComp = 0, renMod = 0, renEdgMod = 0;
  // As read: the view keeps both in 8 bits, so they are brought into range (zubStateIntoRange)
  // before they are narrowed.
  int tessLevel = 0, shaMod = 0;
  int colormap = 0;
  // The displayed field chosen by "ithsol": 0 none, 1 at vertices, 2 at elements.
  int ithSolKind = 0, ithSol = 0;
  // Palette levels and box values, each stored when read (a later partial occurrence keeps the
  // values of an earlier one that it did not reach); the levels as read, the palette keeps them
  // in single precision.
  double palette[5] = {};
  bool paletteRead[5] = {};
  double bbox[6] = {};
  bool bboxRead[6] = {};
  double scale = 1, shift = 0;
  // The field must be read again before scaling (subtracting): it was already changed.
  bool reloadBeforeScale = false;
  // The sixteen 0-or-1 switches, by keyword; -1 when the file does not set it.
  enum Switch {
    UseCutPlane, Capping, ShowCut, PalOn, TextOn, LineOn, EdgeOn, TessOn, LineSurfOn,
    HideSurfOn, HideSolSurfOn, HideSolVolOn, CutoffBelowOn, CutoffAboveOn, TransOn,
    UseBoundingBox, SwitchCount
  };
  int switches[SwitchCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  std::vector<std::pair<std::string, int>> hidden;
  std::string console;
  // Tokens that were keywords (whether or not their values could be read).
  int keywordsRead = 0;
  // What could not be read and what the reader did about it, one line each, without
  // indentation or line end: a value the token reader refused (its line without "  ## ERROR:
  // Zubel: ", then whether the key was skipped or reading stopped), a word that is no keyword
  // (its values, up to the next keyword, go with it), a file cut inside a word. Each comes with
  // the length `console` had when it arose, so that it can be told right after the token
  // reader's own line. Words on a line that a "#" token begins are comments and are not
  // reported; a file without a keyword has only its count of 0 to say.
  std::vector<std::pair<size_t, std::string>> readNotes;
};

// Reads the text of a state file against the window's context.
ZubStateFile zubParseStateFile(const std::string& text, const ZubStateContext& context);

// What the view can draw of the values a state file sets: the largest framebuffer the OpenGL
// implementation gives, in the window's logical pixels (0: not known, no bound); the window's
// size now; the ranges the window's keys keep the field of view and the tessellation level in;
// whether the window already uses the file's bounding box (an earlier file set UseBoundingBox)
// and whether its solution palette is forced.
struct ZubStateLimits {
  int maxWidth = 0, maxHeight = 0;
  // The smallest view that draws a mesh usefully (0: none); the window's size now.
  int minWidth = 0, minHeight = 0;
  int width = 0, height = 0;
  double fovMin = 0, fovMax = 0;
  int tessLevelMin = 0, tessLevelMax = 0;
  bool useBoundingBox = false, paletteForced = false;
};
// Brings into range, or drops, the values of f the view cannot draw. Values the view keeps in
// single precision must be finite there (a value as read of 1e300 or 1e39 is not). Dropped (the
// setting is kept): a window size with a side of zero or less; a field of view that is not a
// number; a centre or rotation that is not finite, a translation from 2^24 on
// (zubTranslationDrawable); a rotation of length 0; a cut plane that is not finite or has no
// normal; a line or isoline width that is not finite, below 0 or wider than the window's larger
// side in pixels (the state's window size when it gives one), which draws every face as line
// or isoline; a cut-off value that is not a number (either infinity is a cut-off); a field factor
// or subtracted value (ScaleSol, SubSol) that is not finite; a shading mode outside 0 ... 3;
// a face or edge rendering word (RenMod, RenEdgMod) outside 0 ... 7 (modes 0 ... 3 over bit 0);
// the six values of a bounding box the view will use (UseBoundingBox set here or before) when
// one is not finite or a side is not; the five levels of a palette that will be forced
// (UsePalette set here or before) when one is not finite. Brought into range: a window size
// beyond the largest framebuffer (each side cut to it) or below the smallest view (each side
// raised to it), a field of view or a tessellation level
// outside its range (to the nearer end; the level as read, before it is kept in 8 bits), a
// rotation quaternion whose length is not 1 (beyond the six decimals the writer gives it:
// divided by its length). One line per value, without indentation or line end, naming the
// keyword, the values as read (in the shortest form that reads back) and what is used or kept
// ("Fovy 500 is outside 1e-09 ... 179: 179 used"); values in range are left as they are and
// give no line.
std::vector<std::string> zubStateIntoRange(ZubStateFile& f, const ZubStateLimits& limits);
// A window size as zubStateIntoRange takes a state's WindowSize, the values named `key` in the
// line: false, the size left as it is, when a side is zero or less; else true, each side cut
// to the largest framebuffer or raised to the smallest view. *line says what was done, "" for a
// size taken as given. Each side is brought into range on its own.
bool zubWindowSizeIntoRange(const char* key, int size[2], const ZubStateLimits& limits,
                            std::string* line);
// Whether the field change f asks for (SubSol, then ScaleSol) keeps every value of a vertex field
// whose finite values span lo ... hi finite in single precision, as the view draws them. False
// with one line naming the keys, the values as read, the field's span and the span it would
// take ("ScaleSol 1e+300 would take the field's values 0 ... 2 to 0 ... 2e+300, beyond single
// precision: not applied"); true, with *line emptied, when nothing is asked or no value is finite.
bool zubFieldChangeDrawable(const ZubStateFile& f, double lo, double hi, std::string* line);

// ---- extraction tools (batch modes and the plot-over-line panel) -----------------------------
//
// They print on standard output and write into the working directory. Each returns 0 when it
// ran (also when there was nothing to write) and 1 when it failed: an output that could not be
// written ("Error opening file!"), a parameter file that could not be read, or a walk that
// stopped before anything was written.

// An output a tool run that succeeded did not write, and why ("no point found for plane 2",
// "no field at the vertices" with noField set): the batch modes remove a file of that name left
// by an earlier run.
struct ZubUnwrittenOutput {
  std::string name, why;
  bool noField = false;
};

// Cuts of the degree-1 triangles of chosen references by the planes of an extraction parameter
// file: "<prefix>_<plane>.dat" per plane and "edges.mesh". The files of that set it did not
// write are listed in *unwritten (when given) after a run that returns 0, with the data files
// "<prefix>_<k>.dat" found in the prefix's folder for k at or beyond the plane count.
int zubExtrSurf(zub_object* obj, const char* datFile, const char* prefix,
                std::vector<ZubUnwrittenOutput>* unwritten = nullptr);
// The data files "<prefix>_<k>.dat" (k any plane number, as the tool writes it) found in the
// prefix's folder, in ascending k: the files of an earlier run that a run under that prefix may
// replace or remove. A folder that cannot be listed gives none.
std::vector<std::string> zubExtrDataFiles(const std::string& prefix);
// The surface elements -extr leaves out, in one line without indentation or line end ("96
// quadrilaterals left out: the surface extraction cuts degree-1 triangles only"); empty when it
// leaves none out.
std::string zubExtrLeftOutText(zub_object* obj);
// Unit normals at the vertices of the degree-1 edges of the listed references, oriented away
// from their centroid: "normals_vertices_edges.dat" and "normals.mesh". Zero-length edges add
// no normal; a vertex whose edge normals cancel gets the zero normal, with a warning. With no
// edge of those references it writes neither file, and lists both in *unwritten (when given).
int zubExtrNormalsFromEdgesAtVertices2D(zub_object* obj, int nbrRef, const int* refs,
                                        double dist, const char* outName,
                                        std::vector<ZubUnwrittenOutput>* unwritten = nullptr);
// The vertex fields along the segment p1-p2 at the points where it meets element boundaries
// (an end of the segment too when it lies on one): "line.dat" and "edges.mesh". The mesh is
// crossed in the dimension zub_WorkingDimension gives (a planar mesh written in 3-D in the
// plane); 2 for a mesh of another dimension than 2 or 3, 1 for a segment refused
// (zubPlotRefusalText). A file that could not be
// written is also noted in *failure when given (kind "Data" for line.dat, "Mesh" for
// edges.mesh; the reason is the system's error text); it is left as it was otherwise. The
// files of the two it did not write are listed in *unwritten (when given) after a run that
// returns 0.
int zubPlotOverLine(zub_object* obj, const double* p1, const double* p2, const char* name,
                    ZubFileFailure* failure = nullptr,
                    std::vector<ZubUnwrittenOutput>* unwritten = nullptr);
int zubPlotOverLine2D(zub_object* obj, const double* p1, const double* p2, const char* name,
                      ZubFileFailure* failure = nullptr,
                      std::vector<ZubUnwrittenOutput>* unwritten = nullptr);
int zubPlotOverLine3D(zub_object* obj, const double* p1, const double* p2, const char* name,
                      ZubFileFailure* failure = nullptr,
                      std::vector<ZubUnwrittenOutput>* unwritten = nullptr);
// Why the plot over a line refuses the segment p1-p2 on obj, in one line without indentation
// or line end; empty when it does not. The plot crosses the mesh from points of the segment
// near it, each computed from the end nearer to it: a segment whose ends both lie so far
// that rounding puts those points off the line by more than the mesh's on-level tolerance
// cannot have its crossings placed in the elements, and is refused (status 1, "  ## ERROR: "
// and this text on the console, nothing written).
std::string zubPlotRefusalText(zub_object* obj, const double* p1, const double* p2);
// The elements of obj that the plot over a line leaves out, in one line without indentation
// or line end ("2 elements left out: in 3-D the plot over a line crosses degree-1 tetrahedra
// only"); empty when it leaves none out. The plot crosses degree-1 triangles and
// quadrilaterals in 2-D and degree-1 tetrahedra in 3-D: in 2-D the triangles and
// quadrilaterals of degree 2 to 4 are counted; in 3-D every other volume element, or, in a
// mesh without volume elements, its surface elements (their faces bound the volume elements
// and are crossed with them). It says why an empty line.dat comes without a crossing.
std::string zubPlotLeftOutText(zub_object* obj);

// The lists beside the elements that `written`, a new mesh made from `source`, holds fewer of,
// in one line without indentation or line end, grouped by why: "Left out: 2 ridges, 1 required
// edge (their edges are not written), 3 required vertices, 1 normal link (their vertices are
// not written)"; boundary polygons, inner polygons and polyhedra with `polygonsWhy` ("not
// written" when null). Empty when nothing was left out or an object is null.
std::string zubListsLeftOutText(const zub_object* source, const zub_object* written,
                                const char* polygonsWhy);

// The vertex fields 1..count of a mesh of dimension dim: each field's values and its width
// (values per vertex; 0 for a field of unknown kind, after a warning on standard output, and for
// a field with fewer values than the nbrVer vertices, whose values would be read past its end).
struct ZubVertexFields {
  std::vector<const double*> values;
  std::vector<int> widths;
  int columns = 0;  // sum of the widths
};
ZubVertexFields zubVertexFields(zub_object* obj, int dim, int nbrVer, int count);

// ---- summary and colours ---------------------------------------------------------------------

// The mesh summary of the terminal: the dimension line, then one line per kind and degree
// with entities; empty for a null object (after "printMeshTermInfo: no object found!" on
// standard output).
std::string zubMeshSummaryText(zub_object* obj);
// c f + 1 - f in single precision: the component c lightened towards white by 1 - f.
float blendToWhite(float c, float f);
