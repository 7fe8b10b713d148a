// Reference coordinates of the nodes of every element kind (from the shared node lattice) and
// the degree-1 basis functions of the volume kinds and the quadrilateral.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "meshlib/meshlib.h"

namespace {
// Takes degree-1 codes only, as the degree travels separately; an edge or a higher-degree code
// yields -1, on which GetCrdNodByTyp exits.
int latticeKindOf(int typ) {
  switch (typ) {
    case 5: return ZUB_LAT_TRI;
    case 7: return ZUB_LAT_QUA;
    case 8: return ZUB_LAT_TET;
    case 9: return ZUB_LAT_PYR;
    case 10: return ZUB_LAT_PRI;
    case 11: return ZUB_LAT_HEX;
    default: return -1;
  }
}
// The stored reciprocals: nodes are scaled by multiplication, so coordinates are bit-stable.
const double kInverse[11] = {0, 1, 0.5, 1.0 / 3.0, 0.25, 0.2, 1.0 / 6.0, 1.0 / 7.0, 0.125, 1.0 / 9.0, 0.1};
}  // namespace

// Returns a malloc'ed array that the caller frees, node after node with *width values each, or
// null when memory runs out.
double *GetCrdNodByTyp(int typ, int deg, int *width) {
  ZubInt_Status status;
  const int nbrNod = zub_SolTyp2NbrNod(zub_EntTyp2SolTyp(typ, &status), deg);
  const int kind = latticeKindOf(typ);
  if (kind < 0) {
    printf("GetCrdNodByTyp Typ %d not defined \n", typ);
    exit(1);
  }
  const int w = zub_LatticeWidth(kind);
  *width = w;
  double *crd = (double *)malloc(sizeof(double) * (size_t)(nbrNod > 0 ? nbrNod : 1) * (size_t)w);
  // Has to precede the lattice lookup and the use of kInverse[deg], whose last index is 10.
  if (deg < 0 || deg > ZUB_MAX_LATTICE_DEGREE) {
    printf("GetCrdNodByTyp Typ %d, deg %d not considered \n", typ, deg);
    exit(1);
  }
  if (!crd) return nullptr;
  const int *rows = zub_LatticeRows(kind, deg);
  // From degree 1 up, the rows hold integer positions in steps of 1/deg: at degree 4 an entry 3
  // becomes 3 * 0.25 = 0.75.
  for (int n = 0; n < nbrNod; n++)
    for (int c = 0; c < w; c++) {
      if (deg == 0)
        crd[n * w + c] = 1.0 / w;
      else if (deg == 1)
        crd[n * w + c] = (double)rows[n * w + c];
      else
        crd[n * w + c] = (double)rows[n * w + c] * kInverse[deg];
    }
  return crd;
}

// crd is one point: two values for the quadrilateral, three for pyramid and hexahedron, four for
// tetrahedron and prism. The caller frees the result; *count is set even when the allocation fails
// and null comes back.
double *GetBasisFunctionsFromCrdNod(int typ, const double *crd, int *count) {
  double phi[8];
  int n = 0;
  switch (typ) {
    case 7: {
      const double u = crd[0], v = crd[1];
      phi[0] = (1 - u) * (1 - v), phi[1] = u * (1 - v), phi[2] = u * v, phi[3] = (1 - u) * v;
      n = 4;
      break;
    }
    case 8:
      // The four barycentric coordinates are themselves the degree-1 basis functions.
      for (n = 0; n < 4; n++) phi[n] = crd[n];
      break;
    case 9: {
      const double u = crd[0], v = crd[1], w = crd[2];
      n = 5;
      // At the apex the quotients below would divide by zero, so its values are set directly.
      if (w == 1.0) {
        phi[0] = phi[1] = phi[2] = phi[3] = 0, phi[4] = 1;
      } else {
        // At (0.25, 0.25, 0.5) each base value is 0.25 * 0.25 / 0.5 = 0.125 and the apex gets 0.5.
        // The base four add up to 1 - w, hence the expected sum of 1.
        phi[0] = (1 - u - w) * (1 - v - w) / (1 - w);
        phi[1] = u * (1 - v - w) / (1 - w);
        phi[2] = u * v / (1 - w);
        phi[3] = (1 - u - w) * v / (1 - w);
        phi[4] = w;
      }
      double sum = 0;
      for (int i = 0; i < 5; i++) sum += phi[i];
      if (fabs(sum - 1) > 1e-5) {
        printf("GetBasisFunctionsFromCrdNod : case Pyramid, the sum should be equal to 1 \n");
        printf("Phi Pyr %f %f %f %f %f \n", phi[0], phi[1], phi[2], phi[3], phi[4]);
        printf("somme Phi Pyr %f \n", sum);
        exit(1);
      }
      break;
    }
    case 10: {
      const double t = crd[3];
      // Three barycentric coordinates times a linear factor in t, with the t = 0 triangle in 0 to
      // 2 and the t = 1 triangle in 3 to 5: (0.5, 0.5, 0, 0.25) gives 0.375, 0.375, 0, 0.125,
      // 0.125, 0.
      for (int i = 0; i < 3; i++) phi[i] = crd[i] * (1 - t), phi[i + 3] = crd[i] * t;
      n = 6;
      break;
    }
    case 11: {
      const double u = crd[0], v = crd[1], w = crd[2];
      // Nodes 0 to 3 go round the w = 0 face in the quadrilateral's order, and 4 to 7 repeat it at
      // w = 1.
      phi[0] = (1 - u) * (1 - v) * (1 - w), phi[1] = u * (1 - v) * (1 - w), phi[2] = u * v * (1 - w);
      phi[3] = (1 - u) * v * (1 - w), phi[4] = (1 - u) * (1 - v) * w, phi[5] = u * (1 - v) * w;
      phi[6] = u * v * w, phi[7] = (1 - u) * v * w;
      n = 8;
      double sum = 0;
      for (int i = 0; i < 8; i++) sum += phi[i];
      if (fabs(sum - 1) > 1e-5) {
        printf("GetBasisFunctionsFromCrdNod case Hex, the sum should be equal to 1.");
        printf("phi Hex : %f %f %f %f %f %f %f %f \n", phi[0], phi[1], phi[2], phi[3], phi[4], phi[5], phi[6],
               phi[7]);
        printf("sum phi %f \n", sum);
        exit(1);
      }
      break;
    }
    default:
      printf("GetBasisFunctionsFromCrdNod : typ %d not considered \n", typ);
      exit(1);
  }
  *count = n;
  double *out = (double *)malloc(sizeof(double) * (size_t)n);
  if (out)
    for (int i = 0; i < n; i++) out[i] = phi[i];
  return out;
}
