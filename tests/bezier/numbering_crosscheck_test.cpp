// The generator's node numbering (emitted as bezier/generated/lattices.inc) is the mesh
// library's: same lattice point at every node of every kind and degree 1 to 10.
#include <gtest/gtest.h>

#include "bezier/generated/lattices.inc"

#include <cstring>
#include <string>

// Built with the mesh library (ZUB_HAVE_MESHLIB), which holds the program's one numbering rule.
#if defined(ZUB_HAVE_MESHLIB)
#include "meshlib/meshlib.h"
#define ZUB_CROSSCHECK_AVAILABLE 1
#endif

#if defined(ZUB_CROSSCHECK_AVAILABLE)
namespace {

int meshlibKind(const std::string &kind)
{
  const char *names[] = {"edge", "triangle", "quadrilateral", "tetrahedron", "pyramid", "prism", "hexahedron"};
  const int codes[] = {ZUB_LAT_EDG, ZUB_LAT_TRI, ZUB_LAT_QUA, ZUB_LAT_TET, ZUB_LAT_PYR, ZUB_LAT_PRI, ZUB_LAT_HEX};
  for (int i = 0; i < 7; i++)
    if (kind == names[i]) return codes[i];
  return -1;
}

TEST(NumberingCrossCheck, GeneratorLatticesEqualTheMeshLibraryRows)
{
  for (const ZubGeneratedLattice &t : zubGeneratedLattices) {
    const int kind = meshlibKind(t.kind);
    ASSERT_GE(kind, 0) << t.kind;
    ASSERT_EQ(zub_LatticeSize(kind, t.degree), t.nodes) << t.kind << " " << t.degree;
    const int *rows = zub_LatticeRows(kind, t.degree);
    ASSERT_NE(rows, nullptr) << t.kind << " " << t.degree;
    const int w = zub_LatticeWidth(kind);
    for (int n = 0; n < t.nodes; n++) {
      const int *mine = t.coords + n * t.width;
      const int *theirs = rows + n * w;
      if (w == t.width) {
        for (int c = 0; c < w; c++)
          ASSERT_EQ(theirs[c], mine[c]) << t.kind << " degree " << t.degree << " node " << n << " coord " << c;
      } else {
        // the mesh library names an edge node by its step from the first vertex alone
        ASSERT_EQ(w, 1) << t.kind;
        ASSERT_EQ(theirs[0], mine[1]) << t.kind << " degree " << t.degree << " node " << n;
      }
    }
  }
}

}  // namespace
#else
TEST(NumberingCrossCheck, DISABLED_NeedsTheMeshLibrary) {}
#endif
