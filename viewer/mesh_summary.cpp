// The mesh summary of the terminal panel: the dimension and every kind and degree with
// entities, prisms before hexahedra and pyramids last; polygons are not counted.
#include <cstdio>

#include "meshlib/meshlib.h"
#include "viewer/viewer_tools.h"

namespace {

// Pairs a mesh library getter with its printed name, so one loop can handle every kind of entity;
// a getter fits only if it has this exact signature and returns 0 on success.
struct SummaryRow {
  int (*count)(zub_object*, int*, ZubInt_Status*);
  // Padded with spaces to 19 characters, because the format that prints it sets no width; a
  // shorter or longer label would shift its number out of the column.
  const char* label;
};

// Row order is print order, and a new kind needs only a new row here.
const SummaryRow kRows[] = {
    {zub_GetNumberOfVertices, "Vertices           "},
    {zub_GetNumberOfCorners, "Corners            "},
    {zub_GetNumberOfNormals, "Normals            "},
    {zub_GetNumberOfEdges, "Edges              "},
    {zub_GetNumberOfRidges, "Ridges             "},
    {zub_GetNumberOfP2Edges, "P2-Edges           "},
    {zub_GetNumberOfP3Edges, "P3-Edges           "},
    {zub_GetNumberOfP4Edges, "P4-Edges           "},
    {zub_GetNumberOfTriangles, "Triangles          "},
    {zub_GetNumberOfP2Triangles, "P2-Triangles       "},
    {zub_GetNumberOfP3Triangles, "P3-Triangles       "},
    {zub_GetNumberOfP4Triangles, "P4-Triangles       "},
    {zub_GetNumberOfQuadrilaterals, "Quadrilaterals     "},
    {zub_GetNumberOfQ2Quadrilaterals, "Q2-Quadrilaterals  "},
    {zub_GetNumberOfQ3Quadrilaterals, "Q3-Quadrilaterals  "},
    {zub_GetNumberOfQ4Quadrilaterals, "Q4-Quadrilaterals  "},
    {zub_GetNumberOfTetrahedra, "Tetrahedra         "},
    {zub_GetNumberOfP2Tetrahedra, "P2-Tetrahedra      "},
    {zub_GetNumberOfP3Tetrahedra, "P3-Tetrahedra      "},
    {zub_GetNumberOfP4Tetrahedra, "P4-Tetrahedra      "},
    {zub_GetNumberOfPrisms, "Prisms             "},
    {zub_GetNumberOfP2Prisms, "P2-Prisms          "},
    {zub_GetNumberOfP3Prisms, "P3-Prisms          "},
    {zub_GetNumberOfP4Prisms, "P4-Prisms          "},
    {zub_GetNumberOfHexahedra, "Hexahedra          "},
    {zub_GetNumberOfQ2Hexahedra, "Q2-Hexahedra       "},
    {zub_GetNumberOfQ3Hexahedra, "Q3-Hexahedra       "},
    {zub_GetNumberOfQ4Hexahedra, "Q4-Hexahedra       "},
    {zub_GetNumberOfPyramids, "Pyramids           "},
    {zub_GetNumberOfP2Pyramids, "P2-Pyramids        "},
    {zub_GetNumberOfP3Pyramids, "P3-Pyramids        "},
    {zub_GetNumberOfP4Pyramids, "P4-Pyramids        "},
};

}  // namespace

std::string zubMeshSummaryText(zub_object* obj) {
  if (!obj) std::printf("printMeshTermInfo: no object found!");
  std::string text;
  ZubInt_Status status = {};
  // Reused for each line; a count line takes 12 + 19 + 12 + 2 = 45 characters, well within the
  // buffer.
  char line[128];
  int dim = 0;
  // If the dimension can't be read, its line is dropped and the counts still follow.
  if (zub_GetDimension(obj, &dim, &status) == 0) {
    std::snprintf(line, sizeof line, "  Dimension %d  \n", dim);
    text += line;
  }
  for (const SummaryRow& row : kRows) {
    int n = 0;
    // A failed getter and an empty kind are both skipped silently, so a missing line doesn't prove
    // a count of zero.
    if (row.count(obj, &n, &status) != 0 || n <= 0) continue;
    // An int needs at most 11 characters, sign included, so the 12-wide field keeps the numbers
    // right-aligned.
    std::snprintf(line, sizeof line, "  Number Of %s%12d \n", row.label, n);
    text += line;
  }
  return text;
}
