// The parameter file of a mesh: keywords read from text into a record of what the file sets,
// its values checked against what the view can draw, then applied to the viewer's settings.
// The record keeps reals as read, so that a refused value is named as the file gives it;
// values marked single in the format are rounded to float when applied, also where the setting
// holding them is a double.
//
// Counts are checked against the tokens left in the file before anything is sized; a count
// that is negative or larger than the file can hold ends the reading like one that cannot be
// read. A list whose values end early keeps the values read (its count becomes their number).
#include <cmath>
#include <cstring>

#include "meshlib/meshlib.h"
#include "viewer/viewer_tools.h"

namespace {

using Plane = std::array<double, 4>;
using PointNormal = std::array<double, 6>;

// The plane through a point with a normal, from their values in single precision (the
// format's), computed in double: (nx, ny, nz, -(p . n)).
Plane planeOf(const PointNormal& v) {
  double f[6];
  for (int i = 0; i < 6; i++) f[i] = (double)(float)v[i];
  return {f[3], f[4], f[5], -(f[0] * f[3] + f[1] * f[4] + f[2] * f[5])};
}
Plane planeOf(const Plane& v) {
  return {(double)(float)v[0], (double)(float)v[1], (double)(float)v[2], (double)(float)v[3]};
}

// The tokens of one parameter file, with its name for the warnings.
struct FileTokens : ZubTokens {
  FileTokens(const std::string& text, const char* name) : ZubTokens(text), file(name) {}
  std::string file;
};

// The warning of a list keyword whose values end early, naming the file read (the mesh's own
// parameter file or "default.zubel").
void missingValue(FileTokens& tk, const char* keyword) {
  tk.say("Warning: missing value for keyword %s in %s \n", keyword, tk.file.c_str());
}

// Reads n reals into out, as read; false after the warning.
bool readReals(FileTokens& tk, const char* keyword, int n, double* out) {
  for (int i = 0; i < n; i++) {
    double v;
    if (!readDoubleValue(keyword, tk, &v)) {
      missingValue(tk, keyword);
      return false;
    }
    out[i] = v;
  }
  return true;
}

// "cutplanenormal" and its kin, each plane's values as read (a point and a normal, or a b c d):
// false when reading must end (the count).
template <size_t N>
bool readPlanes(FileTokens& tk, const char* keyword, std::vector<std::array<double, N>>& planes) {
  planes.clear();
  int n = 0;
  if (!readCountValue(keyword, tk, (int)N, &n)) return false;
  for (int i = 0; i < n; i++) {
    std::array<double, N> v;
    if (!readReals(tk, keyword, (int)N, v.data())) return true;
    planes.push_back(v);
  }
  return true;
}

// A counted list of reals, each kept as a T (float for the values the format gives in single
// precision); false when reading must end (the count).
template <typename T>
bool readList(FileTokens& tk, const char* keyword, std::vector<T>& values) {
  values.clear();
  int n = 0;
  if (!readCountValue(keyword, tk, 1, &n)) return false;
  for (int i = 0; i < n; i++) {
    double v;
    if (!readReals(tk, keyword, 1, &v)) return true;
    values.push_back((T)v);
  }
  return true;
}

// Five palette levels, each stored as read when read; the flag is 1 only when all five were
// read.
void readLevels(FileTokens& tk, const char* keyword, int& flag, double* levels, bool* read) {
  flag = 1;
  for (int i = 0; i < 5; i++) {
    if (!readReals(tk, keyword, 1, &levels[i])) {
      flag = 0;
      return;
    }
    read[i] = true;
  }
}

// "checksurf" and "scrolling": 0 or 1.
void readSwitch(FileTokens& tk, const char* keyword, bool& has, int& value) {
  int v;
  if (!readIntValue(keyword, tk, &v)) return;
  if (v != 0 && v != 1) {
    tk.say("%% Warning %d is an invalid value for keyword %s, should be equal to 0 or 1\n", v,
           keyword);
    return;
  }
  has = true;
  value = v;
}

// One keyword; false when reading must end.
bool readKeyword(const std::string& kw, FileTokens& tk, ZubParameterFile& f) {
  const char* k = kw.c_str();
  if (kw == "cutplanenormal") return readPlanes(tk, k, f.cutNormal);
  if (kw == "cutplaneequation") return readPlanes(tk, k, f.cutEquation);
  if (kw == "capplanenormal") return readPlanes(tk, k, f.capNormal);
  if (kw == "capplaneequation") return readPlanes(tk, k, f.capEquation);
  if (kw == "numberofsubisolines") {
    int n;
    if (readIntValue(k, tk, &n)) f.hasNbrSubIsolines = true, f.nbrSubIsolines = n;
    return true;
  }
  if (kw == "isolines") {
    f.hasIsolines = true;
    return readList(tk, k, f.isolines);
  }
  if (kw == "numberofjacobiansubisolines") {
    int n;
    if (readIntValue(k, tk, &n)) f.hasNbrJacSubIsolines = true, f.nbrJacSubIsolines = n < 9 ? n : 9;
    return true;
  }
  if (kw == "jacobianisolines") {
    f.hasJacIsolines = true;
    return readList(tk, k, f.jacIsolines);
  }
  if (kw == "palette") {
    readLevels(tk, k, f.palFlag, f.pal, f.palRead);
    return true;
  }
  if (kw == "jacobianpalette") {
    readLevels(tk, k, f.jacPalFlag, f.jacPal, f.jacPalRead);
    return true;
  }
  if (kw == "coordpalette") {
    for (int i = 0; i < 8; i++) {
      if (!readReals(tk, k, 1, &f.crd[i])) return true;
      f.crdRead[i] = true;
    }
    f.relayoutPalette = true;
    tk.say("  Modify the position of the palette \n");
    return true;
  }
  if (kw == "displayfield") {
    int n;
    if (!readIntValue(k, tk, &n)) return false;
    f.hasDisplayField = true;
    f.displayField = n > 1 ? n : 1;
    tk.say("   Display Solution Field %d \n", f.displayField);
    return true;
  }
  if (kw == "boundingbox") {
    for (int i = 0; i < 6; i++) {
      if (!readReals(tk, k, 1, &f.bbox[i])) return true;
      f.bboxRead[i] = true;
    }
    f.bboxComplete = true;
    return true;
  }
  if (kw == "checksurf") {
    readSwitch(tk, k, f.hasCheckSurf, f.checkSurfOn);
    return true;
  }
  if (kw == "scrolling") {
    int v = 0;
    bool has = false;
    readSwitch(tk, k, has, v);
    if (has) f.hasScroll = true, f.scrollOn = v == 1;
    return true;
  }
  if (kw == "warpvec") {
    int n;
    f.hasWarp = true;
    if (!readIntValue(k, tk, &n)) {
      f.warpithSol = 0;
      return false;
    }
    f.warpithSol = n > 1 ? n : 1;
    double s;
    // A scale that cannot be read consumed its token: it is lost, after the reader's message.
    if (readDoubleValue(k, tk, &s)) f.hasWarpScale = true, f.warpScale = s;
    tk.say("   Ask Warp solution field %d with scaling %s\n", f.warpithSol, zubFixedText(f.warpScale).c_str());
    return true;
  }
  if (kw == "colormap") {
    std::string name;
    if (!tk.next(name)) return false;
    lowerCaseToken(name);
    const int c = zubColormapIndex(name);
    if (c < 0) {
      tk.say("   unknown colormap ! %s\n", name.c_str());
    } else {
      f.hasColormap = true;
      f.colormap = c;
      tk.say("%s\n", zubColormapLine(c));
    }
    return true;
  }
  if (kw == "refcolor") {
    int n = 0;
    f.hasRefColors = true;
    f.refColors.clear();
    if (!readCountValue(k, tk, 3, &n)) return false;
    f.refColors.assign((size_t)3 * n, 214);
    for (size_t i = 0; i < f.refColors.size(); i++) {
      int v;
      if (!readIntValue(k, tk, &v)) {
        missingValue(tk, k);
        return true;
      }
      if (v < 0 || v > 255)
        tk.say("%% Warning %d is an invalid value for keyword %s, should be between 0 and 255 "
               "or 1\n",
               v, k);
      else
        f.refColors[i] = v;
    }
    return true;
  }
  if (kw == "isosurfaces") {
    f.hasIsosurfaces = true;
    return readList(tk, k, f.isosurfaces);
  }
  return true;  // no keyword: dropped
}

// The terms of a plane after its three leading blanks: "1x + 1y+1z - 2 = 0".
std::string planeLine(const Plane& p) {
  static const char* const suffix[4] = {"x", "y", "z", ""};
  static const char* const plus[4] = {"", " + ", "+", " + "};
  std::string s = "   ";
  bool any = false;
  char num[64];
  for (int i = 0; i < 4; i++) {
    const double v = p[i];
    if (!(std::fabs(v) > 1e-12)) continue;
    if (i == 0) {
      std::snprintf(num, sizeof num, "%g", v);
    } else {
      std::snprintf(num, sizeof num, "%g", std::fabs(v));
      if (v < 0)
        s += " - ";
      else if (any)
        s += plus[i];
    }
    s += num;
    s += suffix[i];
    any = true;
  }
  return s + " = 0\n";
}

std::string planeBlock(const std::vector<Plane>& planes, const char* what) {
  std::string s = "   " + std::to_string(planes.size()) + what + "\n";
  for (const Plane& p : planes) s += planeLine(p);
  return s;
}

}  // namespace

