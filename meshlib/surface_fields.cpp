// Values of volume fields placed on created and boundary faces, in the faces' node order, and
// raised to the faces' degree.
#include "meshlib/meshlib.h"

#include "kmf/kmf.h"
#include "meshlib/kinds.h"
#include "meshlib/region_faces.h"
#include "meshlib/surface_links.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The codes pair up with isQuadrilateral as one triangle and one quadrilateral type for each mesh
// degree from 1 to 4: 5 and 7, 13 and 14, 20 and 21, 27 and 28. A code in neither list gets face
// size 0 in faceSize and is never raised to another degree.
bool isTriangle(int typ) { return typ == 5 || typ == 13 || typ == 20 || typ == 27; }
bool isQuadrilateral(int typ) { return typ == 7 || typ == 14 || typ == 21 || typ == 28; }

// Values per face of a surface type at degree d; -1 for a degree outside 0..10 on a triangle
// or quadrilateral type ("wrong degree" reported), 0 for any other type.
int faceSize(int srfTyp, int d) {
  // The type is tested before the degree, so a type that is neither shape gives 0 without a
  // message, whatever the degree.
  if (!isTriangle(srfTyp) && !isQuadrilateral(srfTyp)) return 0;
  // The limit of 10 is what the fixed buffers of the callers hold: 121 entries are the 11 * 11
  // nodes of a quadrilateral of degree 10, and a triangle of that degree needs 66.
  if (d < 0 || d > 10) {
    fprintf(stderr, "wrong degree in input\n");
    return -1;
  }
  // Degree 2 gives 3 * 4 / 2 = 6 values on a triangle and 3 * 3 = 9 on a quadrilateral; degree 0
  // gives 1 on both.
  return isTriangle(srfTyp) ? (d + 1) * (d + 2) / 2 : (d + 1) * (d + 1);
}

// Zeroed storage with one row more than there are faces, because faces are numbered from 1 and row
// 0 stays unused. At least one value is requested, so a null result means that the allocation
// failed and not that the size was 0. The memory comes from calloc, so its owner releases it with
// free.
double *newRows(int rows, int sizFac, int ncomp) {
  const size_t n = (size_t(rows) + 1) * size_t(sizFac) * size_t(ncomp);
  return static_cast<double *>(calloc(n ? n : 1, sizeof(double)));
}

// Local nodes of face iFac of a field's element kind at degree p; p <= 0 gives the element's
// single value. A face the tables do not know gives count 0.
int faceList(int solTyp, int p, int iFac, int *list, ZubInt_Status *status) {
  if (p <= 0) {
    list[0] = 0;
    return 1;
  }
  // A nonzero return of the lookup is taken as failure and becomes count 0, which the callers that
  // need an exact size at degree 1 and above then refuse.
  int count = 0;
  if (zub_GetIthEntityTypLocalId(zub_SolTyp2EntTyp(solTyp, p), iFac, &count, list, status)) return 0;
  return count;
}

// Position in the volume face list of surface node n at degree d, -1 when the row cannot say.
int surfacePosition(int srfTyp, int n, int d, const int *row, int sizFac) {
  // An element-wise value has the single node 0, so no orientation is needed and the row's last
  // three entries are not looked at.
  if (d <= 0) return n;
  if (isQuadrilateral(srfTyp)) return posQuaSrf2Vol(n, d, row);
  // For a triangle, entries 3 to 5 of the row hold the order in which the volume's face takes the
  // corners of the surface face; for a quadrilateral the same entries mean something else, decoded
  // in posQuaSrf2Vol.
  const int p0 = row[3], p1 = row[4], p2 = row[5];
  // Only a permutation of the three corners names a point of the face.
  if (p0 < 0 || p0 > 2 || p1 < 0 || p1 > 2 || p2 < 0 || p2 > 2 || p0 == p1 || p1 == p2 || p0 == p2)
    return -1;
  // The lattice row of node n is a triple that adds up to d, one number per corner, and reordering
  // the triple moves the point as the corners move. With d = 3, triple (2, 1, 0) and corners 1, 2,
  // 0, the point looked up is (1, 0, 2).
  const int *a = zubTriLattice[d] + 3 * n;
  const int at = posTri(d, a[p0], a[p1], a[p2]);
  // The grid index is checked before it is used to read the position table, which turns it into a
  // node number.
  if (at < 0 || at >= sizFac) return -1;
  return zubTriPosition[d][at];
}

}  // namespace

// Values of one scalar field on faces that were just created from volume elements. Entry 1 of a
// parent triple is the element and entry 2 its local face; entry 0 is not used here. The result
// has a spare row 0, so created face i (from 0) is in row i + 1. The caller frees it; null means a
// wrong degree, a failed allocation or a face whose node count does not fit.
double *zub_GetCreatedSurfaceSolutionFromVolumeSolution(int deg, int solTyp, const double *volSol, int srfTyp,
                                                        int nbrFac, const int (*parent)[3],
                                                        ZubInt_Status *status) {
  const int sizFac = faceSize(srfTyp, deg);
  if (sizFac < 0) return nullptr;
  double *out = newRows(nbrFac, sizFac, 1);
  if (!out) return nullptr;
  const int nbrNod = zub_SolTyp2NbrNod(solTyp, deg);
  int list[121];
  for (int i = 0; i < nbrFac; i++) {
    const int e = parent[i][1];
    const int count = faceList(solTyp, deg, parent[i][2], list, status);
    // Equality also holds at degree 0, where both numbers are 1. A surface type that is neither
    // shape has size 0, so its first face ends here.
    if (count != sizFac) {
      fprintf(stderr,
              "zub_GetCreatedSurfaceSolutionFromVolumeSolution : incompatibility between surface (sizFac = %d) and "
              "volume entities (nbrNod = %d)\n",
              count, sizFac);
      free(out);
      return nullptr;
    }
    // The values follow the volume's own face list, so no orientation is applied, unlike for the
    // faces that come with a link row. With 3 nodes per face, the first face fills entries 3 to 5
    // of the result.
    for (int k = 0; k < count; k++) out[size_t(i + 1) * size_t(sizFac) + size_t(k)] = volSol[size_t(e) * size_t(nbrNod) + size_t(list[k])];
  }
  return out;
}

