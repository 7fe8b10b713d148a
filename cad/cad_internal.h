// Private to the CAD kernel: what stands behind an egObject handle.
#pragma once

#include <gp_GTrsf.hxx>
#include <TopoDS_Shape.hxx>

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

#include "cad/cad.h"

struct ZubCadFaceTess {
  std::vector<double> xyz, uv;
  std::vector<int> tris;
  // The face, and its edges as it runs along them (a seam twice), numbered from 0 in the
  // body's edge order (-1 for one not among them): what zub_CadGetTessFaceArea measures the
  // triangles against.
  TopoDS_Shape face;
  std::vector<int> edges;
  // The face's own area (OpenCASCADE's integral, -1 until made), its triangles', and whether
  // they miss it by more than the sag allows; areaJudged is false where the integral failed.
  double faceArea = -1, tessArea = 0;
  bool missesArea = false, areaJudged = false;
};

struct ZubCadEdgeTess {
  std::vector<double> xyz, t;
};

struct ZubCadData {
  // Shape of a model, body, face or edge.
  TopoDS_Shape shape;
  // Transform: the matrix, and whether it is a similarity (rotation, uniform scale, shift).
  gp_GTrsf gtrsf;
  bool similarity = true;
  // Model: its bodies. Body: its faces and edges, made at the first request. Both own these.
  std::vector<egObject*> bodies;
  std::vector<egObject*> faces, edges;
  bool toposMade = false;
  // The model or body that owns this object (null for models, free bodies, transforms and
  // tessellations, which are released by zub_CadDeleteObject or with their context).
  egObject* owner = nullptr;
  // Tessellation.
  std::vector<ZubCadFaceTess> faceTess;
  std::vector<ZubCadEdgeTess> edgeTess;
  // Edges along which the tessellation stays open (see zub_CadGetTessOpenEdges), and the sag
  // it was made with.
  int openEdges = 0;
  double sag = 0;
  // Context: every live object made in it, and why the last zub_CadLoadModel in it refused its
  // file (empty when it did not, or the reader found no model there).
  std::unordered_set<egObject*> objects;
  std::string readError;
};

// A new object of `oclass` registered in `context`.
egObject* zubCadNewObject(egObject* context, int oclass);
// A model over `shape`, its bodies split as zub_CadLoadModel describes.
egObject* zubCadNewModel(egObject* context, const TopoDS_Shape& shape);
// Makes the faces and edges of a body (once).
void zubCadMakeTopos(egObject* body);
// Silences OpenCASCADE's console printers (once per process).
void zubCadSilence();
// Bytes this process can still allocate: the least of the system's available memory, what the
// address-space limit leaves, what a memory cgroup leaves, and ZUB_CAD_MEMORY (a whole number
// of bytes, in digits or as a whole decimal number such as 2e9, which can only lower the
// figure; another value is named on one line and not taken); SIZE_MAX when nothing bounds it.
size_t zubCadMemoryLeft();
// What the memory cgroup the process runs in leaves it: its limit less its use, from cgroup
// version 2 (memory.max, memory.current) or, where that gives none, version 1
// (memory.limit_in_bytes, memory.usage_in_bytes); SIZE_MAX when no cgroup bounds it. `proc` is
// the folder of the process tables ("/proc"), `root` a prefix of the mount points ("").
size_t zubCadCgroupLeft(const std::string& proc, const std::string& root);
