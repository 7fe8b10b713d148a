// The line that names the lists beside the elements a write of a new mesh leaves out: what the
// written object holds fewer of than the mesh it was made from, grouped by why.
#include <string>

#include "kmf/kmf.h"
#include "meshlib/meshlib.h"
#include "viewer/viewer_tools.h"

namespace {

enum class Why { Edges, Vertices, Polygons };

int polygonCount(const zub_object* o, int KmfPolyhedralStructure::*count)
{
  return o && o->polStr ? o->polStr->*count : 0;
}

struct ListRow {
  const char *one, *many;
  int (*count)(const zub_object*);
  Why why;
};

// In the order of the file's keywords; each group's reason follows its last entry.
const ListRow kRows[] = {
    {"ridge", "ridges", [](const zub_object* o) { return o->ridIdx ? o->nbrRid : 0; }, Why::Edges},
    {"required edge", "required edges", [](const zub_object* o) { return o->reqEdg ? o->nbrReqEdg : 0; }, Why::Edges},
    {"required vertex", "required vertices", [](const zub_object* o) { return o->reqVer ? o->nbrReqVer : 0; },
     Why::Vertices},
    {"normal link", "normal links", [](const zub_object* o) { return o->norAtVer ? o->nbrNorAtVer : 0; },
     Why::Vertices},
    {"tangent link", "tangent links", [](const zub_object* o) { return o->tanAtVer ? o->nbrTanAtVer : 0; },
     Why::Vertices},
    {"boundary polygon", "boundary polygons",
     [](const zub_object* o) { return polygonCount(o, &KmfPolyhedralStructure::NmbBndHdr); }, Why::Polygons},
    {"inner polygon", "inner polygons",
     [](const zub_object* o) { return polygonCount(o, &KmfPolyhedralStructure::NmbInnHdr); }, Why::Polygons},
    {"polyhedron", "polyhedra", [](const zub_object* o) { return polygonCount(o, &KmfPolyhedralStructure::NmbVolHdr); },
     Why::Polygons},
};

}  // namespace

std::string zubListsLeftOutText(const zub_object* source, const zub_object* written, const char* polygonsWhy)
{
  if (!source || !written) return "";
  const Why order[] = {Why::Edges, Why::Vertices, Why::Polygons};
  std::string line;
  for (Why why : order) {
    std::string group;
    for (const ListRow& r : kRows) {
      const int left = r.why == why ? r.count(source) - r.count(written) : 0;
      if (left <= 0) continue;
      group += (group.empty() ? "" : ", ") + std::to_string(left) + " " + (left == 1 ? r.one : r.many);
    }
    if (group.empty()) continue;
    const char* reason = why == Why::Edges      ? "their edges are not written"
                         : why == Why::Vertices ? "their vertices are not written"
                         : polygonsWhy          ? polygonsWhy
                                                : "not written";
    line += (line.empty() ? "Left out: " : ", ") + group + " (" + reason + ")";
  }
  return line;
}
