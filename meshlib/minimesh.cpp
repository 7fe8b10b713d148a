// Mini-meshes: the rings of surface and volume elements around one entity, held as a layer
// number per vertex, grown and shrunk one ring at a time; the reduction of an object to its
// first layers; and the element-type keywords of the command line.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "meshlib/kinds.h"
#include "meshlib/meshlib.h"

namespace {

// Surface kinds of degrees 1 to 4, then volume kinds of degrees 1 to 4 (tetrahedron, pyramid,
// prism, hexahedron). Edges, corners, ridges and vertices take no part in the layers.
const int surfaceKinds[] = {5, 7, 13, 14, 20, 21, 27, 28};
const int volumeKinds[] = {8, 9, 10, 11, 15, 17, 18, 16, 22, 24, 25, 23, 29, 31, 32, 30};

struct Rows {
  int *idx;
  int count;
  int nod;
};

Rows rowsOf(zub_object *obj, int typ) {
  ZubInt_Status local{};
  Rows r{};
  r.idx = (int *)zub_GetIndicesArray(obj, typ, &r.count, &r.nod, &local);
  if (!r.idx) r.count = 0;
  return r;
}

int vertexCount(zub_object *obj) {
  ZubInt_Status local{};
  int n = 0;
  zub_GetNumberOfEntities(obj, 1, &n, &local);
  return n;
}

struct Keyword {
  const char *word;
  int typ;
};
// In the order of comparison; the first match wins.
const Keyword keywords[] = {
    {"Ver", 1},    {"Cor", 2},    {"Edg", 3},    {"EdgP2", 12}, {"EdgP3", 19}, {"EdgP4", 26},
    {"Rdg", 4},    {"Nor", 130},  {"Tri", 5},    {"TriP2", 13}, {"TriP3", 20}, {"TriP4", 27},
    {"Qua", 7},    {"QuaQ2", 14}, {"QuaQ3", 21}, {"QuaQ4", 28}, {"Tet", 8},    {"TetP2", 15},
    {"TetP3", 22}, {"TetP4", 29}, {"Pyr", 9},    {"PyrP2", 17}, {"PyrP3", 24}, {"PyrP4", 31},
    {"Pri", 10},   {"PriP2", 18}, {"PriP3", 25}, {"PriP4", 32}, {"Hex", 11},   {"HexQ2", 16},
    {"HexQ3", 23}, {"HexQ4", 30},
};

// Zeroes the rows of the elements of one kind that the mini-mesh does not keep (kept: one flag
// per element, 1-based), leaving them to the removal of invalid elements.
void zeroRowsNotKept(zub_object *obj, int typ, const int *kept) {
  const Rows r = rowsOf(obj, typ);
  for (int e = 1; e <= r.count; e++)
    if (!kept || !kept[e]) memset(&r.idx[(size_t)e * r.nod], 0, sizeof(int) * (size_t)r.nod);
}

}  // namespace

// An element stays when every one of its nodes, high-order nodes included, carries a layer
// from 1 to the current level. Ring k + 1 is made of the elements that share a node with ring
// k, so every element of a ring stays, and so does an element all of whose vertices some
// other elements brought into the layers: the mini-mesh is the set of elements the layers
// span, without dents between its rings.
int zub_GetMiniMeshKeptElements(zub_object *obj, int *kept[ZUB_MINIMESH_TYPE_SLOTS], ZubInt_Status *status) {
  if (!kept) {
    setStatusMessage(status, "NULL (kept) parameter on input\n");
    return 2;
  }
  for (int t = 0; t < ZUB_MINIMESH_TYPE_SLOTS; t++) kept[t] = nullptr;
  if (!obj || !obj->miniMeshLayer) {
    setStatusMessage(status, obj ? "No mini-mesh layers in the object\n" : "NULL (ZubObject) parameter on input\n");
    return 2;
  }
  const int *layer = obj->miniMeshLayer;
  const int level = obj->nbrMiniMeshLayers;
  const int nbrVer = vertexCount(obj);
  const auto stays = [&](const int *row, int nod) {
    for (int j = 0; j < nod; j++)
      if (row[j] < 1 || row[j] > nbrVer || layer[row[j]] < 1 || layer[row[j]] > level) return false;
    return true;
  };
  // One flag array, all 0, per kind that has elements.
  const auto allocate = [&](int typ) {
    const Rows r = rowsOf(obj, typ);
    if (r.count > 0) kept[typ] = (int *)calloc((size_t)r.count + 1, sizeof(int));
    return r.count <= 0 || kept[typ];
  };
  bool allocated = true;
  for (int typ : surfaceKinds) allocated = allocate(typ) && allocated;
  for (int typ : volumeKinds) allocated = allocate(typ) && allocated;
  if (!allocated) {
    zub_FreeMiniMeshKeptElements(kept);
    setStatusMessage(status, "Not enough memory for the mini-mesh elements\n");
    return 2;
  }
  const auto mark = [&](int typ) {
    const Rows r = rowsOf(obj, typ);
    for (int e = 1; e <= r.count; e++) kept[typ][e] = stays(&r.idx[(size_t)e * r.nod], r.nod) ? 1 : 0;
  };
  for (int typ : surfaceKinds) mark(typ);
  for (int typ : volumeKinds) mark(typ);
  return 0;
}

void zub_FreeMiniMeshKeptElements(int *kept[ZUB_MINIMESH_TYPE_SLOTS]) {
  if (!kept) return;
  for (int t = 0; t < ZUB_MINIMESH_TYPE_SLOTS; t++) {
    free(kept[t]);
    kept[t] = nullptr;
  }
}

