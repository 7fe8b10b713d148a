// The unit cube as two polyhedra (references 7 and 8) on its six faces, the second one with the
// faces reversed; the faces are also boundary polygons (reference 3). Vertex (i, j, k) is
// 1 + i + 2 j + 4 k. `extra`, when given, is one more boundary polygon (reference 3) after the
// six faces. Text of the mesh-file format.
#pragma once

#include <string>
#include <vector>

inline std::string twoPolyhedralCubes(const std::vector<int>& extra = {}) {
  const std::string faces = "1 2 4 3\n5 6 8 7\n1 2 6 5\n3 4 8 7\n1 3 7 5\n2 4 8 6\n";
  std::string headers;
  for (int f = 0; f < 6; f++) headers += std::to_string(1 + 4 * f) + " 3\n";
  std::string mesh = "MeshVersionFormatted 2\nDimension 3\nVertices\n8\n";
  for (int v = 0; v < 8; v++)
    mesh += std::to_string(v & 1) + " " + std::to_string((v >> 1) & 1) + " " +
            std::to_string((v >> 2) & 1) + " 0\n";
  std::string extraHeader, extraVertices;
  if (!extra.empty()) {
    extraHeader = "25 3\n";
    for (size_t i = 0; i < extra.size(); i++) extraVertices += (i ? " " : "") + std::to_string(extra[i]);
    extraVertices += "\n";
  }
  return mesh + "BoundaryPolygonHeaders\n" + std::to_string(extra.empty() ? 6 : 7) + "\n" + headers + extraHeader +
         "BoundaryPolygonVertices\n" + std::to_string(24 + extra.size()) + "\n" + faces + extraVertices +
         "InnerPolygonHeaders\n6\n" + headers + "InnerPolygonVertices\n24\n" + faces +
         "PolyhedraHeaders\n2\n1 7\n7 8\nPolyhedraFaces\n12\n1 2 3 4 5 6\n-1 -2 -3 -4 -5 -6\nEnd\n";
}
