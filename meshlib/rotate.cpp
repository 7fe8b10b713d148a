// Rotation of a mesh object about an axis through a centre point (Rodrigues' formula), with
// its normals and tangents and the vector and matrix fields at its vertices, elements and
// polygons.
#include <cmath>
#include <cstdio>
#include <vector>

#include "meshlib/kinds.h"
#include "meshlib/meshlib.h"

namespace {

// The rotation by the angle whose cosine and sine are c and s.
int rotateBy(zub_object *obj, const double axis[3], const double centre[3], double c, double s) {
  const double x = axis[0], y = axis[1], z = axis[2];
  const double r[3][3] = {{x * x + (1 - x * x) * c, x * y * (1 - c) - z * s, x * z * (1 - c) + y * s},
                          {x * y * (1 - c) + z * s, y * y + (1 - y * y) * c, y * z * (1 - c) - x * s},
                          {x * z * (1 - c) - y * s, y * z * (1 - c) + x * s, z * z + (1 - z * z) * c}};
  printf("Axis %f %f %f \n", x, y, z);
  for (int i = 0; i < 3; i++) printf("%f %f %f \n", r[i][0], r[i][1], r[i][2]);
  printf("TraRot %f %f %f \n", -centre[0], -centre[1], -centre[2]);

  // A coordinate the rotation leaves as it is (about a coordinate axis: the one along it; all
  // three for a whole turn) is kept as it is: through p - o + o it would round whenever the
  // centre has that coordinate, and copies turned about an axis through the origin given by
  // another of its points would miss their place.
  bool kept[3];
  for (int i = 0; i < 3; i++) kept[i] = r[i][i] == 1 && r[i][(i + 1) % 3] == 0 && r[i][(i + 2) % 3] == 0;
  auto turn = [&r, &kept](double *p, const double *o) {
    double d[3] = {p[0] - o[0], p[1] - o[1], p[2] - o[2]};
    for (int i = 0; i < 3; i++)
      if (!kept[i]) p[i] = r[i][0] * d[0] + r[i][1] * d[1] + r[i][2] * d[2] + o[i];
  };
  const double origin[3] = {0, 0, 0};
  int n = obj->nbrVer;
  for (int k = 1; obj->verCrd && k <= n; k++) turn(&obj->verCrd[3 * k], centre);
  // Normals and tangents are directions of the turned surface and curves: they turn about the
  // origin with it (held with three components also in 2-D, as the vertices are).
  for (int k = 1; obj->norCrd && k <= obj->nbrNor; k++) turn(&obj->norCrd[3 * k], origin);
  for (int k = 1; obj->tanCrd && k <= obj->nbrTan; k++) turn(&obj->tanCrd[3 * k], origin);

  // A matrix M turns to R M R^T. A full matrix is nine values, a symmetric one the upper
  // triangle row by row (xx xy xz yy yz zz); R M^T R^T is the transpose of R M R^T, so the
  // order in which a full matrix is stored does not matter.
  auto turnMatrix = [&r](double *v, bool symmetric) {
    double m[3][3], rm[3][3];
    if (symmetric) {
      const double full[3][3] = {{v[0], v[1], v[2]}, {v[1], v[3], v[4]}, {v[2], v[4], v[5]}};
      for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) m[i][j] = full[i][j];
    } else {
      for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) m[i][j] = v[3 * i + j];
    }
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++) rm[i][j] = r[i][0] * m[0][j] + r[i][1] * m[1][j] + r[i][2] * m[2][j];
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++) m[i][j] = rm[i][0] * r[j][0] + rm[i][1] * r[j][1] + rm[i][2] * r[j][2];
    if (symmetric) {
      const double upper[6] = {m[0][0], m[0][1], m[0][2], m[1][1], m[1][2], m[2][2]};
      for (int c = 0; c < 6; c++) v[c] = upper[c];
    } else {
      for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) v[3 * i + j] = m[i][j];
    }
  };

  // The fields at the vertices, then those at the corners and elements of each kind and
  // degree: a field at elements describes the turned elements as a vertex field does. Vectors
  // and matrices are directions: they turn about the origin whatever the centre, so that a
  // field turned with its mesh stays the same field.
  std::vector<zub_solution *> lists = {obj->verSol, obj->bndPolSol, obj->polyhSol};
  for (const ZubKind &k : zubKinds)
    if (k.sol) lists.push_back(obj->*k.sol);
  for (zub_solution *list : lists)
    for (zub_solution *sol = list; sol; sol = sol->next) {
      const size_t nodes = sol->sol && sol->nbrEnt > 0 && sol->nbrNod > 0 ? (size_t)sol->nbrEnt * sol->nbrNod : 0;
      const size_t first = sol->nbrNod > 0 ? (size_t)sol->nbrNod : 0;  // row 0 is empty
      switch (sol->kind) {
        case 1:
          break;
        case 2:
          if (obj->dim == 2) {
            printf("zub_RotateObject: rotation of 2d vector not considered \n");
            break;
          }
          for (size_t at = 0; at < nodes; at++) turn(&sol->sol[3 * (first + at)], origin);
          break;
        case 3:
        case 4: {
          if (obj->dim == 2) {
            printf("zub_RotateObject: rotation of 2d matrix not considered \n");
            break;
          }
          const size_t w = sol->kind == 3 ? 6 : 9;
          for (size_t at = 0; at < nodes; at++) turnMatrix(&sol->sol[w * (first + at)], sol->kind == 3);
          break;
        }
        default:
          printf("Warning: the following solution type is unknown   %d \n", sol->kind);
      }
    }
  return 0;
}

}  // namespace

int zub_RotateObject(zub_object *obj, const double axis[3], const double centre[3], double angle) {
  return rotateBy(obj, axis, centre, cos(angle), sin(angle));
}

void zub_CosSinOfDegrees(double degrees, double *c, double *s) {
  // The angle brought to [-45, 45] degrees about the nearest quarter turn, both steps exact in
  // degrees (fmod is exact; so are 90 q and the difference near it): a quarter turn gives the
  // exact 0 and 1 that cos and sin of a rounded pi / 2 miss by 6e-17.
  double r = std::fmod(degrees, 360.0);
  if (!std::isfinite(r)) {
    *c = *s = std::nan("");
    return;
  }
  const double q = std::nearbyint(r / 90.0);
  r -= 90.0 * q;
  const double t = r * (3.14159265358979323846 / 180.0);
  const double cs = std::cos(t), sn = std::sin(t);
  switch (((long)q % 4 + 4) % 4) {
    case 0: *c = cs, *s = sn; break;
    case 1: *c = -sn, *s = cs; break;
    case 2: *c = -cs, *s = -sn; break;
    default: *c = sn, *s = -cs; break;
  }
}

int zub_RotateObjectByDegrees(zub_object *obj, const double axis[3], const double centre[3], double degrees) {
  double c = 1, s = 0;
  zub_CosSinOfDegrees(degrees, &c, &s);
  return rotateBy(obj, axis, centre, c, s);
}
