// Closed-form test fields: polynomials, a cosine mode, Gaussian bumps, a plane wave and an
// oscillating band, evaluated at the vertices or at the nodes of high-order surface fields.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "meshlib/kinds.h"
#include "meshlib/meshlib.h"

namespace {

// The last bits of the values are fixed by how they are formed: 2 pi as this double, the
// cosine argument as (2 pi * coordinate) / L, the Gaussian radius squared after a square root,
// and polynomial terms added left to right. Files of reference values depend on it.
const double kTwoPi = 6.283185307179586;

double gauss(double x, double y, double z, double cx, double cy, double cz, double L) {
  const double r = sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy) + (z - cz) * (z - cz));
  return exp(-pow(r, 2) / pow(L, 2));
}

struct Analytic {
  const char *keyword;
  bool takesLength;
  double (*f)(double x, double y, double z, double L);
};
const Analytic analytics[] = {
    {"Mode", true, [](double x, double y, double z, double L) { return zub_AnalyticalMode(x, y, z, L); }},
    {"GaussRad", true, [](double x, double y, double z, double L) { return zub_AnalyticalGaussRad(x, y, z, L); }},
    {"GaussRad1", true,
     [](double x, double y, double z, double L) { return zub_AnalyticalGaussRad1(x, y, z, L); }},
    {"SolQ1", false, [](double x, double y, double z, double) { return zub_AnalyticalSolQ1(x, y, z); }},
    {"SolQ2", false, [](double x, double y, double z, double) { return zub_AnalyticalSolQ2(x, y, z); }},
    {"SolP1", false, [](double x, double y, double z, double) { return zub_AnalyticalSolP1(x, y, z); }},
    {"SolP2", false, [](double x, double y, double z, double) { return zub_AnalyticalSolP2(x, y, z); }},
    {"PlaneWave", true, [](double x, double, double, double L) { return zub_AnalyticalPlaneWave(x, L); }},
    {"SolLos", false, [](double x, double y, double z, double) { return zub_AnalyticalSolLos(x, y, z); }},
    {"Test", true, [](double x, double y, double z, double L) { return zub_AnalyticalTest(x, y, z, L); }},
};

const Analytic *analyticOf(const char *keyword) {
  for (const Analytic &a : analytics)
    if (keyword && strcmp(keyword, a.keyword) == 0) return &a;
  return nullptr;
}

// fn at the vertices of obj with length L, put in front of the vertex fields (named fieldName
// when given) and written with them to file, with the generator's lines: the vertex count, the
// keyword, the degree when deg is given, each vertex's value.
int vertexField(zub_object *obj, const char *file, const Analytic &fn, const char *fieldName, const char *keyword,
                const int *deg, double L, ZubInt_Status *status) {
  ZubInt_Status local{};
  int n = 0;
  zub_GetNumberOfVertices(obj, &n, &local);
  printf("nbrVer = %d \n", n);
  printf("Keyword %s \n", keyword ? keyword : "");
  if (deg) printf("degSol %d \n", *deg);

  zub_solution *rec = zub_addsol(nullptr);
  double *values = (double *)calloc((size_t)(n > 0 ? n : 0) + 1, sizeof(double));
  if (!rec || !values) {
    free(rec);
    free(values);
    setStatusMessage(status, "Not enough memory for the analytic field\n");
    return 2;
  }
  rec->own = 1;
  rec->dim = obj->dim;
  rec->nbrEnt = n;
  rec->kind = 1;
  rec->sol = values;
  rec->nbrNod = 1;
  if (fieldName) snprintf(rec->name, sizeof rec->name, "%s", fieldName);
  for (int i = 1; i <= n; i++) {
    double p[3] = {0, 0, 0};
    for (int c = 0; c < 3; c++)
      p[c] = obj->verCrd ? obj->verCrd[3 * i + c] : obj->verCrdFlt ? obj->verCrdFlt[3 * i + c] : 0.0;
    const double v = fn.f(p[0], p[1], p[2], L);
    printf("iVer %d, val %f \n", i, v);
    values[i] = v;
  }
  // The new field goes in front; fields already there stay behind it instead of being lost.
  rec->next = obj->verSol;
  obj->verSol = rec;

  printf("Now write the solution \n");
  if (zub_WriteSolution(obj, file, -2, status ? status : &local) != 0) {
    printf("Error while writing the solution d \n");
    return 2;
  }
  return 0;
}

}  // namespace