std::string zubParameterFileName(const char* meshPath) {
  std::string name = meshPath ? meshPath : "";
  // The mesh's own name is cut, never a folder's: run.meshes/wing.meshb gives
  // run.meshes/wing.zubel.
  const size_t at = name.find(".mesh", name.size() - std::strlen(zub_OwnFileName(name.c_str())));
  if (at != std::string::npos) name.erase(at);
  return name + ".zubel";
}

ZubParameterFile zubParseParameterFile(const std::string& text,
                                       const ZubParameterSettings& current, const char* name) {
  ZubParameterFile f;
  f.warpScale = current.warpScale;
  FileTokens tk(text, name ? name : "default.zubel");
  std::string kw;
  bool atEnd = false;
  while (tk.next(kw, &atEnd) && !atEnd) {
    lowerCaseToken(kw);
    if (kw[0] == '#') continue;
    if (!readKeyword(kw, tk, f)) break;
  }
  f.console = std::move(tk.console);
  return f;
}

namespace {

// Leaves out of a list the planes the view cannot cut by, one line each.
template <size_t N>
void keepDrawablePlanes(const char* key, std::vector<std::array<double, N>>& planes,
                        std::vector<std::string>& lines) {
  std::string line;
  size_t kept = 0;
  for (const std::array<double, N>& v : planes) {
    const Plane p = planeOf(v);
    if (zubPlaneDrawable(key, v.data(), (int)N, p.data(), "the plane is left out", &line))
      planes[kept++] = v;
    else
      lines.push_back(line);
  }
  planes.resize(kept);
}

// Values stored each when read, in order: how many of them were.
int countRead(const bool* read, int n) {
  int k = 0;
  while (k < n && read[k]) k++;
  return k;
}

// The normal forms first, then the equations, each in file order.
std::vector<Plane> planeList(const std::vector<PointNormal>& normal,
                             const std::vector<Plane>& equation) {
  std::vector<Plane> planes;
  for (const PointNormal& v : normal) planes.push_back(planeOf(v));
  for (const Plane& v : equation) planes.push_back(planeOf(v));
  return planes;
}

}  // namespace

