// References from connected components: surface elements joined through shared edges, or
// edges joined through shared end vertices, numbered 1, 2, 3 ... in the order found; and the
// printer of integers with thousands separators that reports such counts.
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "meshlib/kinds.h"
#include "meshlib/meshlib.h"

namespace {

// Surface type codes by degree (kind 0 triangles, kind 1 quadrilaterals) and edge codes by
// degree; row 0 is not used.
const int surfaceTypes[5][2] = {{0, 0}, {5, 7}, {13, 14}, {20, 21}, {27, 28}};
const int edgeTypes[5] = {0, 3, 12, 19, 26};

// The reference array of a kind with entities. A kind whose elements came without one gets a
// zero-filled array, so that its elements can carry their component number.
int *referencesOf(zub_object *obj, int typ, int count) {
  const ZubKind *k = zubKindOf(typ);
  if (!k || count < 1) return nullptr;
  if (!(obj->*k->ref)) obj->*k->ref = (int *)calloc((size_t)count + 1, sizeof(int));
  return obj->*k->ref;
}

// Numbers the components of a graph given as neighbour slots: slots per entity, neighbour
// number (0 = none) and its kind. Seeds are taken in the order of the kinds, each from entity 1,
// among the entities whose reference is still 0; a pushed entity is numbered at once, so it
// enters the stack only once.
struct Graph {
  int kinds;
  int count[2];
  int *ref[2];
  int slots;
  int *nbr[2];   // (count + 1) x slots
  int *kin[2];
};

int numberComponents(Graph &g) {
  const int total = g.count[0] + (g.kinds > 1 ? g.count[1] : 0);
  int *stackElt = (int *)malloc(sizeof(int) * ((size_t)total + 1));
  int *stackKin = (int *)malloc(sizeof(int) * ((size_t)total + 1));
  int c = 0;
  if (stackElt && stackKin) {
    int cursor = 0;  // position in the order: all of kind 0, then all of kind 1
    for (;;) {
      int seed = 0, seedKind = 0;
      for (; cursor < total; cursor++) {
        const int kind = cursor < g.count[0] ? 0 : 1;
        const int e = kind ? cursor - g.count[0] + 1 : cursor + 1;
        if (g.ref[kind][e] == 0) {
          seed = e;
          seedKind = kind;
          break;
        }
      }
      if (!seed) break;
      c++;
      g.ref[seedKind][seed] = c;
      int top = 0;
      stackElt[top] = seed;
      stackKin[top++] = seedKind;
      while (top > 0) {
        --top;
        const int e = stackElt[top], kind = stackKin[top];
        for (int m = 0; m < g.slots; m++) {
          const int n = g.nbr[kind][g.slots * e + m];
          const int nk = g.kin[kind][g.slots * e + m];
          if (n <= 0 || nk < 0 || nk >= g.kinds || g.ref[nk][n] != 0) continue;
          g.ref[nk][n] = c;
          stackElt[top] = n;
          stackKin[top++] = nk;
        }
      }
    }
  }
  free(stackElt);
  free(stackKin);
  return c;
}

}  // namespace