// As the scalar form, with ncomp values per node stored side by side. With 3 nodes and 3
// components, component 1 of node 2 on the second face (i = 1) is at (2 * 3 + 2) * 3 + 1 = 25.
// appendFaceValues relies on this layout and on the spare row 0.
double *zub_GetCreatedSurfaceSolutionFromVolumeSolutionVec(int deg, int solTyp, int ncomp, const double *volSol,
                                                           int srfTyp, int nbrFac, const int (*parent)[3],
                                                           ZubInt_Status *status) {
  const int sizFac = faceSize(srfTyp, deg);
  if (sizFac < 0) return nullptr;
  double *out = newRows(nbrFac, sizFac, ncomp);
  if (!out) return nullptr;
  const int nbrNod = zub_SolTyp2NbrNod(solTyp, deg);
  int list[121];
  for (int i = 0; i < nbrFac; i++) {
    const int e = parent[i][1];
    const int count = faceList(solTyp, deg, parent[i][2], list, status);
    // At degree 0 the single value fits any valid face; a row too short for it is refused too.
    if ((deg > 0 && count != sizFac) || count > sizFac) {
      fprintf(stderr, "incompatibility between surface and volume entities\n");
      free(out);
      return nullptr;
    }
    for (int k = 0; k < count; k++)
      for (int c = 0; c < ncomp; c++)
        out[(size_t(i + 1) * size_t(sizFac) + size_t(k)) * size_t(ncomp) + size_t(c)] =
            volSol[(size_t(e) * size_t(nbrNod) + size_t(list[k])) * size_t(ncomp) + size_t(c)];
  }
  return out;
}

double *zub_GetCreatedSurfaceSolutionFromVolumeSolutionMultiDeg(int, int deg, int, const double *, int srfTyp,
                                                                int nbrFac, const int (*)[3], ZubInt_Status *) {
  const int sizFac = faceSize(srfTyp, deg);
  if (sizFac < 0) return nullptr;
  return newRows(nbrFac, sizFac, 1);
}

// Values of one scalar field on surface faces that are linked to volume elements by rows 1 to
// nbrSrf: entry 0 is the volume type, 1 the element, 2 its local face and 3 to 5 the orientation.
// The field is given as one array per volume type, all of degree deg; if two arrays share a type,
// the later one overwrites the earlier. The caller frees the result, and null is returned on a
// wrong degree, a failed allocation or a size mismatch.
double *zub_GetSurfaceSolutionFromVolumeSolution(int deg, const int *solTyp, double *const *sol,
                                                 const int *volTyp, int nbrSol, int srfTyp, int nbrSrf,
                                                 const int (*srf2Vol)[6], ZubInt_Status *status) {
  const int sizFac = faceSize(srfTyp, deg);
  if (sizFac < 0) return nullptr;
  double *out = newRows(nbrSrf, sizFac, 1);
  if (!out) return nullptr;
  int list[121], uncovered = 0;
  for (int j = 1; j <= nbrSrf; j++) {
    const int *row = srf2Vol[j];
    bool covered = false;
    for (int s = 0; s < nbrSol; s++) {
      const int nbrNod = zub_SolTyp2NbrNod(solTyp[s], deg);
      // A link row that names another volume type is left to the other arrays, so the inner block
      // usually runs for one array per face.
      if (row[0] != volTyp[s]) continue;
      covered = true;
      const int e = row[1];
      const int count = faceList(solTyp[s], deg, row[2], list, status);
      if ((deg > 0 && count != sizFac) || count > sizFac) {
        fprintf(stderr,
                "zub_GetSurfaceSolutionFromVolumeSolution: incompatibility between surface and volume entities "
                "sizFac %d nbrNod %d because deg is %d\n",
                count, sizFac, deg);
        free(out);
        return nullptr;
      }
      for (int n = 0; n < count; n++) {
        // Node n of the surface face and entry n of the volume's list can be different points,
        // since the two may start at another corner or run the other way round. The orientation
        // gives the entry q that is the same point.
        const int q = surfacePosition(srfTyp, n, deg, row, sizFac);
        // A node whose position cannot be found keeps the zero from calloc, and the rest of the
        // face is still filled.
        if (q < 0) {
          printf("Srf2Vol[iSrf] %d %d %d  \n", row[3], row[4], row[5]);
          continue;
        }
        out[size_t(j) * size_t(sizFac) + size_t(n)] = sol[s][size_t(e) * size_t(nbrNod) + size_t(list[q])];
      }
    }
    if (!covered) uncovered++;  // its row stays zero
  }
  // Faces without a matching volume are counted and reported once, after the loop, instead of one
  // message per face.
  if (uncovered) printf("\n%%%% Warning: For %d surfaces, no volume found, values set to zero \n \n", uncovered);
  return out;
}