int zub_InitializeMiniMesh(zub_object *obj) {
  if (!obj) return 2;
  free(obj->miniMeshLayer);
  const int n = vertexCount(obj);
  obj->miniMeshLayer = (int *)calloc((size_t)(n > 0 ? n : 0) + 1, sizeof(int));
  obj->nbrMiniMeshLayers = 0;
  return obj->miniMeshLayer ? 0 : 2;
}

int zub_OneMoreVisibleMiniMesh(zub_object *obj) {
  if (!obj || !obj->miniMeshLayer) return 2;
  int *layer = obj->miniMeshLayer;
  const int L = obj->nbrMiniMeshLayers;
  const int nbrVer = vertexCount(obj);
  const auto grow = [&](int typ) {
    const Rows r = rowsOf(obj, typ);
    for (int e = 1; e <= r.count; e++) {
      const int *row = &r.idx[(size_t)e * r.nod];
      bool touched = false;
      for (int j = 0; j < r.nod && !touched; j++) touched = row[j] >= 1 && row[j] <= nbrVer && layer[row[j]] == L;
      if (!touched) continue;
      for (int j = 0; j < r.nod; j++)
        if (row[j] >= 1 && row[j] <= nbrVer && layer[row[j]] <= 0) layer[row[j]] = L + 1;
    }
  };
  for (int typ : surfaceKinds) grow(typ);
  for (int typ : volumeKinds) grow(typ);
  obj->nbrMiniMeshLayers = L + 1;
  return 0;
}

int zub_OneLessVisibleMiniMesh(zub_object *obj) {
  if (!obj) return 2;
  const int level = obj->nbrMiniMeshLayers;
  if (level <= 1 || !obj->miniMeshLayer) return 0;
  const int nbrVer = vertexCount(obj);
  for (int v = 1; v <= nbrVer; v++)
    if (obj->miniMeshLayer[v] >= level) obj->miniMeshLayer[v] = 0;
  obj->nbrMiniMeshLayers = level - 1;
  return 0;
}

int zub_ModifyObjectToMinimesh(zub_object *obj, int typ, int num, int nbrLayers, ZubInt_Status *status) {
  if (!obj) {
    setStatusMessage(status, "NULL (ZubObject) parameter on input\n");
    return 2;
  }
  const int nbrVer = vertexCount(obj);
  const Rows seed = typ == 1 ? Rows{} : rowsOf(obj, typ);
  // The entity number comes from the command line: a number outside the entities of its type
  // would read past the arrays. A type without entities seeds nothing and is let through.
  const int count = typ == 1 ? nbrVer : seed.count;
  if (count > 0 && (num < 1 || num > count)) {
    setStatusMessage(status, "Entity %d out of range: type %d has entities 1 to %d\n", num, typ, count);
    printf("  Entity %d out of range: type %d has entities 1 to %d\n", num, typ, count);
    return 2;
  }
  if (zub_InitializeMiniMesh(obj) != 0) {
    setStatusMessage(status, "Not enough memory for the mini-mesh layers\n");
    return 2;
  }
  int *layer = obj->miniMeshLayer;
  obj->nbrMiniMeshLayers = 1;
  if (typ == 1) {
    if (count > 0) layer[num] = 1;
    zub_OneMoreVisibleMiniMesh(obj);
  } else if (count > 0) {
    const int *row = &seed.idx[(size_t)num * seed.nod];
    for (int j = 0; j < seed.nod; j++)
      if (row[j] >= 1 && row[j] <= nbrVer) layer[row[j]] = 1;
  }
  for (int k = 1; k < nbrLayers; k++) zub_OneMoreVisibleMiniMesh(obj);

  // The elements outside the mini-mesh get their rows zeroed and go with the invalid ones.
  int *kept[ZUB_MINIMESH_TYPE_SLOTS];
  if (zub_GetMiniMeshKeptElements(obj, kept, status) != 0) return 2;
  for (int typ : surfaceKinds) zeroRowsNotKept(obj, typ, kept[typ]);
  for (int typ : volumeKinds) zeroRowsNotKept(obj, typ, kept[typ]);
  zub_FreeMiniMeshKeptElements(kept);
  zub_RemoveInvalidElements(obj, 0, status);
  return 0;
}

const char *zub_GetCommandLineTypKeyword(int i, int *typ) {
  if (i < 0 || i >= (int)(sizeof keywords / sizeof keywords[0])) return nullptr;
  if (typ) *typ = keywords[i].typ;
  return keywords[i].word;
}

int zub_GetTypFromCommandLine(const char *word) {
  for (const Keyword &k : keywords)
    if (word && strcmp(word, k.word) == 0) return k.typ;
  // The keyword is the user's text: printed as data, never as a format.
  printf("%% Unknown type %s \n", word ? word : "");
  // The help line has always spelled the degree-4 edge "EgpP4"; the keyword accepted is "EdgP4".
  printf("  Types are Ver, Cor, Edg, EdgP2, EdgP3, EgpP4, Rdg, Nor,"
         " Tri, TriP2, TriP3, TriP4, Qua, QuaQ2, QuaQ3, QuaQ4,"
         " Tet, TetP2, TetP3, TetP4, Pyr, PyrP2, PyrP3, PyrP4, Pri, PriP2, PriP3, PriP4, Hex, HexQ2, HexQ3, HexQ4 \n");
  return -1;
}
