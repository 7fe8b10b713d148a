// The pictures of the list-file screenshot modes. A list run draws only the frame each image is
// read from; the frames that its loads, state files and the render before each shot ask for are
// left out. The oracle is a fresh main window that runs the same steps of every line with all
// of those frames drawn: each image a mode writes must be its picture, byte for byte. Beside
// it, a state that hides part of the mesh shows in the very image of its line, and is gone
// from the next one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/windows.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "tests/gui/gui_fixture.h"
#include "viewer/zubmeshviewer.h"
#include "tests/app/in_temporary_dir.h"

namespace {

void writeFile(const std::string &name, const std::string &text) {
  std::ofstream f(name, std::ios::binary);
  f << text;
  ASSERT_TRUE(f.good()) << name;
}

std::string readFile(const std::string &name) {
  std::ifstream f(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Two meshes with fields: the curved tetrahedron and the small mesh of triangles of references
// 7, 8, 7. State files: the default view, a turned view with the field, palette and texts, a
// cut with mesh lines and edges, and the default view hiding triangle 2 (reference 8).
void writeInputs() {
  writeFile("tet.mesh", p2TetrahedronText());
  writeFile("tet.sol", "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n10\n1 1\n"
                       "0\n1\n2\n3\n0.5\n1.5\n1\n1.5\n2\n2.5\nEnd\n");
  writeFile("small.mesh", smallMeshText());
  writeFile("small.sol", smallSolText());
  writeFile("plain.state", "Rotation\n1 0 0 0\n");
  writeFile("field.state",
            "Rotation\n0.9 0.3 0.3 0.1\nSolOn\n1\nPalOn\n1\nTextOn\n1\nColormap\nviridis\n");
  writeFile("cut.state",
            "UseCutPlane\n1\nCutPlaneEquation\n1 0 0 -0.3\nLineOn\n1\nEdgeOn\n1\nSolOn\n1\n");
  writeFile("hidden.state", "Rotation\n1 0 0 0\nUseCutPlane\n0\nNumberOfHiddenRefObjects\n1\n"
                            "Triangle 8\n");
}

std::unique_ptr<ZubMeshViewerWidget> newWindow() {
  ZubMessage::setNoUser(true);
  std::unique_ptr<ZubMeshViewerWidget> w(new ZubMeshViewerWidget(zubSurfaceFormat(), 1, 1));
  EXPECT_TRUE(w->openGLReady());
  return w;
}

// The steps of a line as the lists take them, every frame drawn: the render before the shot
// and the screenshot's own two renders.
void shootDrawingEveryFrame(ZubMeshViewer *v, const std::string &image) {
  v->renderNow();
  EXPECT_TRUE(v->performScreenShot(image.c_str())) << image;
}
void loadMeshAndState(ZubMeshViewer *v, const std::string &mesh, const std::string &sol,
                      const std::string &state) {
  v->freeScene();
  ASSERT_TRUE(v->displayMesh(mesh.c_str(), sol.c_str(), true)) << mesh;
  v->loadState(state.c_str(), true);
  v->applyCrdWarp();
}

// Byte for byte the same file; the message counts the pixels that differ.
void expectSamePicture(const std::string &written, const std::string &fresh) {
  const std::string a = readFile(written), b = readFile(fresh);
  ASSERT_FALSE(a.empty()) << written;
  ASSERT_FALSE(b.empty()) << fresh;
  if (a == b) return;
  const QImage x(QString::fromStdString(written)), y(QString::fromStdString(fresh));
  int differ = 0;
  if (x.size() == y.size())
    for (int j = 0; j < x.height(); j++)
      for (int i = 0; i < x.width(); i++) differ += x.pixel(i, j) != y.pixel(i, j);
  ADD_FAILURE() << written << " is not the fresh window's picture " << fresh << ": sizes "
                << x.width() << "x" << x.height() << " and " << y.width() << "x" << y.height()
                << ", " << differ << " pixels differ";
}

std::vector<std::string> words(const std::string &line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

// A pixel of the point (0.3, 0.7) of triangle 2 (0 0, 1 1, 0 1) in the default view of the
// small mesh, compared with the top-left corner, which only the background reaches. The view
// is centred on the middle (0.75, 0.5) of the box [0, 1.5] x [0, 1], about four tenths of the
// height to a unit; the point stays inside the triangle for any scale between a fifth and half
// of the height.
bool triangle2Shown(const std::string &image) {
  const QImage im(QString::fromStdString(image));
  if (im.isNull()) {
    ADD_FAILURE() << image << " cannot be read";
    return false;
  }
  const double unit = im.height() * 0.4;
  const int x = (int)(im.width() / 2 + (0.3 - 0.75) * unit);
  const int y = (int)(im.height() / 2 - (0.7 - 0.5) * unit);
  return im.pixel(x, y) != im.pixel(0, 0);
}

TEST(ListPictures, SequenceWritesTheFramesOfItsStates) {
  InTemporaryDir here;
  writeInputs();
  const std::vector<std::string> lines = {"plain.state a.png", "field.state b.png",
                                          "cut.state c.png",   "hidden.state d.png",
                                          "plain.state e.png", "missing.state f.png"};
  std::string list;
  for (const std::string &l : lines) list += l + "\n";
  writeFile("views.seq", list);
  {
    auto w = newWindow();
    ASSERT_TRUE(w->getWindow()->displayMesh("small.mesh", "small.sol", true));
    // The last line names a state file that does not exist: no image, status 1.
    EXPECT_EQ(launchSeqState(w->getWindow(), "views.seq", false), 1);
  }
  auto fresh = newWindow();
  ZubMeshViewer *v = fresh->getWindow();
  ASSERT_TRUE(v->displayMesh("small.mesh", "small.sol", true));
  for (size_t i = 0; i + 1 < lines.size(); i++) {
    const std::vector<std::string> n = words(lines[i]);
    v->loadState(n[0].c_str(), true);
    v->updateContext();
    shootDrawingEveryFrame(v, "fresh-" + n[1]);
    expectSamePicture(n[1], "fresh-" + n[1]);
  }
  // The hiding of the state is in the image of its line, and the next state shows all again.
  EXPECT_TRUE(triangle2Shown("a.png"));
  EXPECT_FALSE(triangle2Shown("d.png"));
  EXPECT_TRUE(triangle2Shown("e.png"));
}

TEST(ListPictures, MovieWritesTheFrameOfEachMeshUnderItsState) {
  InTemporaryDir here;
  writeInputs();
  const std::vector<std::string> lines = {"tet.mesh tet.sol a.png", "small.mesh small.sol b.png",
                                          "small.mesh missing.sol c.png",
                                          "tet.mesh tet.sol d.png"};
  for (const char *state : {"field", "hidden"}) {
    SCOPED_TRACE(state);
    std::string list;
    for (const std::string &l : lines) list += l + "\n";
    writeFile("zubel.movie", list);
    {
      auto w = newWindow();
      EXPECT_EQ(launchMovieMode(w->getWindow(), (std::string(state) + ".state").c_str(), true, false), 1);
    }
    // The same lines in a fresh window (a line whose field cannot be read loads all the same
    // and writes nothing).
    auto fresh = newWindow();
    ZubMeshViewer *v = fresh->getWindow();
    for (const std::string &l : lines) {
      const std::vector<std::string> n = words(l);
      loadMeshAndState(v, n[0], n[1], std::string(state) + ".state");
      if (n[1] == "missing.sol") continue;
      shootDrawingEveryFrame(v, "fresh-" + n[2]);
      expectSamePicture(n[2], "fresh-" + n[2]);
    }
    EXPECT_FALSE(QFile::exists("c.png"));
    if (std::string(state) == "hidden") {
      EXPECT_FALSE(triangle2Shown("b.png"));
    }
    for (const char *image : {"a.png", "b.png", "d.png", "fresh-a.png", "fresh-b.png", "fresh-d.png"})
      std::remove(image);
  }
}

// Lines that change the state only, the field only, or the mesh, as the image generator reloads
// what differs from the line before.
TEST(ListPictures, ImageGeneratorWritesTheFrameOfWhatEachLineLoads) {
  InTemporaryDir here;
  writeInputs();
  writeFile("small2.sol",
            "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n5\n1 1\n5\n4\n3\n2\n1\nEnd\n");
  const std::vector<std::string> lines = {
      "small.mesh small.sol field.state a.png", "small.mesh small.sol hidden.state b.png",
      "small.mesh small2.sol field.state c.png", "small.mesh small2.sol field.state d.png",
      "tet.mesh tet.sol cut.state e.png",       "tet.mesh tet.sol plain.state f.png"};
  std::string list;
  for (const std::string &l : lines) list += l + "\n";
  writeFile("images.list", list);
  {
    auto w = newWindow();
    EXPECT_EQ(launchImages(w->getWindow(), "images.list"), 0);
  }
  auto fresh = newWindow();
  ZubMeshViewer *v = fresh->getWindow();
  std::string mesh, sol, state;
  for (const std::string &l : lines) {
    const std::vector<std::string> n = words(l);
    if (n[0] != mesh) {
      loadMeshAndState(v, n[0], n[1], n[2]);
    } else {
      if (n[1] != sol) v->addSolution(n[1].c_str());
      if (n[2] != state) v->loadState(n[2].c_str(), true);
    }
    mesh = n[0], sol = n[1], state = n[2];
    shootDrawingEveryFrame(v, "fresh-" + n[3]);
    expectSamePicture(n[3], "fresh-" + n[3]);
  }
  EXPECT_FALSE(triangle2Shown("b.png"));
}

// A state's ScaleSol changes the field in memory. Each image of a list is the picture of its
// line alone: a later line under another state, or with another field under the same state,
// draws its field as read (and scaled by its own state only); a factor that is not finite or
// would take the values beyond single precision changes nothing. The oracle for a scaled field
// is a fresh window of a field file holding the doubled values, under the state without the
// key; the forced palette makes the two fields look different.
TEST(ListPictures, AFieldScaledByOneLineIsNotCarriedToTheNext) {
  InTemporaryDir here;
  writeInputs();
  // The small mesh's fields with the scalar (its first) changed: doubled, reversed, both.
  auto fields = [](const char *scalars) {
    std::istringstream in(scalars);
    const char *const vectors[5] = {"0 0 0", "1 0 0", "0 1 0", "0 0 1", "1 1 0"};
    std::string text = "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n5\n2 1 2\n";
    for (const char *v : vectors) {
      std::string x;
      in >> x;
      text += x + " " + v + "\n";
    }
    return text + "SolAtTriangles\n3\n1 1\n10\n20\n30\nEnd\n";
  };
  writeFile("small.sol", fields("1 2 3 4 5"));
  writeFile("small2.sol", fields("2 4 6 8 10"));
  writeFile("rev.sol", fields("4 3 2 1 0"));
  writeFile("rev2.sol", fields("8 6 4 2 0"));
  const std::string base = "Rotation\n0.9 0.3 0.3 0.1\nSolOn\n1\nPalOn\n1\nTextOn\n0\nUsePalette\n1\n"
                           "Palette\n-1 2 5 8 11\n";
  writeFile("base.state", base);
  writeFile("double.state", base + "ScaleSol\n2\n");
  writeFile("nan.state", base + "ScaleSol\nnan\n");
  writeFile("huge.state", base + "SubSol\n1e308\n");
  std::map<std::string, std::string> oracle;  // field file drawn under base.state -> picture
  std::unique_ptr<ZubMeshViewer> alone(new ZubMeshViewer(zubSurfaceFormat(), false));
  for (const char *sol : {"small.sol", "small2.sol", "rev.sol", "rev2.sol"}) {
    captureStdout([&] { loadMeshAndState(alone.get(), "small.mesh", sol, "base.state"); });
    oracle[sol] = std::string("fresh-") + sol + ".png";
    captureStdout([&] { shootDrawingEveryFrame(alone.get(), oracle[sol]); });
  }
  {
    const QImage a(QString::fromStdString(oracle["small.sol"])), b(QString::fromStdString(oracle["small2.sol"]));
    ASSERT_FALSE(a.isNull());
    ASSERT_FALSE(a == b) << "the doubled field must look different";
  }
  const struct {
    std::string line, drawn;
  } images[] = {
      {"small.mesh small.sol base.state a.png", "small.sol"},
      {"small.mesh small.sol double.state b.png", "small2.sol"},
      {"small.mesh small.sol base.state c.png", "small.sol"},
      {"small.mesh small.sol double.state d.png", "small2.sol"},
      {"small.mesh rev.sol double.state e.png", "rev2.sol"},
      {"small.mesh rev.sol nan.state f.png", "rev.sol"},
      {"small.mesh rev.sol double.state g.png", "rev2.sol"},
      {"small.mesh rev.sol huge.state h.png", "rev.sol"},
  };
  std::string list;
  for (const auto &i : images) list += i.line + "\n";
  writeFile("images.list", list);
  std::string out;
  {
    auto w = newWindow();
    out = captureStdout([&] { EXPECT_EQ(launchImages(w->getWindow(), "images.list"), 0); });
  }
  EXPECT_EQ(countOf(out, "  %% nan.state: ScaleSol nan is not a finite number: not applied\n"), 1) << out;
  EXPECT_EQ(countOf(out, "  %% huge.state: SubSol 1e+308 would take the field's values 0 ... 4 to "
                         "-1e+308 ... -1e+308, beyond single precision: not applied\n"),
            1)
      << out;
  for (const auto &i : images) {
    SCOPED_TRACE(i.line);
    expectSamePicture(words(i.line)[3], oracle[i.drawn]);
  }

  // States over one loaded field: each frame is its state's alone.
  writeFile("views.seq", "double.state s1.png\nbase.state s2.png\ndouble.state s3.png\n"
                         "double.state s4.png\nnan.state s5.png\n");
  {
    auto w = newWindow();
    captureStdout([&] {
      ASSERT_TRUE(w->getWindow()->displayMesh("small.mesh", "small.sol", true));
      EXPECT_EQ(launchSeqState(w->getWindow(), "views.seq", false), 0);
    });
  }
  const char *const seqDrawn[] = {"small2.sol", "small.sol", "small2.sol", "small2.sol", "small.sol"};
  for (int k = 0; k < 5; k++) {
    SCOPED_TRACE(k + 1);
    expectSamePicture("s" + std::to_string(k + 1) + ".png", oracle[seqDrawn[k]]);
  }
}

// Line widths beyond what the panels' boxes show (0 to 2): the first image of a list is drawn
// with the state's widths as every later one is. The oracle is a stand-alone viewer, which has
// no panels, given the same mesh and state.
TEST(ListPictures, EveryImageOfAListHasTheStatesLineWidths) {
  InTemporaryDir here;
  writeInputs();
  writeFile("wide.state", "WindowSize\n300 300\nLineOn\n1\nSolOn\n1\nIsoOn\n2\n"
                          "WireSiz\n5\nIsoSiz\n4\n");
  {
    std::unique_ptr<ZubMeshViewer> alone(new ZubMeshViewer(zubSurfaceFormat(), false));
    loadMeshAndState(alone.get(), "small.mesh", "small.sol", "wide.state");
    ASSERT_FLOAT_EQ(alone->getRen().WireSiz, 5);
    shootDrawingEveryFrame(alone.get(), "alone.png");
  }
  ASSERT_EQ(QImage("alone.png").size(), QSize(300, 300));
  writeFile("zubel.movie", "small.mesh small.sol m1.png\nsmall.mesh small.sol m2.png\n");
  writeFile("images.list", "small.mesh small.sol wide.state i1.png\n"
                           "small.mesh small.sol wide.state i2.png\n");
  {
    auto w = newWindow();
    EXPECT_EQ(launchMovieMode(w->getWindow(), "wide.state", true, false), 0);
  }
  {
    auto w = newWindow();
    EXPECT_EQ(launchImages(w->getWindow(), "images.list"), 0);
    EXPECT_FLOAT_EQ(w->getWindow()->getRen().WireSiz, 5);
    EXPECT_FLOAT_EQ(w->getWindow()->getRen().IsoSiz, 4);
  }
  for (const char *image : {"m1.png", "m2.png", "i1.png", "i2.png"}) expectSamePicture(image, "alone.png");
}

// An image line short of its four names is a failed line: named with the list file, its
// number and the names it lacks; no image, status 1; the lines around it are drawn. Blank
// lines are no lines.
TEST(ListPictures, ImageLineWithoutItsFourNamesIsAFailedLine) {
  InTemporaryDir here;
  writeInputs();
  writeFile("images.list", "small.mesh small.sol plain.state a.png\n"
                           "small.mesh small.sol plain.state\n"
                           "\n"
                           "tet.mesh tet.sol\n"
                           "tet.mesh\n"
                           "tet.mesh tet.sol plain.state e.png\n");
  auto w = newWindow();
  int status = -1;
  const std::string out = captureStdout([&] { status = launchImages(w->getWindow(), "images.list"); });
  EXPECT_EQ(status, 1);
  const char *const said[] = {
      "  ## ERROR: images.list line 2: no image name (a line names a mesh, a field, a state and "
      "an image), no image written\n",
      "  ## ERROR: images.list line 4: no state and image name (a line names a mesh, a field, a "
      "state and an image), no image written\n",
      "  ## ERROR: images.list line 5: no field, state and image name (a line names a mesh, a "
      "field, a state and an image), no image written\n"};
  for (const char *line : said) EXPECT_EQ(countOf(out, line), 1) << line << out;
  EXPECT_EQ(countOf(out, "## ERROR"), 3) << out;
  EXPECT_TRUE(QFile::exists("a.png"));
  EXPECT_TRUE(QFile::exists("e.png"));
  EXPECT_FALSE(QFile::exists("plain.state.jpg"));
  EXPECT_FALSE(QFile::exists("tet.sol.jpg"));
  EXPECT_FALSE(QFile::exists("tet.mesh.jpg"));
  // The last line is drawn as if the short lines were not there.
  auto fresh = newWindow();
  loadMeshAndState(fresh->getWindow(), "tet.mesh", "tet.sol", "plain.state");
  shootDrawingEveryFrame(fresh->getWindow(), "fresh-e.png");
  expectSamePicture("e.png", "fresh-e.png");
}

// No image replaces an input of the run: a one-name line whose name holds ".png" gets a picture
// of its own (the form is the name's ending), and a line whose image is an input, by its name
// or by another name of the same file, gives no image and says why (status 1); every input is
// left byte for byte.
TEST(ListPictures, NoImageReplacesAnInputOfTheRun) {
  InTemporaryDir here;
  writeInputs();
  writeFile("run.png.mesh", smallMeshText());
  writeFile("run.png.sol", smallSolText());
  writeFile("v.png.state", "Rotation\n1 0 0 0\n");
  writeFile("x.png", "Rotation\n1 0 0 0\n");
  auto inputs = [] {
    std::vector<std::string> all;
    for (const char *f : {"run.png.mesh", "run.png.sol", "v.png.state", "x.png", "small.mesh", "small.sol"})
      all.push_back(readFile(f));
    return all;
  };
  const std::vector<std::string> before = inputs();
  const char kJpeg[] = "\xff\xd8\xff", kPng[] = "\x89PNG";
  auto startsWith = [](const std::string &file, const char *magic) {
    return readFile(file).compare(0, std::strlen(magic), magic) == 0;
  };
  auto w = newWindow();
  ZubMeshViewer *v = w->getWindow();

  writeFile("zubel.movie", "run.png.mesh\nsmall.mesh small.sol a.png.jpg\nsmall.mesh x.png\n");
  std::string out;
  int status = -1;
  out = captureStdout([&] { status = launchMovieMode(v, "plain.state", true, false); });
  EXPECT_EQ(status, 1) << out;
  EXPECT_TRUE(startsWith("run.png.mesh.jpg", kJpeg));
  EXPECT_TRUE(startsWith("a.png.jpg", kJpeg));
  EXPECT_EQ(countOf(out, "  ## ERROR: the image x.png would overwrite x.png, an input of the run: no image "
                         "written\n"),
            1)
      << out;

  writeFile("views.seq", "v.png.state\nplain.state b.jpg.png\nx.png\n");
  ASSERT_TRUE(v->displayMesh("small.mesh", "small.sol", true));
  out = captureStdout([&] { status = launchSeqState(v, "views.seq", false, {"small.mesh", "small.sol"}); });
  EXPECT_EQ(status, 1) << out;
  EXPECT_TRUE(startsWith("v.png.state.jpg", kJpeg));
  EXPECT_TRUE(startsWith("b.jpg.png", kPng));
  EXPECT_EQ(countOf(out, "  ## ERROR: the image x.png would overwrite x.png"), 1) << out;

  // The list itself, and a state reached by another name.
  writeFile("list.png", "small.mesh small.sol plain.state c.png\nsmall.mesh small.sol x.png ./x.png\n"
                        "small.mesh small.sol plain.state list.png\nsmall.mesh small.sol plain.state d.png\n");
  const std::string list = readFile("list.png");
  out = captureStdout([&] { status = launchImages(v, "list.png"); });
  EXPECT_EQ(status, 1) << out;
  EXPECT_EQ(countOf(out, "  ## ERROR: the image ./x.png would overwrite x.png, an input of the run: no image "
                         "written\n"),
            1)
      << out;
  EXPECT_EQ(countOf(out, "  ## ERROR: the image list.png would overwrite list.png"), 1) << out;
  EXPECT_EQ(readFile("list.png"), list);
  EXPECT_TRUE(startsWith("c.png", kPng));
  EXPECT_TRUE(startsWith("d.png", kPng));
  EXPECT_EQ(inputs(), before);
}

}  // namespace
