// The typed lists of the mesh-modification slots and the view kept across their scene rebuilds
// (mesh_edit.h says what each does).
#include "gui/mesh_edit.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "meshlib/meshlib.h"
#include "viewer/zubmeshviewer.h"

namespace {

// strtol clamped to the int range, as the list parser of the mesh library reads its numbers.
long long readInt(const char* text, char** end)
{
  errno = 0;
  long v = std::strtol(text, end, 10);
  if (v > INT_MAX) v = INT_MAX;
  if (v < INT_MIN) v = INT_MIN;
  return v;
}

}  // namespace

std::vector<int> zubReadEntityList(const QByteArray& text, const ZubListBound& bound,
                                   bool* refused, std::vector<std::string>* unknown)
{
  auto admitted = [&](long long v) {
    if (bound.values) return std::binary_search(bound.values->begin(), bound.values->end(), v);
    return v >= bound.lo && v <= bound.hi;
  };
  if (refused) *refused = false;
  std::vector<int> out;
  // Pieces as NUL-terminated strings: the text may be of any length.
  std::string all(text.constData(), (size_t)text.size());
  size_t at = 0;
  while (at <= all.size()) {
    size_t stop = all.find_first_of(" ,", at);
    if (stop == std::string::npos) stop = all.size();
    const std::string piece = all.substr(at, stop - at);
    at = stop + 1;
    if (piece.empty()) continue;
    char* end = nullptr;
    const long long a = readInt(piece.c_str(), &end);
    long long b = a;
    if (*end) b = readInt(end + 1, &end);
    const size_t before = out.size();
    if (a == b) {
      if (!unknown || admitted(a)) out.push_back((int)a);
    } else {
      if (bound.values) {
        const std::vector<int>& v = *bound.values;
        for (auto it = std::lower_bound(v.begin(), v.end(), (int)a); it != v.end() && *it <= b;
             ++it)
          out.push_back(*it);
      } else {
        for (long long k = std::max(a, bound.lo); k <= std::min(b, bound.hi); k++)
          out.push_back((int)k);
      }
    }
    if (unknown && out.size() == before) unknown->push_back(piece);
    if (out.size() > (size_t)UTI_MAX_LIST_VALUES) {
      std::fprintf(stderr, "  The list holds more than %d values, ignored\n",
                   (int)UTI_MAX_LIST_VALUES);
      if (refused) *refused = true;
      return {};
    }
  }
  return out;
}

ZubViewKeeper::ZubViewKeeper(ZubMeshViewer* v)
    : viewer(v), file(QDir::tempPath() + "/zubel-view-XXXXXX.state")
{
  viewer->getClipPlane(plane);
  if (!file.open()) return;
  file.close();
  const QByteArray name = file.fileName().toLocal8Bit();
  std::string writable(name.constData());
  viewer->writeState(&writable[0], true);
  // The state writer replaces the file through a rename: ask the name, not the open handle.
  written = QFileInfo(file.fileName()).size() > 0;
}

void ZubViewKeeper::restore()
{
  if (written) {
    viewer->loadState(file.fileName().toLocal8Bit().constData(), true);
    return;
  }
  viewer->setClipPlane(plane[0], plane[1], plane[2], plane[3]);
  if (viewer->getuseCutPlane()) {
    if (viewer->getCapping())
      viewer->updateCappingPlaneEntities();
    else
      viewer->updateCutPlaneEntities();
  }
}
