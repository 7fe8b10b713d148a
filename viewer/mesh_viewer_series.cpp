// Series of field files shown one after the other on the loaded mesh (forwards, backwards,
// the whole series, one file per tick of the player timer), and the coordinate warp along a
// vector field.
#include <QFileInfo>
#include <QString>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "viewer/viewer_shell.h"
#include "viewer/viewer_tools.h"
#include "viewer/zubmeshviewer.h"

namespace {

const char* const kBlanks = " \t\r\f\v";

// True when name names a file that can be opened for reading (a folder is none).
bool namesFile(const std::string& name) {
  const QFileInfo info(QString::fromLocal8Bit(name.c_str()));
  return info.exists() && !info.isDir();
}

// The field file a line names: its first blank-separated word, what follows it (a time, a
// step, as solvers write them) left aside; or, where that word names no file and the whole
// line without the blanks around it does, the whole line ("my field.sol"). Empty for a blank
// line. Lines are read whole, so a long name stays one name.
std::string lineName(const std::string& line) {
  const size_t b = line.find_first_not_of(kBlanks);
  if (b == std::string::npos) return "";
  const size_t e = line.find_first_of(kBlanks, b);
  std::string first = line.substr(b, e == std::string::npos ? std::string::npos : e - b);
  if (e == std::string::npos || namesFile(first)) return first;
  std::string whole = line.substr(b, line.find_last_not_of(kBlanks) + 1 - b);
  return namesFile(whole) ? whole : first;
}

}  // namespace

bool ZubMeshViewer::readSolutionsFilesNames(const char* listFile) {
  std::ifstream in(listFile ? listFile : "");
  // A folder opens like a file but cannot be read: it is no list.
  if (!listFile || !in || QFileInfo(QString::fromLocal8Bit(listFile)).isDir()) {
    std::printf("  no file %s found \n", listFile ? listFile : "");
    return false;
  }
  std::vector<std::string> names;
  for (std::string line; std::getline(in, line);) {
    std::string name = lineName(line);
    if (!name.empty()) names.push_back(std::move(name));
  }
  if (names.empty()) return true;
  std::printf("  Successfully open %s and %d files will be used \n", listFile, (int)names.size());
  solFileNames = std::move(names);
  nbrSolFiles = (int)solFileNames.size();
  iSolFile = 0;
  if (ren.SolOn == 0 && ren.IsoOn == 0) setRenSolOn(1);
  return true;
}

bool ZubMeshViewer::showSeriesFile(int i) {
  iSolFile = i;
  if (nbrSolFiles <= 0 || i < 0 || i >= (int)solFileNames.size()) return true;
  if (addSolution(solFileNames[i].c_str())) return true;
  dropObjectFields();
  return false;
}

bool ZubMeshViewer::playSeries() {
  if (nbrSolFiles <= 0) return true;
  if (iSolFile >= nbrSolFiles - 1) iSolFile = 0;
  bool all = true;
  for (int i = iSolFile; i < nbrSolFiles; i++) {
    all = showSeriesFile(i) && all;
    renderNow();
  }
  return all;
}

void ZubMeshViewer::allSolPlayAll() { playSeries(); }

void ZubMeshViewer::animateSolPlayAll() {
  if (iSolFile >= nbrSolFiles - 1) iSolFile = -1;
  showSeriesFile(iSolFile + 1);
  renderNow();
}

void ZubMeshViewer::allSolsPrev() {
  if (iSolFile <= 0) return;
  showSeriesFile(iSolFile - 1);
  renderNow();
}

void ZubMeshViewer::allSolsNext() {
  if (iSolFile >= nbrSolFiles - 1) return;
  showSeriesFile(iSolFile + 1);
  renderNow();
}

void ZubMeshViewer::applyCrdWarp() {
  if (warpField <= 0 || warpOn) return;
  QWidget* main = mainWindow();
  if (main && zubViewerShell().applyCrdWarp) zubViewerShell().applyCrdWarp(main);
}