// The form for several components per node. The fields are the outer loop here, so the node count
// is looked up once per field. Faces that match no volume type keep zero rows, and unlike in the
// scalar form they are not counted or reported.
double *zub_GetSurfaceSolutionFromVolumeSolutionVec(int deg, const int *solTyp, int ncomp, double *const *sol,
                                                    const int *volTyp, int nbrSol, int srfTyp, int nbrSrf,
                                                    const int (*srf2Vol)[6], ZubInt_Status *status) {
  const int sizFac = faceSize(srfTyp, deg);
  if (sizFac < 0) return nullptr;
  double *out = newRows(nbrSrf, sizFac, ncomp);
  if (!out) return nullptr;
  int list[121];
  for (int s = 0; s < nbrSol; s++) {
    const int nbrNod = zub_SolTyp2NbrNod(solTyp[s], deg);
    for (int j = 1; j <= nbrSrf; j++) {
      const int *row = srf2Vol[j];
      if (row[0] != volTyp[s]) continue;
      const int e = row[1];
      const int count = faceList(solTyp[s], deg, row[2], list, status);
      if ((deg > 0 && count != sizFac) || count > sizFac) {
        fprintf(stderr, "incompatibility between surface and volume entities sizFac %d nbrNod %d because deg is %d\n",
                count, sizFac, deg);
        free(out);
        return nullptr;
      }
      for (int n = 0; n < count; n++) {
        const int q = surfacePosition(srfTyp, n, deg, row, sizFac);
        if (q < 0) {
          printf("invalid Qua2New !!\n");
          continue;
        }
        // Every component of a node shares the position q, as the orientation moves nodes and
        // leaves the components themselves unrotated.
        for (int c = 0; c < ncomp; c++)
          out[(size_t(j) * size_t(sizFac) + size_t(n)) * size_t(ncomp) + size_t(c)] =
              sol[s][(size_t(e) * size_t(nbrNod) + size_t(list[q])) * size_t(ncomp) + size_t(c)];
      }
    }
  }
  return out;
}

// Scalar form for arrays whose degrees differ. Each array is read at its own degree, and its face
// values are then raised in place, so that all rows of the result have the one degree given for
// the surface shape.
double *zub_GetSurfaceSolutionFromVolumeSolutionMultiDeg(const int *solDeg, int triDeg, int quaDeg,
                                                         const int *solTyp, double *const *sol,
                                                         const int *volTyp, int nbrSol, int srfTyp, int nbrSrf,
                                                         const int (*srf2Vol)[6], ZubInt_Status *status) {
  const int degMax = isTriangle(srfTyp) ? triDeg : isQuadrilateral(srfTyp) ? quaDeg : 0;
  const int sizFac = faceSize(srfTyp, degMax);
  if (sizFac < 0) return nullptr;
  double *out = newRows(nbrSrf, sizFac, 1);
  if (!out) return nullptr;
  int list[121];
  for (int s = 0; s < nbrSol; s++) {
    // A null array is passed over, and the faces of its volume type stay zero unless another array
    // covers them.
    if (!sol[s]) continue;
    const int p = solDeg[s] < 0 ? 0 : solDeg[s];
    const int nbrNod = zub_SolTyp2NbrNod(solTyp[s], p);
    // Positions are looked up on the lattice of the field's own degree p, so the bound for them is
    // the face size at p and not the row size of the result.
    const int sizP = faceSize(srfTyp, p);
    for (int j = 1; j <= nbrSrf; j++) {
      const int *row = srf2Vol[j];
      if (row[0] != volTyp[s]) continue;
      const int e = row[1];
      const int count = faceList(solTyp[s], p, row[2], list, status);
      // A face list shorter than the row is accepted, since a field of lower degree starts with
      // fewer values; a longer one would run into the next face's row.
      if (count > sizFac) {
        fprintf(stderr,
                "incompatibility between surface and volume entities sizFac %d nbrNod %d because deg is %d and degMax "
                "is %d\n",
                count, sizFac, p, degMax);
        free(out);
        return nullptr;
      }
      double *dst = out + size_t(j) * size_t(sizFac);
      for (int n = 0; n < count; n++) {
        const int q = surfacePosition(srfTyp, n, p, row, sizP);
        if (q < 0) {
          printf("invalid Qua2New or degSol !!\n");
          continue;
        }
        dst[n] = sol[s][size_t(e) * size_t(nbrNod) + size_t(list[q])];
      }
      // The row was sized for degMax from the start, which is what lets the raising work in place:
      // from degree 1 to 3 on a triangle, 3 values at the start of the row become 10.
      if (p < degMax) zub_ElevateSolutionAtSurfaceElementDegree(srfTyp, p, degMax, dst);
    }
  }
  return out;
}

// Finds which entry of the volume's quadrilateral face is the same point as surface node n.
// Entries 3 and 4 of the row tell whether the two faces run the same way round (0, 1) or are
// mirrored (1, 0), and entry 5, from 0 to 3, selects one of four placements. The result is a
// position in the face list, or -1 when the input names no such placement.
int posQuaSrf2Vol(int n, int deg, const int *row) {
  // The degree and node are checked first because the lattice row is read by pointer arithmetic
  // right after.
  if (deg < 0 || deg > ZUB_MAX_LATTICE_DEGREE || n < 0 || n >= (deg + 1) * (deg + 1)) return -1;
  const int *lat = zub_LatticeRows(ZUB_LAT_QUA, deg) + 2 * n;
  const int i = lat[0], j = lat[1], d = deg;
  const int A = row[3], B = row[4], r = row[5];
  int ii, jj;
  if (A == 0 && B == 1) {
    // The four quarter turns of the grid. At degree 2, point (1, 0) goes to (1, 0), (2, 1), (1, 2)
    // and (0, 1) for r = 0, 1, 2 and 3.
    const int t[4][2] = {{i, j}, {d - j, i}, {d - i, d - j}, {j, d - i}};
    if (r < 0 || r > 3) return -1;
    ii = t[r][0], jj = t[r][1];
  } else if (A == 1 && B == 0) {
    // The mirrored placements: the two coordinates swapped, the first one reversed, both swapped
    // and reversed, and the second one reversed. At degree 2, point (1, 0) goes to (0, 1), (1, 0),
    // (2, 1) and (1, 2).
    const int t[4][2] = {{j, i}, {d - i, j}, {d - j, d - i}, {i, d - j}};
    if (r < 0 || r > 3) return -1;
    ii = t[r][0], jj = t[r][1];
  } else {
    // A row still zeroed has 0 in both entries and ends here too, so an unlinked face is not
    // mistaken for an unturned one.
    return -1;
  }
  // The point is turned back into a node number by table, as the nodes are not numbered in grid
  // order.
  return zub_LatticePositions(ZUB_LAT_QUA, d)[posQua(d, ii, jj)];
}