double zub_AnalyticalMode(double x, double y, double z, double L) {
  return cos((kTwoPi * x) / L) * cos((kTwoPi * y) / L) * cos((kTwoPi * z) / L);
}
double zub_AnalyticalGaussRad(double x, double y, double z, double L) { return gauss(x, y, z, 0, 0, 0, L); }
double zub_AnalyticalGaussRad1(double x, double y, double z, double L) { return gauss(x, y, z, 1, 0, 0, L); }
double zub_AnalyticalSolQ1(double x, double y, double z) {
  return x + y + z + x * y + x * z + y * z + x * y * z;
}
double zub_AnalyticalSolQ2(double x, double y, double z) {
  return x + y + z + x * y + x * z + y * z + x * y * z + x * x * y * y * z * z;
}
double zub_AnalyticalSolP1(double x, double y, double z) { return x + y + z; }
double zub_AnalyticalSolP2(double x, double y, double z) {
  return x + y + z + x * y + x * z + y * z + x * x + y * y + z * z;
}
double zub_AnalyticalPlaneWave(double x, double L) { return cos((kTwoPi * x) / L); }
double zub_AnalyticalSolLos(double x, double y, double z) {
  const double t = (x - 0.4) * (y - 0.4) * (z - 0.4);
  const double piOver50 = 0.06283185307179587, twoPiOver50 = 0.12566370614359174;
  printf("t = %f \n", t);
  printf("M_PI / 50 = %f", piOver50);
  if (-piOver50 < t && t <= twoPiOver50) return sin(50 * t);
  return 0.1 * sin(50 * t);
}
double zub_AnalyticalTest(double x, double y, double z, double L) {
  return cos((kTwoPi * x) / L) * gauss(x, y, z, 0.5, 0.5, 0, L);
}

int zub_CreateAnalyticalSolutionAtVertices(zub_object *obj, const char *name, const char *keyword, int deg,
                                           double L, ZubInt_Status *status) {
  if (!obj) {
    setStatusMessage(status, "NULL (ZubObject) parameter on input\n");
    return 2;
  }
  // The keyword and the degree are only printed: the field is always the Test function's, unnamed.
  return vertexField(obj, name, *analyticOf("Test"), nullptr, keyword, &deg, L, status);
}

const char *zub_GetAnalyticalKeyword(int i, int *takesLength) {
  if (i < 0 || i >= (int)(sizeof analytics / sizeof analytics[0])) return nullptr;
  if (takesLength) *takesLength = analytics[i].takesLength ? 1 : 0;
  return analytics[i].keyword;
}

int zub_CreateAnalyticalFieldAtVertices(zub_object *obj, const char *name, const char *keyword, double L,
                                        ZubInt_Status *status) {
  if (!obj) {
    setStatusMessage(status, "NULL (ZubObject) parameter on input\n");
    return 2;
  }
  const Analytic *fn = analyticOf(keyword);
  if (!fn) {
    setStatusMessage(status, "Unknown analytic function %s\n", keyword ? keyword : "");
    return 2;
  }
  return vertexField(obj, name, *fn, fn->keyword, fn->keyword, nullptr, L, status);
}

