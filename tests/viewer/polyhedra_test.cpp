// Polyhedra on real windows against the same blocks of the mesh format's own elements: the
// capping view draws the polyhedra the plane crosses whole, as the cut view draws crossed
// hexahedra and prisms, and a block of polyhedra is lit alike at every scale.
#include <QImage>
#include <QTest>
#include <sstream>

#include "tests/common/polyhedral_cube.h"
#include "viewer_fixture.h"

namespace {

struct Block {
  const char* name;
  BlockCells polyhedra, elements;
};
const Block kBlocks[] = {{"cubes", BlockCells::PolyhedralCubes, BlockCells::Hexahedra},
                         {"prisms", BlockCells::PolyhedralPrisms, BlockCells::Prisms}};

// Seen from a corner, so that three sides of the block and their lighting show; no mesh lines,
// no plane equation below the picture.
const char* const kView = "Rotation\n0.88 0.28 0.36 0.12\nLineOn\n0\nTextOn\n0\n";

}  // namespace

class PolyhedraTest : public ViewerTest {
 protected:
  // The block drawn under kView and `state`, through the state file road.
  QImage show(const std::string& mesh, const std::string& state) {
    load(write("block.mesh", mesh), "");
    const std::string s = write("block.state", kView + state);
    testing::internal::CaptureStdout();
    viewer->loadState(s.c_str(), true);
    testing::internal::GetCapturedStdout();
    return picture("block.png");
  }
};

// A 3 x 2 x 1 block, the plane through the middle of its layer (z = 0.5) and along the faces
// between its two rows (y = 1), either sign of the normal: the polyhedra in the capping view
// are the picture of the same block of hexahedra (prisms) in the cut view, which draws every
// crossed element whole, and of the polyhedra's own cut view. (Left clipped, the cells showed
// their inner walls: some 8,000 pixels of 40,000.) Along the faces between the rows the cut
// views of polyhedra and hexahedra differ by a few pixels on the block's outline, where faces
// of both lie one over the other.
TEST_F(PolyhedraTest, CappingDrawsTheCrossedPolyhedraWholeAsTheCutDoesTheSameElements) {
  struct Plane {
    const char* equation;
    int outline;  // pixels the two cut views may differ by
  };
  const Plane planes[] = {{"0 0 1 -0.5", 0}, {"0 0 -1 0.5", 0}, {"0 1 0 -1", kSize}, {"0 -1 0 1", kSize}};
  for (const Block& b : kBlocks)
    for (const Plane& p : planes) {
      const char* plane = p.equation;
      SCOPED_TRACE(std::string(b.name) + ", plane " + plane);
      const std::string cut = std::string("UseCutPlane\n1\nCutPlaneEquation\n") + plane + "\n";
      const QImage capped = show(polyhedralBlock(3, 2, 1, b.polyhedra), cut + "Capping\n1\n");
      const QImage cutView = show(polyhedralBlock(3, 2, 1, b.polyhedra), cut + "Capping\n0\n");
      EXPECT_EQ(differingPixels(capped, cutView), 0);
      // The C key switches the capping on over the cut view: the same picture.
      testing::internal::CaptureStdout();
      QTest::keyClick(viewer.get(), 'C');
      testing::internal::GetCapturedStdout();
      ASSERT_TRUE(viewer->getCapping());
      EXPECT_EQ(differingPixels(picture("key.png"), capped), 0);
      const QImage expected = show(polyhedralBlock(3, 2, 1, b.elements), cut + "Capping\n0\n");
      EXPECT_LE(differingPixels(capped, expected), p.outline);
      int drawn = 0;
      const QRgb background = expected.pixel(0, 0);
      for (int y = 0; y < kSize; y++)
        for (int x = 0; x < kSize; x++) drawn += expected.pixel(x, y) != background;
      EXPECT_GT(drawn, kSize * kSize / 10);  // the block is seen
    }
}

// The block at scales 1e-8 to 1e6 is the picture of the block at scale 1, whole and in the
// capping view; at 1e-5 and below its faces were lit some 40 % darker (no normal taken for a
// polygon of area below 1e-8).
TEST_F(PolyhedraTest, ABlockOfPolyhedraIsLitAlikeAtEveryScale) {
  for (const Block& b : kBlocks)
    for (bool capping : {false, true}) {
      auto state = [capping](double scale) {
        if (!capping) return std::string();
        std::ostringstream plane;
        plane.precision(17);
        plane << "UseCutPlane\n1\nCapping\n1\nCutPlaneEquation\n0 0 1 " << -0.5 * scale << "\n";
        return plane.str();
      };
      const QImage unit = show(polyhedralBlock(3, 2, 1, b.polyhedra), state(1));
      if (!capping) {
        EXPECT_EQ(differingPixels(unit, show(polyhedralBlock(3, 2, 1, b.elements), "")), 0) << b.name;
      }
      for (double scale : {1e-8, 1e-6, 1e-5, 1e-4, 1e3, 1e6}) {
        SCOPED_TRACE(std::string(b.name) + (capping ? ", capping" : "") + " at scale " + std::to_string(scale));
        EXPECT_EQ(differingPixels(show(polyhedralBlock(3, 2, 1, b.polyhedra, scale), state(scale)), unit), 0);
      }
    }
}