// Works in place, so val must have room for the face size at degree to. Nothing changes when the
// degree is already reached or the type is neither shape.
void zub_ElevateSolutionAtSurfaceElementDegree(int srfTyp, int from, int to, double *val) {
  if (from >= to) return;
  if (isTriangle(srfTyp))
    zub_ElevateSolutionAtTriangleDegree(from, to, val);
  else if (isQuadrilateral(srfTyp))
    zub_ElevateSolutionAtQuadrilateralDegree(from, to, val);
}

// Raises the degree one step at a time with the weights of Bernstein degree elevation, so the
// numbers are treated as control coefficients of the face. raiseFaceValues differs in that it
// takes values at nodes and evaluates the polynomial. Degrees outside 0 to 10 leave val untouched.
void zub_ElevateSolutionAtTriangleDegree(int from, int to, double *val) {
  if (from < 0 || to > 10 || from >= to) return;
  // A constant has the same value at every node, and the step formula below is not needed for it.
  if (from == 0) {
    for (int i = 1; i < (to + 1) * (to + 2) / 2; i++) val[i] = val[0];
    return;
  }
  // Room for the 11 * 12 / 2 = 66 coefficients of a triangle of degree 10.
  double buf[66];
  for (int p = from; p < to; p++) {
    const int q = p + 1;
    for (int i = 0; i < (q + 1) * (q + 2) / 2; i++) buf[i] = 0.0;
    const int *oldPos = zubTriPosition[p], *newPos = zubTriPosition[q];
    for (int l = 0; l <= q; l++)
      for (int m = 0; m <= q - l; m++) {
        const int n = q - l - m;
        double &v = buf[newPos[posTri(q, l, m, n)]];
        // Each new coefficient mixes up to three old ones with weights l/q, m/q and n/q, which add
        // up to 1, so a constant stays constant. From degree 1 to 2, point (1, 1, 0) gets half of
        // each of the first two corners, while (2, 0, 0) keeps its corner's value. The tests on l,
        // m and n keep the old indices from going negative.
        if (l > 0) v += (double(l) / q) * val[oldPos[posTri(p, l - 1, m, n)]];
        if (m > 0) v += (double(m) / q) * val[oldPos[posTri(p, l, m - 1, n)]];
        if (n > 0) v += (double(n) / q) * val[oldPos[posTri(p, l, m, n - 1)]];
      }
    // The copy waits until the whole degree is computed, because an old coefficient feeds several
    // new ones.
    for (int i = 0; i < (q + 1) * (q + 2) / 2; i++) val[i] = buf[i];
  }
}

// The same elevation in both directions of the grid at once. val needs room for (to + 1) * (to +
// 1) numbers.
void zub_ElevateSolutionAtQuadrilateralDegree(int from, int to, double *val) {
  if (from < 0 || to > 10 || from >= to) return;
  if (from == 0) {
    for (int i = 1; i < (to + 1) * (to + 1); i++) val[i] = val[0];
    return;
  }
  double buf[121];
  for (int p = from; p < to; p++) {
    const int q = p + 1;
    for (int i = 0; i < (q + 1) * (q + 1); i++) buf[i] = 0.0;
    const int *oldPos = zubQuaPosition[p], *newPos = zubQuaPosition[q];
    auto old = [&](int a, int b) { return val[oldPos[posQua(p, a, b)]]; };
    for (int l = 0; l <= q; l++)
      for (int m = 0; m <= q; m++) {
        double &v = buf[newPos[posQua(q, l, m)]];
        // The four weights are products of l/q or (q - l)/q with m/q or (q - m)/q and add up to 1.
        // From degree 1 to 2, the centre (1, 1) gets a quarter of each corner and the edge point
        // (1, 0) half of each end. A term is left out where its old index would be -1 or q, and
        // its weight is zero there anyway.
        if (l > 0 && m > 0) v += ((double(l) / q) * m) / q * old(l - 1, m - 1);
        if (l <= p && m > 0) v += ((double(q - l) / q) * m) / q * old(l, m - 1);
        if (l > 0 && m <= p) v += ((double(l) / q) * (q - m)) / q * old(l - 1, m);
        if (l <= p && m <= p) v += ((double(q - l) / q) * (q - m)) / q * old(l, m);
      }
    for (int i = 0; i < (q + 1) * (q + 1); i++) val[i] = buf[i];
  }
}

// ---- fields of the surface faces of one degree rebuilt from the volume fields ----

