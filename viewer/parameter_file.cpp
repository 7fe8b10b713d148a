// The parameter file of a mesh: keywords read from text into a record of what the file sets,
// then applied to the viewer's settings. Values marked single in the format are rounded to
// float when read, also where the setting holding them is a double.
//
// Counts are checked against the tokens left in the file before anything is sized; a count
// that is negative or larger than the file can hold ends the reading like one that cannot be
// read. A list whose values end early keeps the values read (its count becomes their number).
#include <cmath>
#include <cstring>

#include "viewer/viewer_tools.h"

namespace {

using Plane = std::array<double, 4>;

// The warning of a list keyword whose values end early. It names "default.zubel" whatever
// file was read: scripts match this text.
void missingValue(ZubTokens& tk, const char* keyword) {
  tk.say("Warning: missing value for keyword %s in default.zubel \n", keyword);
}

// Reads n reals into out (rounded to float when single); false after the warning.
bool readReals(ZubTokens& tk, const char* keyword, int n, double* out, bool single) {
  for (int i = 0; i < n; i++) {
    double v;
    if (!readDoubleValue(keyword, tk, &v)) {
      missingValue(tk, keyword);
      return false;
    }
    out[i] = single ? (double)(float)v : v;
  }
  return true;
}

// "cutplanenormal" and its kin: false when reading must end (the count).
bool readPlanes(ZubTokens& tk, const char* keyword, bool normal, std::vector<Plane>& planes) {
  planes.clear();
  int n = 0;
  if (!readCountValue(keyword, tk, normal ? 6 : 4, &n)) return false;
  for (int i = 0; i < n; i++) {
    double v[6];
    if (!readReals(tk, keyword, normal ? 6 : 4, v, true)) return true;
    if (normal)
      planes.push_back({v[3], v[4], v[5], -(v[0] * v[3] + v[1] * v[4] + v[2] * v[5])});
    else
      planes.push_back({v[0], v[1], v[2], v[3]});
  }
  return true;
}

// A counted list of reals; false when reading must end (the count).
template <typename T>
bool readList(ZubTokens& tk, const char* keyword, bool single, std::vector<T>& values) {
  values.clear();
  int n = 0;
  if (!readCountValue(keyword, tk, 1, &n)) return false;
  for (int i = 0; i < n; i++) {
    double v;
    if (!readReals(tk, keyword, 1, &v, single)) return true;
    values.push_back((T)v);
  }
  return true;
}

// Five palette levels, each stored when read; the flag is 1 only when all five were read.
void readLevels(ZubTokens& tk, const char* keyword, int& flag, float* levels, bool* read) {
  flag = 1;
  for (int i = 0; i < 5; i++) {
    double v;
    if (!readReals(tk, keyword, 1, &v, true)) {
      flag = 0;
      return;
    }
    levels[i] = (float)v;
    read[i] = true;
  }
}

// "checksurf" and "scrolling": 0 or 1.
void readSwitch(ZubTokens& tk, const char* keyword, bool& has, int& value) {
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
bool readKeyword(const std::string& kw, ZubTokens& tk, ZubParameterFile& f) {
  const char* k = kw.c_str();
  if (kw == "cutplanenormal") return readPlanes(tk, k, true, f.cutNormal);
  if (kw == "cutplaneequation") return readPlanes(tk, k, false, f.cutEquation);
  if (kw == "capplanenormal") return readPlanes(tk, k, true, f.capNormal);
  if (kw == "capplaneequation") return readPlanes(tk, k, false, f.capEquation);
  if (kw == "numberofsubisolines") {
    int n;
    if (readIntValue(k, tk, &n)) f.hasNbrSubIsolines = true, f.nbrSubIsolines = n;
    return true;
  }
  if (kw == "isolines") {
    f.hasIsolines = true;
    return readList(tk, k, true, f.isolines);
  }
  if (kw == "numberofjacobiansubisolines") {
    int n;
    if (readIntValue(k, tk, &n)) f.hasNbrJacSubIsolines = true, f.nbrJacSubIsolines = n < 9 ? n : 9;
    return true;
  }
  if (kw == "jacobianisolines") {
    f.hasJacIsolines = true;
    return readList(tk, k, true, f.jacIsolines);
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
      double v;
      if (!readReals(tk, k, 1, &v, true)) return true;
      f.crd[i] = (float)v;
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
      double v;
      if (!readReals(tk, k, 1, &v, true)) return true;
      f.bbox[i] = v;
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
    tk.say("   Ask Warp solution field %d with scaling %f\n", f.warpithSol, f.warpScale);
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
    return readList(tk, k, false, f.isosurfaces);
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
  const size_t at = name.find(".mesh");
  if (at != std::string::npos) name.erase(at);
  return name + ".zubel";
}

ZubParameterFile zubParseParameterFile(const std::string& text,
                                       const ZubParameterSettings& current) {
  ZubParameterFile f;
  f.warpScale = current.warpScale;
  ZubTokens tk(text);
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

std::string zubApplyParameterFile(const ZubParameterFile& f, ZubParameterSettings& s) {
  std::string out;
  if (!f.cutNormal.empty() || !f.cutEquation.empty()) {
    s.cutPlanes = f.cutNormal;
    s.cutPlanes.insert(s.cutPlanes.end(), f.cutEquation.begin(), f.cutEquation.end());
    out += planeBlock(s.cutPlanes, " user cut planes:");
  }
  if (!f.capNormal.empty() || !f.capEquation.empty()) {
    s.capPlanes = f.capNormal;
    s.capPlanes.insert(s.capPlanes.end(), f.capEquation.begin(), f.capEquation.end());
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
    if (f.crdRead[i]) s.crdPal[i / 2][i % 2] = f.crd[i];
  for (int i = 0; i < 6; i++)
    if (f.bboxRead[i]) s.bbox[i] = f.bbox[i];
  if (f.bboxComplete) s.bboxFromFile = true;
  for (int i = 0; i < 5; i++) {
    if (f.palRead[i]) s.pal[i] = f.pal[i];
    if (f.jacPalRead[i]) s.jacPal[i] = f.jacPal[i];
  }
  if (f.palFlag >= 0) s.palFlag = f.palFlag;
  if (f.jacPalFlag >= 0) s.jacPalFlag = f.jacPalFlag;
  if (f.hasRefColors) s.refColors = f.refColors;
  if (!s.refColors.empty())
    out += "   " + std::to_string(s.refColors.size() / 3) + " colors (references) defined\n";
  return out;
}