int zub_SetRefAsConnectedComponents2D(zub_object *obj, int deg, ZubInt_Status *status) {
  if (!obj) {
    setStatusMessage(status, "NULL (ZubObject)    parameter on input\n");
    return 2;
  }
  if (!status) return 2;
  if (deg < 1 || deg > 4) return 0;

  Graph g{};
  g.kinds = 2;
  g.slots = 4;
  const int *idx[2];
  int nod[2];
  for (int kind = 0; kind < 2; kind++) {
    const int typ = surfaceTypes[deg][kind];
    ZubInt_Status local{};
    zub_GetNumberOfEntities(obj, typ, &g.count[kind], &local);
    int cnt = 0;
    idx[kind] = (const int *)zub_GetIndicesArray(obj, typ, &cnt, &nod[kind], &local);
    if (!idx[kind]) g.count[kind] = 0;
  }
  const int nTot = g.count[0] + g.count[1];
  if (nTot < 1 || nTot > INT_MAX / 4) return 0;

  uti_HybridHashTable *table = uti_NewHybridHashTable(4 * nTot, 4 * nTot);
  bool ok = table != nullptr;
  for (int kind = 0; kind < 2 && ok; kind++) {
    g.ref[kind] = referencesOf(obj, surfaceTypes[deg][kind], g.count[kind]);
    g.nbr[kind] = (int *)malloc(sizeof(int) * 4 * ((size_t)g.count[kind] + 1));
    g.kin[kind] = (int *)malloc(sizeof(int) * 4 * ((size_t)g.count[kind] + 1));
    ok = g.nbr[kind] && g.kin[kind] && (g.count[kind] == 0 || g.ref[kind]);
  }

  // The edges of a triangle or quadrilateral of any degree join its corners in turn
  // (1-2, 2-3, 3-1 and 1-2, 2-3, 3-4, 4-1): the corners are its first nodes and an edge's
  // high-order nodes play no part here.
  auto edgeOf = [&](int kind, int e, int m, int key[2]) {
    const int nv = kind ? 4 : 3;
    const int *row = &idx[kind][(size_t)e * nod[kind]];
    key[0] = row[m];
    key[1] = row[(m + 1) % nv];
    sortTwo(&key[0], &key[1]);
  };

  int nEdges = 0;
  for (int kind = 0; kind < 2 && ok; kind++) {
    const int nv = kind ? 4 : 3;
    for (int e = 1; e <= g.count[kind] && ok; e++) {
      g.ref[kind][e] = 0;
      for (int m = 0; m < 4; m++) {
        g.nbr[kind][4 * e + m] = 0;
        g.kin[kind][4 * e + m] = -1;
      }
      for (int m = 0; m < nv; m++) {
        int key[2];
        edgeOf(kind, e, m, key);
        uti_HybridHashNode *node = uti_HybridHashTabFind(table, 0, 2, key);
        if (!node) {
          const int rec[6] = {key[0], key[1], e, 0, kind, 0};
          if (!uti_AddHybridHashTab(table, 0, 6, 2, rec)) {
            ok = false;
            break;
          }
          nEdges++;
        } else if (node->key[3] == 0) {
          node->key[3] = e;
          node->key[5] = kind;
        } else {
          printf("Error this edge %d %d has already been found in two elements %d %d and now in a third element %d \n",
                 key[0], key[1], node->key[2], node->key[3], e);
        }
      }
    }
  }

  if (ok && nEdges > 0) {
    for (int kind = 0; kind < 2; kind++) {
      const int nv = kind ? 4 : 3;
      for (int e = 1; e <= g.count[kind]; e++) {
        for (int m = 0; m < nv; m++) {
          int key[2];
          edgeOf(kind, e, m, key);
          const uti_HybridHashNode *node = uti_HybridHashTabFind(table, 0, 2, key);
          int *slotE = &g.nbr[kind][4 * e + m], *slotK = &g.kin[kind][4 * e + m];
          if (!node) {
            printf("Error edge should be in the hash table \n");
          } else if (node->key[3] == 0) {
            *slotE = 0;
            *slotK = 0;
          } else if (node->key[2] > 0 && !(node->key[2] == e && node->key[4] == kind)) {
            *slotE = node->key[2];
            *slotK = node->key[4];
          } else if (node->key[3] > 0 && !(node->key[3] == e && node->key[5] == kind)) {
            *slotE = node->key[3];
            *slotK = node->key[5];
          } else {
            printf("Error no neighbor found \n");
          }
        }
      }
    }
    const int c = numberComponents(g);
    printf("\n  %d connected components found \n", c);
  }

  for (int kind = 0; kind < 2; kind++) {
    free(g.nbr[kind]);
    free(g.kin[kind]);
  }
  uti_FreeHybridHashTable(table);
  if (!ok) {
    setStatusMessage(status, "Not enough memory to number the connected components of degree %d\n", deg);
    return 2;
  }
  return 0;
}

int zub_SetRefAsConnectedComponents(zub_object *obj, ZubInt_Status *status) {
  int result = INT_MAX;
  for (int deg = 1; deg <= 4; deg++) {
    const int s = zub_SetRefAsConnectedComponents2D(obj, deg, status);
    if (s < result) result = s;
  }
  return result;
}