namespace {

// Components per node with the space dimension fixed at 3; 0 for an unknown kind.
int componentsOf(int kind) {
  switch (kind) {
    case 1: return 1;
    case 2: return 3;
    case 3: return 6;
    case 4: return 9;
    // A field number for which no array was found keeps kind 0 in transferSide and so gets a
    // record with no components.
    default: return 0;
  }
}

// What differs between triangles and quadrilaterals, so that transferSide needs a single code
// path. The rows are borrowed from the caller and are read from 1 to nbrSrf. rowLine is a printf
// format that takes three integers: the face and the first two entries of its row.
struct SurfaceSide {
  bool quad;
  int srfTyp, srfSolTyp, nbrSrf;
  int (*rows)[6];
  const char *added, *rowLine, *invalid;
};

// Formats with one integer, the number of faces, indexed by the mesh degree of the face; entry 0
// is null since those degrees start at 1.
const char *const kTriAdded[5] = {nullptr, "  %d missing Solutions at Triangles from volumes are added \n",
                                  "  %d missing Solutions at P2-Triangles from volumes are added \n",
                                  "  %d missing Solutions at P3-Triangles from volumes are added \n",
                                  "  %d missing Solutions at P4-Triangles from volumes are added \n"};
const char *const kQuaAdded[5] = {nullptr, "  %d missing Solutions at Quadrilaterals from volumes are added \n",
                                  "  %d missing Solutions at Q2-Quadrilaterals from volumes are added \n",
                                  "  %d missing Solutions at Q3-Quadrilaterals from volumes are added \n",
                                  "  %d missing Solutions at Q4Quadrilaterals from volumes are added \n"};

// The values that the polynomial of degree from on a face, given by its values at the face's
// nodes of that degree (in, ncomp per node, node-major), takes at the nodes of degree to >
// from, into out: the value itself at every node for degree 0, else the uniform Lagrange
// basis of degree from evaluated at the points of the finer lattice (exact for a field of
// degree from, as a field of lower degree is one of the higher degree).
void raiseFaceValues(bool quad, int from, int to, int ncomp, const double *in, double *out) {
  // A lattice row has two coordinates on a quadrilateral and three, one per corner, on a triangle.
  const int kind = quad ? ZUB_LAT_QUA : ZUB_LAT_TRI, width = quad ? 2 : 3;
  const int nIn = zub_LatticeSize(kind, from), nOut = zub_LatticeSize(kind, to);
  const int *rows = zub_LatticeRows(kind, to);
  const int basis = quad ? KmfHOSolAtQuadrilateralsQ1NodesPositions : KmfHOSolAtTrianglesP1NodesPositions;
  for (int m = 0; m < nOut; m++) {
    double *v = out + size_t(m) * size_t(ncomp);
    for (int c = 0; c < ncomp; c++) v[c] = from <= 0 ? in[c] : 0.0;
    // Degree 0 is finished by the line above; without a lattice for the target degree the output
    // stays zero.
    if (from <= 0 || !rows) continue;
    double x[3];
    // Dividing by the degree gives the point's place on the reference face: at degree 2, the row
    // (1, 1, 0) becomes (0.5, 0.5, 0), the middle of an edge.
    for (int i = 0; i < width; i++) x[i] = double(rows[m * width + i]) / to;
    for (int q = 0; q < nIn; q++) {
      // At that edge middle a field of degree 1 has weight 0.5 on each of the two end nodes and 0
      // on the third, which gives their average.
      const double phi = zub_UniformShapeFunctionEvaluation(basis, from, q, x);
      for (int c = 0; c < ncomp; c++) v[c] += phi * in[size_t(q) * size_t(ncomp) + size_t(c)];
    }
  }
}

// One side (triangles or quadrilaterals): N new records replace the surface field list; face t
// takes, node by node, the values of the volume element named by its row.
void transferSide(zub_object *obj, const SurfaceSide &side, const int *counts, const int *types,
                  const int *solTypes, int N, ZubInt_Status *status) {
  int nbrEnt = 0, kind = 0, ite = 0, deg = 0, nbrNod = 0;
  double tim = 0;
  // Sizing: the last field found for each number fixes its kind; the highest degree found is
  // the degree of every record, to which the values of the fields of lower degree are raised,
  // so that no field loses a value (the fields of one list may differ in degree).
  int *kinds = static_cast<int *>(calloc(size_t(N) + 1, sizeof(int)));
  // D starts at 0, so when every field holds one value per element the records hold one value per
  // face.
  int D = 0, width = 0;
  double time = 0;
  // Leaving here comes before the old list is freed, so the object's surface fields are unchanged.
  if (!kinds) return;
  for (int k = 0; k < 4; k++)
    for (int i = 1; i <= N; i++)
      if (zub_GetSolutionsArray(obj, solTypes[k], i, &nbrEnt, &kind, &ite, &tim, &deg, &nbrNod, status)) {
        kinds[i] = kind, width = ite, time = tim;
        if (deg > D) D = deg;
      }
  // Values per face in every record: with D = 2, 6 on a triangle and 9 on a quadrilateral. D is
  // the degree of the fields and can differ from g, the degree of the mesh faces.
  const int n = side.quad ? (D + 1) * (D + 1) : (D + 1) * (D + 2) / 2;
  const int g = zub_MshTyp2Deg(side.srfTyp);

  zub_solution *head = nullptr, *tail = nullptr;
  zub_solution **records = static_cast<zub_solution **>(calloc(size_t(N) + 1, sizeof(zub_solution *)));
  int *comps = static_cast<int *>(calloc(size_t(N) + 1, sizeof(int)));
  for (int i = 1; records && comps && i <= N; i++) {
    printf(side.quad ? kQuaAdded[g] : kTriAdded[g], side.nbrSrf);
    comps[i] = componentsOf(kinds[i]);
    if (!comps[i]) printf("Warning: check size field \n");
    zub_solution *rec = zub_addsol(tail);
    // The numbers not reached keep a null record, which the copy loop skips, and the records made
    // so far stay in the list.
    if (!rec) break;
    if (!head) head = rec;
    tail = records[i] = rec;
    rec->own = 1;
    rec->dim = 3;
    rec->nbrEnt = side.nbrSrf;
    rec->kind = kinds[i];
    rec->ite = width;
    rec->tim = time;
    rec->deg = D;
    rec->nbrNod = n;
    // The extra row is for face numbers that start at 1, and the minimum of one value keeps a
    // record without components from asking for zero bytes.
    const size_t size = (size_t(side.nbrSrf) + 1) * size_t(n) * size_t(comps[i]);
    rec->sol = static_cast<double *>(calloc(size ? size : 1, sizeof(double)));
  }
  // The list of this surface type is selected through a pointer to member. The old fields are
  // freed and the new list is put in place before any value is copied; the loops below fill the
  // records through the records array.
  zub_solution *zub_object::*list = zubSolutionList(side.srfSolTyp);
  zub_freesol(obj->*list);
  obj->*list = head;

  int local[121];
  // One face's values of one field at its own degree, components fastest (9 at most).
  double own[121 * 9];
  for (int t = 1; records && comps && t <= side.nbrSrf; t++) {
    const int *row = side.rows[t];
    int k = 0;
    while (k < 4 && types[k] != row[0]) k++;
    // A face whose row names none of the four volume types, such as a row left at zero, is
    // reported and keeps zeros in every record.
    if (k == 4) {
      printf("WARNING: VOLUME NOT FOUND \n");
      printf(side.rowLine, t, row[0], row[1]);
      continue;
    }
    const int e = row[1];
    for (int i = 1; i <= N; i++) {
      zub_solution *rec = records[i];
      // The call also refreshes nbrEnt, kind, deg and nbrNod for this field of this element kind,
      // and the tests and offsets below depend on them.
      const double *vol = zub_GetSolutionsArray(obj, solTypes[k], i, &nbrEnt, &kind, &ite, &tim, &deg, &nbrNod, status);
      if (!rec || !rec->sol || !vol) continue;
      // A count that differs from the mesh is only reported; the copy is bounded by the field's
      // own count.
      if (nbrEnt != counts[k]) printf("error invalid number of solution: %d != %d \n", nbrEnt, counts[k]);
      // Never read past the volume field: its element must exist in it.
      if (e < 1 || e > nbrEnt) continue;
      // These defaults serve a field of degree 0: one value, found at local node 0.
      int len = 1;
      local[0] = 0;
      // A face of the field's degree has this many nodes; a field of a lower degree than the
      // records' is raised to it below.
      const int ownLen = zub_LatticeSize(side.quad ? ZUB_LAT_QUA : ZUB_LAT_TRI, deg < 0 ? 0 : deg);
      if (deg >= 1) {
        if (zub_GetIthEntityTypLocalId(zub_SolTyp2EntTyp(solTypes[k], deg), row[2], &len, local, status)) continue;
        if (len != ownLen)
          fprintf(stderr, "incompatibility between surface and volume entities sizFac %d nbrNod %d because deg is %d\n",
                  len, n, deg);
      }
      const int volNod = deg >= 1 ? zub_SolTyp2NbrNod(solTypes[k], deg) : 1;
      const int volComps = componentsOf(kind);
      // Fields with the same number on two element kinds may differ in components. The smaller
      // count is copied, and further components of the record stay zero.
      const int c1 = comps[i] < volComps ? comps[i] : volComps;
      if (volNod != nbrNod) continue;  // a record whose layout does not match its degree
      // Start of the face's row: face 2 with 6 nodes and 3 components begins at 2 * 6 * 3 = 36.
      double *dst = rec->sol + size_t(t) * size_t(n) * size_t(comps[i]);
      // A face list that is not the face's at the field's degree has no polynomial to raise:
      // its nodes fill the row's first ones, up to the row's end.
      const bool lower = deg < D && D <= ZUB_MAX_LATTICE_DEGREE && len == ownLen && c1 <= 9;
      // Values that still have to be raised are first gathered in own, packed with c1 components
      // per node, because the raising needs the whole face. Others go straight into the record.
      double *to = lower ? own : dst;
      const int stride = lower ? c1 : comps[i];
      // own is reused for every face, so it is cleared to keep a skipped node from showing the
      // value of an earlier face.
      if (lower)
        for (int v = 0; v < len * c1; v++) own[v] = 0.0;
      // Without raising, the copy is cut at the n nodes of the row so that it cannot spill into
      // the next face.
      const int m1 = lower ? len : len < n ? len : n;
      for (int m = 0; m < m1; m++) {
        const int q = surfacePosition(side.srfTyp, m, deg, row, len);
        // The order matters: q must be known to lie within the face list before local[q] is read,
        // and that node must then exist in the element.
        if (q < 0 || q >= len || local[q] >= volNod) {
          printf("%s", side.invalid);
          continue;
        }
        for (int c = 0; c < c1; c++)
          to[size_t(m) * size_t(stride) + size_t(c)] =
              vol[(size_t(local[q]) + size_t(e) * size_t(volNod)) * size_t(volComps) + size_t(c)];
      }
      if (!lower) continue;
      double values[121 * 9];
      raiseFaceValues(side.quad, deg, D, c1, own, values);
      // The raised values are packed by c1 and are spread out here to the record's own number of
      // components.
      for (int m = 0; m < n; m++)
        for (int c = 0; c < c1; c++)
          dst[size_t(m) * size_t(comps[i]) + size_t(c)] = values[size_t(m) * size_t(c1) + size_t(c)];
    }
  }
  // This frees the array of pointers alone; the records themselves now belong to the object's
  // list.
  free(records);
  free(comps);
  free(kinds);
}

}  // namespace

