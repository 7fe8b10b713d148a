// Rotation of a mesh object about an axis through a centre point (Rodrigues' formula), with
// the vector fields at its vertices and elements.
#include <cmath>
#include <cstdio>
#include <vector>

#include "meshlib/kinds.h"
#include "meshlib/meshlib.h"

int zub_RotateObject(zub_object *obj, const double axis[3], const double centre[3], double angle) {
  const double x = axis[0], y = axis[1], z = axis[2];
  const double c = cos(angle), s = sin(angle);
  const double r[3][3] = {{x * x + (1 - x * x) * c, x * y * (1 - c) - z * s, x * z * (1 - c) + y * s},
                          {x * y * (1 - c) + z * s, y * y + (1 - y * y) * c, y * z * (1 - c) - x * s},
                          {x * z * (1 - c) - y * s, y * z * (1 - c) + x * s, z * z + (1 - z * z) * c}};
  printf("Axis %f %f %f \n", x, y, z);
  for (int i = 0; i < 3; i++) printf("%f %f %f \n", r[i][0], r[i][1], r[i][2]);
  printf("TraRot %f %f %f \n", -centre[0], -centre[1], -centre[2]);

  auto turn = [&r](double *p, const double *o) {
    double d[3] = {p[0] - o[0], p[1] - o[1], p[2] - o[2]};
    for (int i = 0; i < 3; i++) p[i] = r[i][0] * d[0] + r[i][1] * d[1] + r[i][2] * d[2] + o[i];
  };
  const double origin[3] = {0, 0, 0};
  int n = obj->nbrVer;
  for (int k = 1; obj->verCrd && k <= n; k++) turn(&obj->verCrd[3 * k], centre);

  // The fields at the vertices, then those at the corners and elements of each kind and
  // degree: a field at elements describes the turned elements as a vertex field does.
  std::vector<zub_solution *> lists = {obj->verSol};
  for (const ZubKind &k : zubKinds)
    if (k.sol) lists.push_back(obj->*k.sol);
  for (zub_solution *list : lists)
    for (zub_solution *sol = list; sol; sol = sol->next) {
      switch (sol->kind) {
        case 1:
        case 4:
          break;
        case 2: {
          if (obj->dim == 2) {
            printf("zub_RotateObject: rotation of 2d vector not considered \n");
            break;
          }
          // A vector is a direction: it turns about the origin whatever the centre, so that a
          // field turned with its mesh stays the same field.
          const size_t values = sol->sol && sol->nbrEnt > 0 && sol->nbrNod > 0 ? (size_t)sol->nbrEnt * sol->nbrNod : 0;
          for (size_t at = 0; at < values; at++) turn(&sol->sol[3 * (sol->nbrNod + at)], origin);
          break;
        }
        case 3:
          printf("zub_RotateObject: rotation of metrix not considered \n");
          break;
        default:
          printf("Warning: the following solution type is unknown   %d \n", sol->kind);
      }
    }
  return 0;
}