int zub_SetRefAsConnectedComponents1D(zub_object *obj, int deg, ZubInt_Status *status) {
  if (!obj) {
    setStatusMessage(status, "NULL (ZubObject)    parameter on input\n");
    return 2;
  }
  if (!status) {
    return 2;
  }
  if (deg < 1 || deg > 4) return 0;
  const int typ = edgeTypes[deg];
  ZubInt_Status local{};
  int nEdg = 0, nod = 0, nbrVer = 0;
  zub_GetNumberOfEntities(obj, 1, &nbrVer, &local);
  const int *idx = (const int *)zub_GetIndicesArray(obj, typ, &nEdg, &nod, &local);
  if (!idx || nEdg < 1 || nEdg > INT_MAX / 2) return 0;

  Graph g{};
  g.kinds = 1;
  g.slots = 2;
  g.count[0] = nEdg;
  g.ref[0] = referencesOf(obj, typ, nEdg);
  g.nbr[0] = (int *)calloc(2 * ((size_t)nEdg + 1), sizeof(int));
  g.kin[0] = (int *)calloc(2 * ((size_t)nEdg + 1), sizeof(int));
  char *valid = (char *)calloc((size_t)nEdg + 1, 1);
  uti_HybridHashTable *table = uti_NewHybridHashTable(2 * nEdg, 2 * nEdg);
  bool ok = g.ref[0] && g.nbr[0] && g.kin[0] && valid && table;

  // An edge naming a missing vertex, or one vertex twice, keeps its reference and has no
  // neighbour; with reference 0 it is numbered as a component of its own.
  int nVertices = 0;
  for (int e = 1; e <= nEdg && ok; e++) {
    const int *row = &idx[(size_t)e * nod];
    valid[e] = checkDuplicationValidity(nod, nbrVer, row) == 1;
    if (!valid[e]) continue;
    g.ref[0][e] = 0;
    for (int k = 0; k < 2; k++) {
      uti_HybridHashNode *node = uti_HybridHashTabFind(table, 0, 1, &row[k]);
      if (!node) {
        const int rec[3] = {row[k], e, 0};
        if (!uti_AddHybridHashTab(table, 0, 3, 1, rec)) {
          ok = false;
          break;
        }
        nVertices++;
      } else if (node->key[2] == 0) {
        node->key[2] = e;
      } else {
        printf("More than 2 edges belong to that vertex, Ver %d, Edg %d, Edg %d and now Edg %d\n", row[k],
               node->key[1], node->key[2], e);
      }
    }
  }

  if (ok && nVertices > 0) {
    for (int e = 1; e <= nEdg; e++) {
      if (!valid[e]) continue;
      const int *row = &idx[(size_t)e * nod];
      for (int k = 0; k < 2; k++) {
        const uti_HybridHashNode *node = uti_HybridHashTabFind(table, 0, 1, &row[k]);
        int *slot = &g.nbr[0][2 * e + k];
        if (!node)
          printf("Error edge should be in the hash table \n");
        else if (node->key[2] == 0)
          *slot = 0;
        else if (node->key[1] > 0 && node->key[1] != e)
          *slot = node->key[1];
        else if (node->key[2] > 0 && node->key[2] != e)
          *slot = node->key[2];
        else
          printf("Error no neighbor found \n");
      }
    }
    const int c = numberComponents(g);
    printf("\n  %d connected components found \n", c);
  }

  free(g.nbr[0]);
  free(g.kin[0]);
  free(valid);
  uti_FreeHybridHashTable(table);
  if (!ok) {
    setStatusMessage(status, "Not enough memory to number the connected components of degree %d\n", deg);
    return 2;
  }
  return 0;
}

namespace {

void printGrouped(long long n) {
  if (n < 1000) {
    printf("%lld", n);
    return;
  }
  printGrouped(n / 1000);
  printf(",%03lld", n % 1000);
}

}  // namespace

void printfcomma2(int n) { printGrouped(n); }

// Through a wider type, so that the most negative int prints its true digits.
void printfcomma(int n) {
  long long v = n;
  if (v < 0) {
    printf("-");
    v = -v;
  }
  printGrouped(v);
}