// Rebuilds the surface fields of one mesh degree in two stages: the link rows are filled first,
// then each shape has its field list replaced from the linked volumes. Both row arrays must cover
// the current number of surface faces plus the unused row 0, which is why zub_CheckSurfMesh
// allocates them again after adding faces.
int zubAddSurfaceFields(zub_object *obj, const int *counts, const int *types, const int *solTypes,
                        ZubRegionFaces *faces, int (*tri2Vol)[6], int (*qua2Vol)[6], ZubInt_Status *status) {
  int N = 0;
  for (int k = 0; k < 4; k++)
    if (counts[k] > 0) {
      // The largest number of fields on any kind present is used. Fields are matched across kinds
      // by number, so with 2 fields on one kind and 3 on another, 3 records are made and the third
      // has values from the second kind alone.
      const int n = zub_GetNumberOfFields(obj, solTypes[k]);
      if (n > N) N = n;
    }
  // With no volume field there is nothing to rebuild from, and surface fields already in the
  // object are kept.
  if (N == 0) return 0;
  const int g = zub_MshTyp2Deg(types[0]);
  if (g < 1 || g > 4) {
    printf("error in degree \n");
    return 0;
  }
  // A list that is not the standard one of a degree is linked type by type. Otherwise the face
  // table is used, and one that the search for missing faces already built is not built again. If
  // building it fails, the rows stay as the caller passed them.
  if (!zubIsDegreeKindList(types)) {
    for (int k = 0; k < 4; k++) zub_SetSurface2VolumeByTypAndRef(obj, types[k], tri2Vol, qua2Vol, status);
  } else if (faces->built || zubBuildRegionFaces(obj, types, 4, faces, status) == 0) {
    zubLinkSurfaceFaces(obj, *faces, tri2Vol, qua2Vol, status);
  }
  // Field types and mesh types by degree, triangle first and quadrilateral second; the two tables
  // must stay in step with each other.
  static const int srfSolTyp[5][2] = {{0, 0}, {103, 104}, {110, 111}, {117, 118}, {124, 125}};
  static const int srfTyp[5][2] = {{0, 0}, {5, 7}, {13, 14}, {20, 21}, {27, 28}};
  for (int s = 0; s < 2; s++) {
    SurfaceSide side;
    side.quad = s == 1;
    side.srfTyp = srfTyp[g][s];
    side.srfSolTyp = srfSolTyp[g][s];
    side.rows = s == 0 ? tri2Vol : qua2Vol;
    side.rowLine = s == 0 ? "Tri2Vol[%d][0] %d %d\n" : "Qua2Vol[%d][0] %d %d\n";
    side.invalid = s == 0 ? "invalid TriBez2LagPtr !!\n" : "invalid Qua2New !!\n";
    // A shape with no rows is passed over, and its existing field list is not replaced.
    if (!side.rows) continue;
    zub_GetNumberOfEntities(obj, side.srfTyp, &side.nbrSrf, status);
    transferSide(obj, side, counts, types, solTypes, N, status);
  }
  return 0;
}

