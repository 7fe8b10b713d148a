// Rotation of a mesh object about an axis through a centre point (Rodrigues' formula).
#include <cmath>
#include <cstdio>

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

  for (zub_solution *sol = obj->verSol; sol; sol = sol->next) {
    switch (sol->kind) {
      case 1:
      case 4:
        break;
      case 2:
        if (obj->dim == 2) {
          printf("zub_RotateObject: rotation of 2d vector not considered \n");
          break;
        }
        // A vector is a direction: it turns about the origin whatever the centre, so that a
        // field turned with its mesh stays the same field.
        for (int k = 1; sol->sol && k <= n && k <= sol->nbrEnt; k++) turn(&sol->sol[3 * k], origin);
        break;
      case 3:
        printf("zub_RotateObject: rotation of metrix not considered \n");
        break;
      default:
        printf("Warning: the following solution type is unknown   %d \n", sol->kind);
    }
  }
  return 0;
}
