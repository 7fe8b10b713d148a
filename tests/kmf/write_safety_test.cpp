// Writing never destroys data: files are written beside the target and renamed over it only
// after a successful close; every failed write is reported.
#include "kmf_test_util.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

class KmfWriteSafety : public KmfTest {
 protected:
  bool OnlyFile(const std::string& name) {
    size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) {
      n++;
      if (e.path().filename() != name) return false;
    }
    return n == 1;
  }
  // NAME opened in MODE with one corner written, the handle left open; 0 when a step failed.
  KmfHandle OpenWithACorner(const std::string& name, int mode) {
    const KmfHandle h = KmfOpenMesh(name.c_str(), mode, 2, 3);
    if (h && (KmfSetKwd(h, KmfCorners, 1) != 1 || KmfSetLin(h, KmfCorners, 3) != 1)) {
      KmfCloseMesh(h);
      return 0;
    }
    return h;
  }
};

// Lowers the largest file this process may write; SIGXFSZ is ignored so that the write itself
// fails (EFBIG) instead of the process being killed.
struct FileSizeLimit {
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved);
    previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit l = saved;
    l.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &l);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
  }
  rlimit saved;
  void (*previous)(int);
};

TEST_F(KmfWriteSafety, TheTargetIsReplacedOnlyWhenTheFileIsClosed) {
  for (const char* name : {"m.mesh", "m.meshb"}) {
    SCOPED_TRACE(name);
    const std::string path = Path(name);
    WriteText(path, "old contents");
    const KmfHandle h = OpenWithACorner(path, KmfWrite);
    ASSERT_NE(h, 0);
    EXPECT_EQ(ReadText(path), "old contents");
    ASSERT_EQ(KmfCloseMesh(h), 1);
    EXPECT_NE(ReadText(path), "old contents");
    EXPECT_TRUE(OnlyFile(name));
    std::filesystem::remove(path);
  }
}

// A caller that writes under a temporary name of its own has the library write that file
// itself: no second temporary beside it, and the file as it was after a failed write (the
// caller removes it).
TEST_F(KmfWriteSafety, InPlaceWritesTheNamedFileAndNoOther) {
  for (const char* name : {"t.mesh.Ab12Cd", "t.meshb.Ab12Cd"}) {
    SCOPED_TRACE(name);
    const std::string path = Path(name);
    WriteText(path, "");
    const KmfHandle h = OpenWithACorner(path, KmfWriteInPlace);
    ASSERT_NE(h, 0);
    EXPECT_TRUE(OnlyFile(name));
    ASSERT_EQ(KmfCloseMesh(h), 1);
    EXPECT_TRUE(OnlyFile(name));
    int version = 0, dimension = 0;
    const KmfHandle r = KmfOpenMesh(path.c_str(), KmfRead, &version, &dimension);
    ASSERT_NE(r, 0);
    EXPECT_EQ(KmfStatKwd(r, KmfCorners), 1);
    KmfCloseMesh(r);
    std::filesystem::remove(path);
  }
  const std::string path = Path("f.meshb.Ab12Cd");
  WriteText(path, "");
  int ok = 1;
  {
    FileSizeLimit limit(1024);
    const KmfHandle h = KmfOpenMesh(path.c_str(), KmfWriteInPlace, 3, 3);
    ASSERT_NE(h, 0);
    ok &= KmfSetKwd(h, KmfCorners, 40000);
    for (int i = 1; i <= 40000 && ok; i++) ok &= KmfSetLin(h, KmfCorners, i);
    ok &= KmfCloseMesh(h);
  }
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(KmfErrorNumber(), EFBIG);
  EXPECT_TRUE(OnlyFile("f.meshb.Ab12Cd"));
}

TEST_F(KmfWriteSafety, NewFilesGetTheUsualPermissions) {
  const mode_t old = umask(027);
  const std::string path = Path("p.meshb");
  const KmfHandle h = KmfOpenMesh(path.c_str(), KmfWrite, 2, 3);
  ASSERT_EQ(KmfCloseMesh(h), 1);
  umask(old);
  struct stat sb;
  ASSERT_EQ(stat(path.c_str(), &sb), 0);
  EXPECT_EQ(sb.st_mode & 0777, 0640u);
}

TEST_F(KmfWriteSafety, AFailedWriteKeepsTheExistingFile) {
  std::vector<int> corners(40001);  // 160 kB or more in every form, above the 64 kB limit
  for (size_t i = 0; i < corners.size(); i++) corners[i] = (int)i;
  struct Case {
    const char* name;
    bool byLines;
  };
  const Case cases[] = {{"f.meshb", false}, {"f.meshb", true}, {"f.mesh", false}, {"f.mesh", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << (c.byLines ? " by lines" : " by blocks"));
    const std::string path = Path(c.name);
    WriteText(path, "precious");
    int ok = 1;
    {
      FileSizeLimit limit(64 * 1024);
      const KmfHandle h = KmfOpenMesh(path.c_str(), KmfWrite, 3, 3);
      ASSERT_NE(h, 0);
      ok &= KmfSetKwd(h, KmfCorners, 40000);
      if (c.byLines) {
        for (int i = 1; i <= 40000 && ok; i++) ok &= KmfSetLin(h, KmfCorners, corners[(size_t)i]);
      } else {
        ok &= KmfSetBlock(h, KmfCorners, 1, 40000, 0, nullptr, nullptr, KmfInt, &corners[1], &corners[40000]);
      }
      ok &= KmfCloseMesh(h);
    }
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(ReadText(path), "precious");
    EXPECT_TRUE(OnlyFile(c.name));  // the temporary file is gone
    std::filesystem::remove(path);
  }
}

TEST_F(KmfWriteSafety, ClosingAReadHandleWritesNothing) {
  const std::string path = Path("r.meshb");
  const ByteVec b = TriangleFile(4);
  WriteAll(path, b);
  int v, d;
  const KmfHandle h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
  EXPECT_EQ(KmfSetKwd(h, KmfCorners, 1), 0);  // not a file being written
  EXPECT_EQ(KmfCloseMesh(h), 1);
  EXPECT_EQ(ReadAll(path), b);
  EXPECT_TRUE(OnlyFile("r.meshb"));
  EXPECT_EQ(KmfCloseMesh(0), 0);
}

}  // namespace