// For a caller without a face table: a fresh one is passed, which lives for this call only.
int addSurfaceSolFromVolumeObjects(zub_object *obj, const int *counts, const int *types, const int *solTypes,
                                   int (*tri2Vol)[6], int (*qua2Vol)[6], ZubInt_Status *status) {
  ZubRegionFaces faces;
  return zubAddSurfaceFields(obj, counts, types, solTypes, &faces, tri2Vol, qua2Vol, status);
}

// ---- missing faces and their field values in one call ----

namespace {

// Appends the values of every field of a kind on nbrFac created faces to val[*at ...], never
// past size values.
void appendFaceValues(zub_object *obj, int count, int solTyp, int srfTyp, int nbrFac, const int *parent, int F,
                      int *kinds, double *val, size_t size, size_t *at, ZubInt_Status *status) {
  const int nbrFld = zub_GetNumberOfFields(obj, solTyp);
  for (int f = 1; f <= nbrFld; f++) {
    int nbrEnt = 0, kind = 0, ite = 0, deg = 0, nbrNod = 0;
    double tim = 0;
    const double *vol = zub_GetSolutionsArray(obj, solTyp, f, &nbrEnt, &kind, &ite, &tim, &deg, &nbrNod, status);
    if (!vol) continue;
    // kinds counts from 0 while fields count from 1. The array has F + 1 entries, so with F = 2
    // the slots 0 to 2 may be written and the kinds of later fields are dropped.
    if (f - 1 <= F) kinds[f - 1] = kind;
    if (nbrEnt != count) {
      printf("error\n");
      if (nbrEnt < count) continue;  // its parents may name elements the field does not hold
    }
    const int ncomp = zub_FieldTyp2Siz(3, kind);
    if (ncomp <= 0) continue;
    double *v = zub_GetCreatedSurfaceSolutionFromVolumeSolutionVec(deg, solTyp, ncomp, vol, srfTyp, nbrFac,
                                                                   reinterpret_cast<const int(*)[3]>(parent), status);
    if (!v) continue;
    const bool tri = isTriangle(srfTyp);
    // The length of one row of v, needed to step through it: at degree 2 on triangles with 3
    // components, 6 * 3 = 18 values.
    const size_t perFace = size_t(zub_SolTyp2NbrNod(tri ? 103 : 104, deg < 0 ? 0 : deg)) * size_t(ncomp);
    // Row 0 of v is unused, hence i + 1. The cursor *at belongs to the caller and carries on from
    // one call to the next, so the values of successive groups follow each other without gaps.
    for (int i = 0; i < nbrFac; i++)
      for (size_t k = 0; k < perFace && *at < size; k++) val[(*at)++] = v[size_t(i + 1) * perFace + k];
    free(v);
  }
}

}  // namespace

