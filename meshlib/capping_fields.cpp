// Values of a volume field on capping faces: each face point knows its reference coordinates
// in its parent element, so a lattice node of the face maps to the parent's reference element
// by interpolating those coordinates, and the parent's field is evaluated there in Bezier
// form. No geometric search is needed.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bezier/bezier.h"
#include "meshlib/meshlib.h"

namespace {

enum { kMaxBufferNodes = 1331 };  // a degree-10 hexahedron

// Nodes of a volume kind (8..11) at degree d.
int volumeNodeCount(int typ, int d) {
  switch (typ) {
    case 8: return (d + 1) * (d + 2) * (d + 3) / 6;
    case 9: return (d + 1) * (d + 2) * (2 * d + 3) / 6;
    case 10: return (d + 1) * (d + 1) * (d + 2) / 2;
    case 11: return (d + 1) * (d + 1) * (d + 1);
  }
  return 0;
}

int referenceWidth(int typ) { return (typ == 8 || typ == 10) ? 4 : 3; }

double evaluate(int typ, const float *buf, int d, const double *X) {
  switch (typ) {
    case 8: return zub_EvaluateValueOnTetrahedra(buf, d, X[0], X[1], X[2], X[3]);
    case 9: return zub_EvaluateValueOnPyramid(buf, d, X[0], X[1], X[2]);
    case 10: return zub_EvaluateValueOnPrism(buf, d, X[0], X[1], X[2], X[3]);
    default: return zub_EvaluateValueOnHexahedra(buf, d, X[0], X[1], X[2]);
  }
}

struct Sampler {
  zub_object *obj;
  int nodesPerEnt;
  const double *values;
  int deg;
  int nbrVer;
  float buf[kMaxBufferNodes];
  int table[kMaxBufferNodes];

  // Gathers and converts the parent's values into buf; false (with a line) when the parent,
  // its vertices or its node count lie outside what the mesh and the buffer hold.
  bool load(int face, int typ, int e, const char *faceName, const char *convName, ZubInt_Status *status) {
    if (typ < 8 || typ > 11) {
      printf(" %s, case undefined for type %d \n", faceName, typ);
      exit(1);
    }
    int nbrEnt = 0;
    zub_GetNumberOfEntities(obj, typ, &nbrEnt, status);
    if (e < 1 || e > nbrEnt) {
      printf(" capping values: face %d names element %d of type %d outside 1..%d \n", face, e, typ, nbrEnt);
      return false;
    }
    int m = volumeNodeCount(typ, deg);
    if (nodesPerEnt == m) {  // a field on the parent kind, nodesPerEnt values per element
      for (int k = 0; k < m; k++) buf[k] = (float)values[(size_t)e * nodesPerEnt + k];
    } else if (deg <= 1) {  // a field at vertices, read through the degree-1 node array
      int n = 0, npe = 0;
      const int *idx = (const int *)zub_GetIndicesArray(obj, typ, &nbrEnt, &npe, status);
      n = zub_MshTyp2SizElt(typ, status);
      const int *ver = idx + (size_t)npe * e;
      if (checkValidity(n, nbrVer, ver) != 1) {
        printf(" capping values: face %d, element %d of type %d names a vertex outside 1..%d \n", face, e, typ,
               nbrVer);
        return false;
      }
      for (int j = 0; j < n; j++) buf[j] = (float)values[ver[j]];
    } else {
      printf(" capping values: %d values per element do not make a degree-%d field on type %d \n", nodesPerEnt,
             deg, typ);
      return false;
    }
    if (deg > 1) {
      if (m > kMaxBufferNodes) {
        printf("%s : Conversion Lagrange To Bezier, case undefined for type %d \n", convName, typ);
        return false;
      }
      for (int k = 0; k < m; k++) table[k] = k;
      LagrangeToBezier(m, deg, buf, 1, 1, table, m);
    }
    return true;
  }
};

// Values of one kind of face (points per face c: 3 triangles, 4 quadrilaterals) at the lattice
// nodes, given per node the weight of each face point.
double *sampleFaces(Sampler &smp, int nbrFac, const double *wgt, const int *par, int c, const double *weights,
                    int npt, const char *faceName, const char *convName, ZubInt_Status *status) {
  double *out = (double *)calloc(((size_t)nbrFac + 1) * npt, sizeof(double));
  if (!out) return nullptr;
  for (int i = 1; i <= nbrFac; i++) {
    int typ = par[3 * i], e = par[3 * i + 1];
    if (!smp.load(i, typ, e, faceName, convName, status)) continue;
    int nc = referenceWidth(typ);
    for (int p = 0; p < npt; p++) {
      double X[4] = {0, 0, 0, 0};
      for (int r = 0; r < nc; r++)
        for (int k = 0; k < c; k++) X[r] += weights[p * c + k] * wgt[((size_t)c * i + k) * 4 + r];
      out[(size_t)i * npt + p] = evaluate(typ, smp.buf, smp.deg, X);
    }
  }
  return out;
}

}  // namespace

int zub_CreateSolutionCappingFromVolumeSolution(zub_object *obj, int nodesPerEnt, const double *values, int deg,
                                                int sampleDeg, int nbrCutTriFac, const double *wgtCutTriFac,
                                                const int *parCutTriFac, double **triValues, int nbrCutQuaFac,
                                                const double *wgtCutQuaFac, const int *parCutQuaFac,
                                                double **quaValues, ZubInt_Status *status) {
  int w = 0;
  double *triLat = GetCrdNodByTyp(5, sampleDeg, &w);
  double *quaLat = GetCrdNodByTyp(7, sampleDeg, &w);
  int npt = (sampleDeg + 1) * (sampleDeg + 2) / 2, nq = (sampleDeg + 1) * (sampleDeg + 1);
  // Weights of the face points at every lattice node: barycentric for triangles, the bilinear
  // basis for quadrilaterals.
  double *quaBasis = (double *)malloc(sizeof(double) * 4 * nq);
  for (int p = 0; p < nq && quaBasis && quaLat; p++) {
    int cnt = 0;
    double *phi = GetBasisFunctionsFromCrdNod(7, quaLat + 2 * p, &cnt);
    for (int k = 0; k < 4; k++) quaBasis[4 * p + k] = phi ? phi[k] : 0;
    free(phi);
  }
  Sampler *smp = (Sampler *)malloc(sizeof(Sampler));
  *triValues = nullptr;
  *quaValues = nullptr;
  if (smp && triLat && quaBasis) {
    smp->obj = obj;
    smp->nodesPerEnt = nodesPerEnt;
    smp->values = values;
    smp->deg = deg;
    smp->nbrVer = 0;
    zub_GetNumberOfVertices(obj, &smp->nbrVer, status);
    if (deg > 10) {
      // Beyond the largest lattice the buffer cannot hold the element: every face keeps 0.
      printf(" capping values: field degree %d above 10, no values computed \n", deg);
      *triValues = (double *)calloc(((size_t)nbrCutTriFac + 1) * npt, sizeof(double));
      *quaValues = (double *)calloc(((size_t)nbrCutQuaFac + 1) * nq, sizeof(double));
    } else {
      *triValues = sampleFaces(*smp, nbrCutTriFac, wgtCutTriFac, parCutTriFac, 3, triLat, npt, "Triangle", "Tri",
                               status);
      *quaValues = sampleFaces(*smp, nbrCutQuaFac, wgtCutQuaFac, parCutQuaFac, 4, quaBasis, nq, "Quad", "Qua",
                               status);
    }
  }
  free(smp);
  free(triLat);
  free(quaLat);
  free(quaBasis);
  return 0;
}
