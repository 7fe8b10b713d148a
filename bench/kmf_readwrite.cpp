// Writes a mesh of about 2 million tetrahedra and 400,000 vertices in binary versions 3 and 4
// and in text, reads every keyword back by blocks, and reports MB/s next to the time of
// "cat FILE > /dev/null" on the same, page-cached, file.
//   bench_kmf_readwrite [directory]   (default: /tmp)
#include "kmf/kmf.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double FileMB(const std::string& path) {
  struct stat sb;
  return stat(path.c_str(), &sb) == 0 ? (double)sb.st_size / 1e6 : 0;
}

struct Mesh {
  std::vector<double> crd;  // 1-based rows of 3
  std::vector<int> verRef;
  std::vector<int> tet;  // 1-based rows of 5 (4 nodes and the reference)
  std::vector<int> nodes, tetRef;  // the same split in two arrays, for the split reads
  int nv = 0, nt = 0;
};

// A cube of n^3 vertices split into five tetrahedra per cell.
Mesh MakeMesh(int n) {
  Mesh m;
  m.nv = n * n * n;
  m.crd.resize(3 * ((size_t)m.nv + 1));
  m.verRef.resize((size_t)m.nv + 1);
  auto id = [n](int i, int j, int k) { return 1 + i + n * (j + n * k); };
  for (int k = 0; k < n; k++)
    for (int j = 0; j < n; j++)
      for (int i = 0; i < n; i++) {
        const int v = id(i, j, k);
        m.crd[3 * (size_t)v] = i / (double)(n - 1);
        m.crd[3 * (size_t)v + 1] = j / (double)(n - 1) * 0.7;
        m.crd[3 * (size_t)v + 2] = k / (double)(n - 1) * 1.3;
        m.verRef[(size_t)v] = (i == 0) + 2 * (k == 0);
      }
  const int c = n - 1;
  m.nt = 5 * c * c * c;
  m.tet.resize(5 * ((size_t)m.nt + 1));
  size_t t = 5;
  for (int k = 0; k < c; k++)
    for (int j = 0; j < c; j++)
      for (int i = 0; i < c; i++) {
        const int p[8] = {id(i, j, k),         id(i + 1, j, k),         id(i + 1, j + 1, k),     id(i, j + 1, k),
                          id(i, j, k + 1),     id(i + 1, j, k + 1),     id(i + 1, j + 1, k + 1), id(i, j + 1, k + 1)};
        const int split[5][4] = {{0, 1, 3, 4}, {1, 2, 3, 6}, {1, 4, 5, 6}, {3, 4, 6, 7}, {1, 3, 4, 6}};
        for (const auto& s : split) {
          for (int q = 0; q < 4; q++) m.tet[t++] = p[s[q]];
          m.tet[t++] = 1 + (i + j + k) % 3;
        }
      }
  return m;
}

bool Write(const Mesh& m, const std::string& path, int version) {
  const KmfHandle h = KmfOpenMesh(path.c_str(), KmfWrite, version, 3);
  if (!h) return false;
  bool ok = KmfSetKwd(h, KmfVertices, m.nv) &&
            KmfSetBlock(h, KmfVertices, 1, m.nv, 0, nullptr, nullptr, KmfDoubleVec, 3, &m.crd[3], &m.crd[3 * (size_t)m.nv],
                        KmfInt, &m.verRef[1], &m.verRef[(size_t)m.nv]);
  ok = ok && KmfSetKwd(h, KmfTetrahedra, m.nt) &&
       KmfSetBlock(h, KmfTetrahedra, 1, m.nt, 0, nullptr, nullptr, KmfIntVec, 5, &m.tet[5], &m.tet[5 * (size_t)m.nt]);
  return KmfCloseMesh(h) && ok;
}