// Works in two passes over the same search results: the first counts faces and values, the second
// fills arrays of exactly those sizes. The face and reference arrays are filled from index 0,
// unlike the surface rows numbered from 1. The arrays are handed to the caller, and the number of
// missing faces is returned. With a degree outside 1 to 4 the two counts are 0 and the array
// pointers are not set.
int addSurfaceMeshSolFromVolumeObjects(zub_object *obj, const int *counts, const int *types, const int *solTypes,
                                       int (*tri2Vol)[6], int (*qua2Vol)[6], int F, int **kinds, int *nbrTri,
                                       int **triNod, int **triRef, double **triVal, int *nbrQua, int **quaNod,
                                       int **quaRef, double **quaVal, ZubInt_Status *status) {
  *nbrTri = *nbrQua = 0;
  const int g = zub_MshTyp2Deg(types[0]);
  if (g < 1 || g > 4) {
    printf("error in degree \n");
    return 0;
  }
  const int srfTyp[2] = {zubSurfaceTypesOfDegree[g][0], zubSurfaceTypesOfDegree[g][1]};
  // Nodes per face, triangle then quadrilateral: 6 and 9 at degree 2. Index 0 means triangles and
  // 1 quadrilaterals in all the paired arrays below.
  const int nodes[2] = {(g + 1) * (g + 2) / 2, (g + 1) * (g + 1)};
  size_t valCount[2] = {0, 0};
  // Every kind's faces from one table, kept for the filling below.
  ZubKindFaces search[4];
  ZubRegionFaces table;
  // One table serves all four kinds when the list is the standard one of its degree and the table
  // can be built; otherwise each kind is searched on its own.
  const bool shared = zubIsDegreeKindList(types) && zubBuildRegionFaces(obj, types, 4, &table, status) == 0;
  if (shared) zubMarkSurfaceFaces(obj, &table, status);
  for (int k = 0; k < 4; k++) {
    if (counts[k] <= 0) continue;
    ZubKindFaces &s = search[k];
    int nbrInvalid = 0;
    if (shared) {
      zubMissingFacesOfKind(obj, table, k, &s, tri2Vol, qua2Vol, status);
      nbrInvalid = table.kinds[k].nbrInvalid;
    } else {
      zubMissingFacesAlone(obj, types[k], &s, &nbrInvalid, tri2Vol, qua2Vol, status);
    }
    // The degree of the kind's first field sets how many values a face is given room for.
    int nbrEnt = 0, kind = 0, ite = 0, d1 = 0, nbrNod = 0;
    double tim = 0;
    const bool hasField = zub_GetSolutionsArray(obj, solTypes[k], 1, &nbrEnt, &kind, &ite, &tim, &d1, &nbrNod, status);
    const size_t comps = size_t(zub_GetTotalSizeOfFields(obj, solTypes[k]));
    for (int r = 0; r < s.nbrRef; r++) {
      *nbrTri += s.nbrTri[r];
      *nbrQua += s.nbrQua[r];
      if (!hasField) continue;
      // With degree 1, 4 triangles and fields of 4 components in total, this adds 3 * 4 * 4 = 48
      // values.
      valCount[0] += size_t(zub_SolTyp2NbrNod(103, d1)) * size_t(s.nbrTri[r]) * comps;
      valCount[1] += size_t(zub_SolTyp2NbrNod(104, d1)) * size_t(s.nbrQua[r]) * comps;
    }
    if (nbrInvalid > 0) printf(" %d topologically invalid entities are filtered !\n", nbrInvalid);
  }
  // The totals are final here, and the search results stay in search for the filling.
  const int n[2] = {*nbrTri, *nbrQua};
  int **nod[2] = {triNod, quaNod}, **ref[2] = {triRef, quaRef};
  double **val[2] = {triVal, quaVal};
  for (int s = 0; s < 2; s++) {
    *nod[s] = static_cast<int *>(calloc((size_t(n[s]) + 1) * size_t(nodes[s]), sizeof(int)));
    *ref[s] = static_cast<int *>(calloc(size_t(n[s]) + 1, sizeof(int)));
    *val[s] = static_cast<double *>(calloc(valCount[s] + 1, sizeof(double)));
  }
  *kinds = static_cast<int *>(calloc(size_t(F > 0 ? F : 0) + 1, sizeof(int)));
  // Every size above has one extra entry, so no request is for zero bytes and a null pointer means
  // that memory ran out.
  if (!*triNod || !*triRef || !*triVal || !*quaNod || !*quaRef || !*quaVal || !*kinds) {
    setStatusMessage(status, "Allocation failed for %d missing faces\n", n[0] + n[1]);
    return n[0] + n[1];
  }

  // The cursors run on across kinds and references, so each group of faces is put directly behind
  // the one before.
  int at[2] = {0, 0};
  size_t valAt[2] = {0, 0};
  for (int k = 0; k < 4; k++) {
    if (counts[k] <= 0) continue;
    const ZubKindFaces &s = search[k];
    for (int r = 0; r < s.nbrRef; r++)
      for (int side = 0; side < 2; side++) {
        const int count = side == 0 ? s.nbrTri[r] : s.nbrQua[r];
        const int *faces = side == 0 ? s.triNod[r] : s.quaNod[r];
        const int *parents = side == 0 ? s.triPar[r] : s.quaPar[r];
        if (count <= 0 || !faces || !parents) continue;
        // The cursor advances together with i, and its bound keeps the copy inside the arrays
        // sized in the first pass.
        for (int i = 0; i < count && at[side] < n[side]; i++, at[side]++) {
          memcpy(*nod[side] + size_t(at[side]) * size_t(nodes[side]), faces + size_t(i) * size_t(nodes[side]),
                 sizeof(int) * size_t(nodes[side]));
          (*ref[side])[at[side]] = s.refs[r];
        }
        // The values are appended group by group in the order of the faces, and within a group
        // field by field. With several fields or groups, a face's number alone therefore does not
        // give the place of its values.
        appendFaceValues(obj, counts[k], solTypes[k], srfTyp[side], count, parents, F, *kinds, *val[side],
                         valCount[side], &valAt[side], status);
      }
  }
  return n[0] + n[1];
}