std::vector<std::string> zubParameterIntoRange(ZubParameterFile& f,
                                               const ZubParameterSettings& current) {
  std::vector<std::string> lines;
  std::string line;
  keepDrawablePlanes("CutPlaneNormal", f.cutNormal, lines);
  keepDrawablePlanes("CutPlaneEquation", f.cutEquation, lines);
  keepDrawablePlanes("CapPlaneNormal", f.capNormal, lines);
  keepDrawablePlanes("CapPlaneEquation", f.capEquation, lines);
  struct Levels {
    const char* key;
    int& flag;
    const double* levels;
    bool* read;
  } palettes[] = {{"Palette", f.palFlag, f.pal, f.palRead},
                  {"JacobianPalette", f.jacPalFlag, f.jacPal, f.jacPalRead}};
  for (Levels& p : palettes)
    if (p.flag == 1 &&
        !zubLevelsDrawable(p.key, p.levels, 5, "the levels are not used", &line)) {
      // As if the file named no such palette: the caller's flag and levels stay.
      p.flag = -1;
      for (int i = 0; i < 5; i++) p.read[i] = false;
      lines.push_back(line);
    }
  const int corners = countRead(f.crdRead, 8);
  if (corners > 0 && !zubAllFloatFinite(f.crd, corners)) {
    lines.push_back("CoordPalette " + zubNumbersText(f.crd, corners) +
                    " cannot be drawn: the palette bar stays where it is");
    for (bool& r : f.crdRead) r = false;
    f.relayoutPalette = false;
  }
  const int box = countRead(f.bboxRead, 6);
  if (box > 0 && !zubBoxDrawable(f.bbox, box, "the bounding box is kept", &line)) {
    for (bool& r : f.bboxRead) r = false;
    f.bboxComplete = false;
    lines.push_back(line);
  }
  // The warp moves every vertex by the scale times its vector: one that is not finite leaves
  // no vertex to draw.
  if (f.hasWarpScale && !std::isfinite(f.warpScale)) {
    lines.push_back("WarpVec scale: " + zubNumberText(f.warpScale) +
                    " is not a finite number: " + zubNumberText(current.warpScale) + " is kept");
    f.hasWarpScale = false;
    f.warpScale = current.warpScale;
  }
  return lines;
}

