// Private to the viewer: the per-degree tables of scene building and of the field updates.
// For degree d (1 to 4) the volume kinds come in the order tetrahedron, pyramid, prism,
// hexahedron (the volume position k), the faces in the order triangle, quadrilateral.
#pragma once

#include "render/zubtables.h"

struct ZubDegreeTables {
  int volTypes[4];     // entity type codes of the volume kinds
  int volSolTypes[4];  // their field type codes
  int usrCutTypes[2];  // face codes of the user planes
  int srfTypes[2];     // surface entity type codes
};

constexpr ZubDegreeTables kZubDegreeTables[4] = {
    {{EntTyp::Tetrahedron, EntTyp::Pyramid, EntTyp::Prism, EntTyp::Hexahedron},
     {SolTyp::Tetrahedron, SolTyp::Pyramid, SolTyp::Prism, SolTyp::Hexahedron},
     {EntTyp::UsrCutFace, EntTyp::UsrCutFace + 1},
     {EntTyp::Triangle, EntTyp::Quadrilateral}},
    {{EntTyp::P2Tetrahedron, EntTyp::P2Pyramid, EntTyp::P2Prism, EntTyp::Q2Hexahedron},
     {SolTyp::P2Tetrahedron, SolTyp::P2Pyramid, SolTyp::P2Prism, SolTyp::Q2Hexahedron},
     {EntTyp::UsrCutFace + 2, EntTyp::UsrCutFace + 3},
     {EntTyp::P2Triangle, EntTyp::Q2Quadrilateral}},
    {{EntTyp::P3Tetrahedron, EntTyp::P3Pyramid, EntTyp::P3Prism, EntTyp::Q3Hexahedron},
     {SolTyp::P3Tetrahedron, SolTyp::P3Pyramid, SolTyp::P3Prism, SolTyp::Q3Hexahedron},
     {EntTyp::UsrCutFace + 4, EntTyp::UsrCutFace + 5},
     {EntTyp::P3Triangle, EntTyp::Q3Quadrilateral}},
    {{EntTyp::P4Tetrahedron, EntTyp::P4Pyramid, EntTyp::P4Prism, EntTyp::Q4Hexahedron},
     {SolTyp::P4Tetrahedron, SolTyp::P4Pyramid, SolTyp::P4Prism, SolTyp::Q4Hexahedron},
     {EntTyp::UsrCutFace + 6, EntTyp::UsrCutFace + 7},
     {EntTyp::P4Triangle, EntTyp::Q4Quadrilateral}},
};

// Working copy of one degree's tables with its volume counts, as the builders take them
// (non-const int arrays).
struct ZubDegreeRow {
  int volCounts[4] = {0, 0, 0, 0};
  int volTypes[4];
  int volSolTypes[4];
  int usrCutTypes[2];
  int srfTypes[2];
  int volTotal = 0;
};

// Slot of a surface type in the viewer's surface reference lists and link arrays:
// srfRefLst in the order P1..P4 triangles, Q1..Q4 quadrilaterals; -1 for other types.
inline int zubSurfaceRefSlot(int typ) {
  const int order[8] = {EntTyp::Triangle,      EntTyp::P2Triangle,      EntTyp::P3Triangle,
                        EntTyp::P4Triangle,    EntTyp::Quadrilateral,   EntTyp::Q2Quadrilateral,
                        EntTyp::Q3Quadrilateral, EntTyp::Q4Quadrilateral};
  for (int i = 0; i < 8; i++)
    if (order[i] == typ) return i;
  return -1;
}
// Slot of a surface type among the eight srfVolLinks arrays: P1 triangles, Q1
// quadrilaterals, P2 triangles, Q2 quadrilaterals, ...; -1 for other types.
inline int zubSurfaceLinkSlot(int typ) {
  const int order[8] = {EntTyp::Triangle,   EntTyp::Quadrilateral,   EntTyp::P2Triangle,
                        EntTyp::Q2Quadrilateral, EntTyp::P3Triangle, EntTyp::Q3Quadrilateral,
                        EntTyp::P4Triangle, EntTyp::Q4Quadrilateral};
  for (int i = 0; i < 8; i++)
    if (order[i] == typ) return i;
  return -1;
}
