// Quality of tetrahedra: hand-computed values of single elements and the whole-mesh report.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "meshlib/meshlib.h"

namespace {

TEST(HoevalTetQuality, HandComputedElements) {
  // The measure is S * sqrt(S) / (6 * sqrt(12) * D), with S the sum of the squared edge lengths
  // and D the determinant of the edges from one vertex. Here S = 3 * 1 + 3 * 2 = 9, so the
  // numerator is 9 * 3 = 27 and the value about 1.3. A regular element gives 1 and worse shapes
  // give more. Numerator and determinant both grow with the cube of the size, so scaling cancels.
  const double corner = 27.0 / (6.0 * std::sqrt(12.0));  // D = 1, S = 9
  struct Case {
    const char *name;
    double crd[12];
    double want;
    bool message;
  } cases[] = {
      {"regular", {1, 1, 1, -1, 1, -1, 1, -1, -1, -1, -1, 1}, 1.0, false},
      {"regular reversed", {1, 1, 1, 1, -1, -1, -1, 1, -1, -1, -1, 1}, 0.0, true},
      {"unit corner", {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, corner, false},
      {"scaled corner", {0, 0, 0, 10, 0, 0, 0, 10, 0, 0, 0, 10}, corner, false},
      {"flat", {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, 0.0, true},
      {"tiny", {0, 0, 0, 1e-5, 0, 0, 0, 1e-5, 0, 0, 0, 1e-5}, 0.0, true},
  };
  // A flat, inverted or tiny element gets 0 with a message, so 0 marks a failure and not a good
  // shape. The tiny corner has D = 1e-15, which counts as zero volume despite its good shape.
  for (const Case &c : cases) {
    testing::internal::CaptureStdout();
    const double q = zub_ComputeQualityTet_1(c.crd);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NEAR(q, c.want, 1e-14) << c.name;
    EXPECT_EQ(out, c.message ? "volume almost zero, need to set a quality \n" : "") << c.name;
  }
  const double unit[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  double met[24] = {0};
  // Each vertex has six entries of a symmetric matrix, with the diagonal at 0, 3 and 5. Four times
  // the identity doubles every length, which leaves the shape value unchanged.
  for (int v = 0; v < 4; v++) met[6 * v] = met[6 * v + 3] = met[6 * v + 5] = 4;
  EXPECT_NEAR(zub_ComputeQualityTet_met(unit, met), corner, 1e-14);
  // An anisotropic metric stretching x by 2 sees the corner tetrahedron as the one with x
  // doubled, measured in the Euclidean metric.
  for (int v = 0; v < 4; v++) met[6 * v] = 4, met[6 * v + 3] = met[6 * v + 5] = 1;
  const double stretched[12] = {0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1};
  EXPECT_NEAR(zub_ComputeQualityTet_met(unit, met), zub_ComputeQualityTet_1(stretched), 1e-14);
}

TEST(HoevalTetQuality, WholeMeshStoresTheValuesAndReportsTheEdges) {
  zub_object *obj = nullptr;
  ASSERT_EQ(zub_NewInterface(&obj), 0);
  // Vertices and tetrahedra are numbered from 1, so the first triple here and the first four
  // indices of tetIdx are padding.
  const double pts[] = {0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 3, 5, 5, 5};
  obj->dim = 3;
  obj->nbrVer = obj->maxVer = 5;
  obj->verCrd = (double *)malloc(sizeof pts);
  memcpy(obj->verCrd, pts, sizeof pts);
  obj->nbrTet = obj->maxTet = 2;
  obj->tetIdx = (int *)calloc(12, sizeof(int));
  const int tets[8] = {1, 2, 3, 4, 1, 3, 2, 4};  // the second one inverted
  memcpy(obj->tetIdx + 4, tets, sizeof tets);
  double *q = nullptr;
  testing::internal::CaptureStdout();
  zub_ComputeQualityTet(obj, &q);
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_NE(q, nullptr);
  // The object keeps the same pointer, so q must not be freed separately.
  EXPECT_EQ(obj->tetVal, q);
  // D = 6, S = 4 + 1 + 5 + 9 + 13 + 10 = 42.
  EXPECT_NEAR(q[1], (42.0 / (6.0 * std::sqrt(12.0))) * std::sqrt(42.0) / 6.0, 1e-13);
  EXPECT_EQ(q[2], 0.0);
  EXPECT_NE(out.find("  There is no metric. Lengths, areas and volumes are used to compute the quality\n"),
            std::string::npos);
  char line[128];
  snprintf(line, sizeof line, "  Length minimal edge %15.7e [%12d %12d] \n", 1.0, 3, 1);  // edge (2,0) of the node list, in that direction
  EXPECT_NE(out.find(line), std::string::npos) << out;
  // Vertices 2 at (2, 0, 0) and 4 at (0, 0, 3) are sqrt(4 + 9) apart.
  snprintf(line, sizeof line, "  Length maximal edge %15.7e [%12d %12d] \n", std::sqrt(13.0), 2, 4);
  EXPECT_NE(out.find(line), std::string::npos) << out;
  zub_FreeInterface(&obj);  // releases the quality array with the object
}

}  // namespace