// Tetrahedra as the mesh reader asks for them: four nodes per element in one array, the
// references in another (two strided runs per line instead of one whole line).
bool Read(const std::string& path, Mesh& m, bool splitReferences) {
  int version, dim;
  const KmfHandle h = KmfOpenMesh(path.c_str(), KmfRead, &version, &dim);
  if (!h) return false;
  const int64_t nv = KmfStatKwd(h, KmfVertices), nt = KmfStatKwd(h, KmfTetrahedra);
  // The caller's arrays are sized before the first read and reused: the time measured is the
  // library's, not the page faults of fresh arrays.
  if (nv != m.nv || nt != m.nt) {
    m.nv = (int)nv;
    m.nt = (int)nt;
    m.crd.assign(3 * ((size_t)nv + 1), 0.0);
    m.verRef.assign((size_t)nv + 1, 0);
    m.tet.assign(5 * ((size_t)nt + 1), 0);
  }
  if (splitReferences && m.tetRef.size() != (size_t)nt + 1) {
    m.nodes.assign(4 * ((size_t)nt + 1), 0);
    m.tetRef.assign((size_t)nt + 1, 0);
  }
  bool ok = KmfGetBlock(h, KmfVertices, 1, nv, 0, nullptr, nullptr, KmfDoubleVec, 3, &m.crd[3], &m.crd[3 * (size_t)nv],
                        KmfInt, &m.verRef[1], &m.verRef[(size_t)nv]) &&
            (splitReferences
                 ? KmfGetBlock(h, KmfTetrahedra, 1, nt, 0, nullptr, nullptr, KmfIntVec, 4, &m.nodes[4],
                               &m.nodes[4 * (size_t)nt], KmfInt, &m.tetRef[1], &m.tetRef[(size_t)nt])
                 : KmfGetBlock(h, KmfTetrahedra, 1, nt, 0, nullptr, nullptr, KmfIntVec, 5, &m.tet[5],
                               &m.tet[5 * (size_t)nt]));
  KmfCloseMesh(h);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : "/tmp";
  const Mesh mesh = MakeMesh(74);
  std::printf("mesh: %d vertices, %d tetrahedra\n", mesh.nv, mesh.nt);
  struct Form {
    const char* label;
    const char* name;
    int version;
    bool splitReferences;
  };
  const Form forms[] = {{"binary v3", "bench_kmf.meshb", 3, false},
                        {"binary v3 split", "bench_kmf.meshb", 3, true},
                        {"binary v4", "bench_kmf_v4.meshb", 4, false},
                        {"binary v4 split", "bench_kmf_v4.meshb", 4, true},
                        {"text v3", "bench_kmf.mesh", 3, false}};
  std::printf("%-16s %9s %10s %10s %10s %10s %8s\n", "form", "size MB", "write s", "read s", "read MB/s", "cat MB/s", "read/cat");
  int status = 0;
  for (const Form& f : forms) {
    const std::string path = dir + "/" + f.name;
    double t0 = Now();
    if (!Write(mesh, path, f.version)) {
      std::printf("%s: write failed\n", f.label);
      return 1;
    }
    const double write = Now() - t0;
    const double mb = FileMB(path);
    // Best of five, each against a cat of the same cached file.
    double read = 1e30, cat = 1e30;
    Mesh back = mesh;  // sized like the mesh, then cleared so that the check below means something
    std::fill(back.crd.begin(), back.crd.end(), 0.0);
    std::fill(back.verRef.begin(), back.verRef.end(), 0);
    std::fill(back.tet.begin(), back.tet.end(), 0);
    for (int run = 0; run < 5; run++) {
      t0 = Now();
      const std::string cmd = "cat '" + path + "' > /dev/null";
      if (std::system(cmd.c_str()) != 0) status = 1;
      cat = std::min(cat, Now() - t0);
      t0 = Now();
      if (!Read(path, back, f.splitReferences)) {
        std::printf("%s: read failed\n", f.label);
        return 1;
      }
      read = std::min(read, Now() - t0);
    }
    if (f.splitReferences) {  // checked as one array like the other reads, outside the timing
      for (size_t t = 1; t <= (size_t)back.nt; t++) {
        for (int q = 0; q < 4; q++) back.tet[5 * t + (size_t)q] = back.nodes[4 * t + (size_t)q];
        back.tet[5 * t + 4] = back.tetRef[t];
      }
    }
    if (back.tet != mesh.tet || back.verRef != mesh.verRef || back.crd != mesh.crd) {
      std::printf("%s: data read back differ\n", f.label);
      status = 1;
    }
    std::printf("%-16s %9.1f %10.3f %10.3f %10.0f %10.0f %8.2f\n", f.label, mb, write, read, mb / read, mb / cat, read / cat);
    std::remove(path.c_str());
  }
  return status;
}
