// The solution record and its three list primitives.
#include "meshlib/meshlib.h"

#include <cstdlib>

zub_solution *zub_allocsol(void) {
  // calloc gives every int 0, tim 0.0, an empty name and null pointers.
  return static_cast<zub_solution *>(calloc(1, sizeof(zub_solution)));
}

zub_solution *zub_addsol(zub_solution *prev) {
  zub_solution *rec = zub_allocsol();
  if (prev) prev->next = rec;
  return rec;
}

void zub_freesol(zub_solution *head) {
  while (head) {
    zub_solution *next = head->next;
    if (head->own && head->sol) free(head->sol);
    free(head);
    head = next;
  }
}