int zub_CreateAnalyticalSolutionFromMesh(zub_object *obj, const char *name, const char *keyword, int deg,
                                         double L, ZubInt_Status *status) {
  (void)name;
  if (!obj) {
    setStatusMessage(status, "NULL (ZubObject) parameter on input\n");
    return 2;
  }
  printf(" \n");
  printf("Construction of a %s solution \n", keyword ? keyword : "");
  // Checked before any work, instead of ending the program in the middle of it.
  const Analytic *fn = analyticOf(keyword);
  if (!fn) {
    printf("Please specify a keyword treated (for instance Mode) \n");
    setStatusMessage(status, "Unknown analytic function %s\n", keyword ? keyword : "");
    return 2;
  }
  if (deg < 0 || deg > ZUB_MAX_LATTICE_DEGREE) {
    setStatusMessage(status, "Field degree %d outside 0 to %d\n", deg, ZUB_MAX_LATTICE_DEGREE);
    return 2;
  }
  const double *crd = obj->verCrd;
  int nbrVer = 0;
  ZubInt_Status local{};
  zub_GetNumberOfVertices(obj, &nbrVer, &local);
  static const int kinds[4][2] = {{5, 7}, {13, 14}, {20, 21}, {27, 28}};
  static const int solTypes[4][2] = {{103, 104}, {110, 111}, {117, 118}, {124, 125}};
  for (int d = 0; d < 4; d++) {
    for (int q = 0; q < 2; q++) {
      const int typ = kinds[d][q];
      int nbrEnt = 0, sizEnt = 0;
      const int *idx = (const int *)zub_GetIndicesArray(obj, typ, &nbrEnt, &sizEnt, &local);
      if (!idx || nbrEnt < 1 || !crd) continue;
      printf("nbrEnt %d \n", nbrEnt);
      const int nbrNodSol = zub_SolTyp2NbrNod(solTypes[d][q], deg);
      printf("nbrNodSol = %d \n", nbrNodSol);
      int sizCrd = 0;
      const int base = q ? 7 : 5;
      double *ref = GetCrdNodByTyp(base, deg, &sizCrd);
      printf("SizCrd = %d \n", sizCrd);
      double *values = (double *)calloc(((size_t)nbrEnt + 1) * (size_t)nbrNodSol, sizeof(double));
      printf("sizEnt = %d \n", sizEnt);
      if (!ref || !values) {
        free(ref);
        free(values);
        setStatusMessage(status, "Not enough memory for the analytic field\n");
        return 2;
      }
      // Degree-1 basis at each field node: the barycentric coordinates themselves for a
      // triangle (the node positions are given that way), the bilinear basis for a quadrilateral.
      const int nv = q ? 4 : 3;
      double *phi = (double *)malloc(sizeof(double) * 4 * (size_t)nbrNodSol);
      if (!phi) {
        free(ref);
        free(values);
        setStatusMessage(status, "Not enough memory for the analytic field\n");
        return 2;
      }
      for (int m = 0; m < nbrNodSol; m++) {
        if (q) {
          int cnt = 0;
          double *b = GetBasisFunctionsFromCrdNod(7, &ref[m * sizCrd], &cnt);
          for (int k = 0; k < 4; k++) phi[4 * m + k] = b ? b[k] : 0.0;
          free(b);
        } else {
          for (int k = 0; k < 3; k++) phi[4 * m + k] = ref[m * sizCrd + k];
        }
      }
      for (int e = 1; e <= nbrEnt; e++) {
        printf("nbrEnt %d \n", nbrEnt);
        const int *row = &idx[(size_t)e * sizEnt];
        if (checkValidity(nv, nbrVer, row) != 1) continue;  // a missing vertex leaves the row at 0
        for (int m = 0; m < nbrNodSol; m++) {
          double p[3] = {0, 0, 0};
          for (int k = 0; k < nv; k++)
            for (int c = 0; c < 3; c++) p[c] += phi[4 * m + k] * crd[3 * row[k] + c];
          values[(size_t)e * nbrNodSol + m] = fn->f(p[0], p[1], p[2], L);
        }
      }
      free(phi);
      free(ref);
      // Kept as a field of the kind (added after the fields it already has), nodes in the
      // program's order, named by the keyword.
      zub_solution *zub_object::*list = zubSolutionList(solTypes[d][q]);
      zub_solution *tail = obj->*list;
      while (tail && tail->next) tail = tail->next;
      zub_solution *rec = zub_addsol(tail);
      if (!rec) {
        free(values);
        setStatusMessage(status, "Not enough memory for the analytic field\n");
        return 2;
      }
      if (!(obj->*list)) obj->*list = rec;
      rec->own = 1;
      rec->dim = obj->dim;
      rec->nbrEnt = nbrEnt;
      rec->kind = 1;
      snprintf(rec->name, sizeof rec->name, "%s", keyword);
      rec->sol = values;
      rec->deg = deg;
      rec->nbrNod = nbrNodSol;
    }
  }
  printf("Construction of the analytical solution done\n");
  printf(" \n");
  return 0;
}