std::string zubApplyParameterFile(const ZubParameterFile& f, ZubParameterSettings& s) {
  std::string out;
  if (!f.cutNormal.empty() || !f.cutEquation.empty()) {
    s.cutPlanes = planeList(f.cutNormal, f.cutEquation);
    out += planeBlock(s.cutPlanes, " user cut planes:");
  }
  if (!f.capNormal.empty() || !f.capEquation.empty()) {
    s.capPlanes = planeList(f.capNormal, f.capEquation);
    out += planeBlock(s.capPlanes, " user capping planes:");
  }
  if (f.hasNbrSubIsolines) s.nbrSubIsolines = f.nbrSubIsolines;
  if (f.hasNbrJacSubIsolines) s.nbrJacSubIsolines = f.nbrJacSubIsolines;
  if (f.hasIsolines) s.isolines = f.isolines;
  if (f.hasJacIsolines) s.jacIsolines = f.jacIsolines;
  if (f.hasIsosurfaces) s.isosurfaces = f.isosurfaces;
  if (f.hasColormap) s.colormap = f.colormap;
  if (f.hasCheckSurf) s.checkSurfOn = f.checkSurfOn;
  if (f.hasScroll) s.scrollOn = f.scrollOn;
  if (f.hasDisplayField) s.ithSolVer = s.ithSolElt = f.displayField;
  if (f.hasWarp) s.warpithSol = f.warpithSol;
  if (f.hasWarpScale) s.warpScale = f.warpScale;
  for (int i = 0; i < 8; i++)
    if (f.crdRead[i]) s.crdPal[i / 2][i % 2] = (float)f.crd[i];
  for (int i = 0; i < 6; i++)
    if (f.bboxRead[i]) s.bbox[i] = (double)(float)f.bbox[i];
  if (f.bboxComplete) s.bboxFromFile = true;
  for (int i = 0; i < 5; i++) {
    if (f.palRead[i]) s.pal[i] = (float)f.pal[i];
    if (f.jacPalRead[i]) s.jacPal[i] = (float)f.jacPal[i];
  }
  if (f.palFlag >= 0) s.palFlag = f.palFlag;
  if (f.jacPalFlag >= 0) s.jacPalFlag = f.jacPalFlag;
  if (f.hasRefColors) s.refColors = f.refColors;
  if (!s.refColors.empty())
    out += "   " + std::to_string(s.refColors.size() / 3) + " colors (references) defined\n";
  return out;
}
