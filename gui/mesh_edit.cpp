// The typed lists of the mesh-modification slots and the view kept across their scene rebuilds
// (mesh_edit.h says what each does).
#include "gui/mesh_edit.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "meshlib/meshlib.h"
#include "viewer/zubmeshviewer.h"

std::vector<int> zubReadEntityList(const QByteArray& text, const ZubListBound& bound,
                                   bool* refused, std::vector<std::string>* unknown,
                                   ZubMeshViewer* viewer)
{
  auto admitted = [&](long long v) {
    if (bound.values) return std::binary_search(bound.values->begin(), bound.values->end(), v);
    return v >= bound.lo && v <= bound.hi;
  };
  if (refused) *refused = false;
  std::vector<int> out;
  // The text as a NUL-terminated string: it may be of any length.
  const std::string all(text.constData(), (size_t)text.size());
  size_t at = 0;
  auto refuse = [&](const std::string& why) {
    const std::string line = "The list \"" + all + "\" cannot be read " + why +
                             ": a list holds integers and ranges such as 1,2-10,150; nothing is done";
    std::printf("  %s \n", line.c_str());
    std::fflush(stdout);
    if (viewer) viewer->printTerm(QString::fromStdString(line));
    if (refused) *refused = true;
  };
  for (uti_ListPiece p; uti_NextListPiece(all.c_str(), &at, &p);) {
    const std::string piece = all.substr(p.start, p.length);
    // An empty place between commas stands where a number was meant: which one cannot be
    // known, so the list is refused wherever it is typed, as on the command line.
    if (p.length == 0) {
      refuse("at character " + std::to_string(p.start + 1) + ", an empty place between commas");
      return {};
    }
    // A piece the grammar cannot read names nothing: it is left out and named, or, where
    // nothing names what is left out, the list is refused.
    if (!p.exact) {
      if (unknown) {
        unknown->push_back(piece);
        continue;
      }
      refuse("at \"" + piece + "\"");
      return {};
    }
    const long long a = p.first, b = p.last;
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