const double* ZubMeshViewer::warpVectors(int field, int* nbrVer, int* meshDim) const {
  *nbrVer = 0;
  *meshDim = 3;
  if (!obj || field <= 0) return nullptr;
  ZubInt_Status status = {};
  int nbrEnt = 0, kind = 0, ite = 0, deg = 0, nbrNod = 0;
  double tim = 0;
  const double* vec = zub_GetSolutionsArray(obj, SolTyp::Vertex, field, &nbrEnt, &kind, &ite,
                                            &tim, &deg, &nbrNod, &status);
  zub_GetDimension(obj, meshDim, &status);
  zub_GetNumberOfEntities(obj, EntTyp::Vertex, nbrVer, &status);
  if (!vec || zub_GetSolSize(*meshDim, kind, nbrNod) != *meshDim || nbrEnt != *nbrVer ||
      !obj->verCrd)
    return nullptr;
  return vec;
}

double ZubMeshViewer::warpedExtent(int field, double scaling) const {
  int nbrVer = 0, meshDim = 3;
  const double* vec = warpVectors(field, &nbrVer, &meshDim);
  if (!vec || nbrVer < 1) return 0;
  // From the unwarped coordinates, as the warp takes them; the axes a 2-D field leaves as they
  // are count too.
  const double* base = warpOn && obj->warpCrd ? obj->warpCrd : obj->verCrd;
  double box[6] = {INFINITY, -INFINITY, INFINITY, -INFINITY, INFINITY, -INFINITY};
  for (int v = 1; v <= nbrVer; v++)
    for (int k = 0; k < 3; k++) {
      const double x = base[3 * (size_t)v + k] + (k < meshDim ? scaling * vec[(size_t)v * meshDim + k] : 0);
      if (std::isnan(x)) return INFINITY;
      box[2 * k] = std::fmin(box[2 * k], x);
      box[2 * k + 1] = std::fmax(box[2 * k + 1], x);
    }
  return zubBoxExtent(box, 6);
}

bool ZubMeshViewer::warpCoordinates(int field, double scaling) {
  if (!obj || field <= 0) return false;
  std::printf("  Warp with vector field %d with scaling %s \n", field, zubFixedText(scaling).c_str());
  // The field is checked before anything changes: a field that is missing, not a vector of
  // the mesh's dimension or not one value per vertex leaves coordinates, scene and flag alone.
  int meshDim = 3, nbrVer = 0;
  const double* vec = warpVectors(field, &nbrVer, &meshDim);
  if (!vec) return false;
  // So does a factor that takes the mesh's box beyond what the view draws: the view would be
  // empty, or the mesh gone beyond single precision and every plane and box after it infinite.
  const double extent = warpedExtent(field, scaling);
  if (!(extent < kZubLargestDrawn)) {
    say("Warp: the factor " + zubNumberText(scaling) + " " + zubWarpBeyondText(extent) + ": the mesh is not warped");
    return false;
  }
  const size_t n = 3 * ((size_t)nbrVer + 1);
  if (!obj->warpCrd) {
    obj->warpCrd = (double*)std::malloc(n * sizeof(double));
    if (!obj->warpCrd) return false;
    std::memcpy(obj->warpCrd, obj->verCrd, n * sizeof(double));
  }
  // The warp is added to the coordinates as they are; coordinates that carry a warp already
  // start again from the kept ones, so that one warp is never added on top of another.
  const double* base = warpOn ? obj->warpCrd : obj->verCrd;
  for (int v = 1; v <= nbrVer; v++)
    for (int k = 0; k < meshDim; k++)
      obj->verCrd[3 * (size_t)v + k] =
          base[3 * (size_t)v + k] + scaling * vec[(size_t)v * meshDim + k];
  warpOn = true;
  freeScene();
  displayObject(obj, false);
  renderNow();
  return true;
}

bool ZubMeshViewer::restoreCoordinates() {
  if (!obj || !warpOn || !obj->warpCrd || !obj->verCrd) return false;
  int nbrVer = 0, meshDim = 3;
  ZubInt_Status status = {};
  zub_GetNumberOfEntities(obj, EntTyp::Vertex, &nbrVer, &status);
  zub_GetDimension(obj, &meshDim, &status);
  for (int v = 1; v <= nbrVer; v++)
    for (int k = 0; k < meshDim; k++) obj->verCrd[3 * (size_t)v + k] = obj->warpCrd[3 * (size_t)v + k];
  // The rebuild runs while the flag still says warped, so that it does not warp again.
  freeScene();
  displayObject(obj, false);
  warpOn = false;
  return true;
}
