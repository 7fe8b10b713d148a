// Revision of the geometry kernel behind the CAD commands, as the kernel reports it: a major
// and a minor number and a text naming the geometry library underneath. No kernel is linked
// into the shell yet; this stand-in answers until the CAD code provides the kernel's own.
#pragma once

inline int zubCadKernelRevision(int* major, int* minor, const char** text)
{
  *major = 0;
  *minor = 0;
  *text = "no geometry kernel linked";
  return 0;
}
