// The solutions player of a main window: a list file read through the file dialog, the files
// each control loads and in which order, the bounds of the slider and of the number box, and
// the play timer with its interval. Field file i of the series holds the constant vertex field
// 10 i + 1 on a mesh of three vertices, so the console's "OPENED" lines and the field on the
// mesh object both say which file a step read.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QMenuBar>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "dialog_driver.h"
#include "gui/qzubwidgets.h"
#include "linked_windows.h"
#include "view_geometry.h"

using W = ZubMeshViewerWidget;

class ZubMainWindowTest : public LinkedWindowsTest {
 protected:
  void SetUp() override
  {
    LinkedWindowsTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    old = QDir::currentPath();
    // Names of a list are opened relative to the working directory.
    QDir::setCurrent(dir.path());
    write("tri.mesh",
          "MeshVersionFormatted 2\nDimension 2\nVertices\n3\n0 0 0\n1 0 0\n0 1 0\n"
          "Triangles\n1\n1 2 3 1\nEnd\n");
    for (int i = 0; i < 3; i++) {
      const std::string v = std::to_string(10 * i + 1) + "\n";
      write("s" + std::to_string(i) + ".sol",
            "MeshVersionFormatted 2\nDimension 2\nSolAtVertices\n3\n1 1\n" + v + v + v + "End\n");
    }
    captureLinkedStdout([&] { w[0]->openMeshFile(QString::fromStdString(path("tri.mesh"))); });
  }
  void TearDown() override
  {
    if (scene(0)->getPlayAllOn()) captureLinkedStdout([&] { scene(0)->allSolPlayAllSignal(); });
    LinkedWindowsTest::TearDown();
    QDir::setCurrent(old);
  }

  std::string path(const std::string& name) const { return dir.path().toStdString() + "/" + name; }
  std::string write(const std::string& name, const std::string& text) const
  {
    QFile f(QString::fromStdString(path(name)));
    f.open(QIODevice::WriteOnly);
    f.write(text.c_str());
    return path(name);
  }
  // The window shown and its player panel opened from the menu, as a user does.
  void openPlayer()
  {
    w[0]->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(scene(0)));
    captureLinkedStdout(
        [&] { ASSERT_TRUE(chooseMenuItem(menuBar(*w[0]), "&Utilities", "&Non Stationary Solutions Menu")); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return slider(*w[0])->isVisible(); }, 20000));
  }
  // Reads a list through Load Files and its file dialog: the lines of the reading. What the
  // steps before left to do is done first, outside them: the first render after a list runs
  // the panels' refresh, which ranges the step slider to the list, and a slider that no longer
  // fits (built at 1, a list of one file) loads the file it is moved to. Left to an exposure
  // that a loaded machine delivers in the dialog's event loop, those lines would be taken for
  // the list's.
  std::string loadList(const std::string& list, QString* title = nullptr)
  {
    captureLinkedStdout([&] {
      QCoreApplication::sendPostedEvents();
      scene(0)->renderNow();
    });
    answerFileDialog({QString::fromStdString(list)}, title);
    return captureLinkedStdout([&] { call(*w[0], "allSolsLoadFiles"); });
  }
  // The value of the vertex field on the mesh object (what the last load read), -1 without one.
  double field()
  {
    ZubInt_Status status = {};
    int n = 0, kind = 0, ite = 0, deg = 0, nodes = 0;
    double time = 0;
    const double* v = zub_GetSolutionsArray(scene(0)->getObj(), SolTyp::Vertex, 1, &n, &kind,
                                            &ite, &time, &deg, &nodes, &status);
    return v && n > 0 ? v[1] : -1;
  }

  static QZubComboBox* numberBox(W& x) { return x.allSolsGoToiBox; }
  static QSlider* slider(W& x) { return x.allSolsSlider; }
  static QMenuBar* menuBar(W& x) { return x.menuBar; }
  static QZubPushButton* goFirstButton(W& x) { return x.allSolsGoTo1Box; }
  static QZubPushButton* nextButton(W& x) { return x.allSolsNextBox; }
  static QZubPushButton* playButton(W& x) { return x.allSolsPlayBox; }
  static void answerFileDialog(const QStringList& names, QString* title)
  {
    whenDialogShows([](QWidget* d) { return qobject_cast<QFileDialog*>(d) != nullptr; },
                    [=](QWidget* d) {
                      QFileDialog* f = qobject_cast<QFileDialog*>(d);
                      if (title) *title = f->windowTitle();
                      chooseFilesInDialog(f, names.mid(0, 1));
                    });
  }

  QTemporaryDir dir;
  QString old;
};

namespace {

// The numbers of the series files opened in a run of console text, in order.
std::vector<int> opened(const std::string& text)
{
  std::vector<int> files;
  static const std::regex re("s([0-9])\\.sol OPENED");
  for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it)
    files.push_back(std::stoi((*it)[1]));
  return files;
}

TEST_F(ZubMainWindowTest, LoadFilesReadsTheListAndFillsTheNumberBox)
{
  // Blank lines are skipped.
  const std::string list = write("series.txt", "s0.sol\n\n   \n\ts1.sol\ns2.sol \n");
  ASSERT_EQ(scene(0)->getRen().SolOn, 0);
  QString title;
  const std::string out = loadList(list, &title);
  EXPECT_EQ(title, "Select one file to open");
  EXPECT_EQ(out, "  Successfully open " + list + " and 3 files will be used \n");
  EXPECT_EQ(scene(0)->getSolFileNames(), (std::vector<std::string>{"s0.sol", "s1.sol", "s2.sol"}));
  EXPECT_EQ(scene(0)->getNbrSolFiles(), 3);
  EXPECT_EQ(scene(0)->getISolFile(), 0);
  EXPECT_EQ(field(), -1) << "reading a list loads no file";
  EXPECT_EQ(scene(0)->getRen().SolOn, 1);
  QZubComboBox* box = numberBox(*w[0]);
  ASSERT_EQ(box->count(), 4);
  const char* texts[] = {"Number", "0", "1", "2"};
  for (int r = 0; r < 4; r++) {
    EXPECT_EQ(box->itemText(r), texts[r]);
    EXPECT_EQ(box->itemData(r).toInt(), r - 1);
  }

  // What a solver writes after a name (a time, a step) is left aside: nothing is said, in the
  // terminal panel or on the console.
  w[0]->getTerm()->clear();
  const std::string timed = write("times.txt", "s0.sol 0.0\ns2.sol 0.5 step 2\n");
  EXPECT_EQ(loadList(timed), "  Successfully open " + timed + " and 2 files will be used \n");
  EXPECT_FALSE(w[0]->getTerm()->toPlainText().contains("times.txt"));
  EXPECT_EQ(scene(0)->getSolFileNames(), (std::vector<std::string>{"s0.sol", "s2.sol"}));
  EXPECT_EQ(box->count(), 3);
  ASSERT_EQ(loadList(list), "  Successfully open " + list + " and 3 files will be used \n");

  // A cancelled dialog reads nothing and keeps the series playable.
  answerFileDialog({}, nullptr);
  EXPECT_EQ(captureLinkedStdout([&] { call(*w[0], "allSolsLoadFiles"); }), "");
  EXPECT_EQ(scene(0)->getNbrSolFiles(), 3);
  EXPECT_EQ(opened(captureLinkedStdout([&] { call(*w[0], "allSolsNext"); })), std::vector<int>{1});
}

// Starting from a list of three just read (index 0, nothing loaded), each step loads the files
// listed and leaves the index given. The heading row of the number box and slider positions
// outside the list name no file: nothing is read and the index stays.
TEST_F(ZubMainWindowTest, StepsLoadTheirFilesAndStayWithinTheList)
{
  loadList(write("series.txt", "s0.sol\ns1.sol\ns2.sol\n"));
  struct Step {
    const char* slot;
    int arg;  // -99: none
    std::vector<int> loaded;
    int index;
  };
  const Step steps[] = {
      {"allSolsNext", -99, {1}, 1},     {"allSolsNext", -99, {2}, 2},
      {"allSolsNext", -99, {}, 2},      {"allSolsPrev", -99, {1}, 1},
      {"allSolsGoTo1", -99, {0}, 0},    {"allSolsPrev", -99, {}, 0},
      {"setallSolsGoToi", 3, {2}, 2},   {"setallSolsSli", 1, {1}, 1},
      {"setallSolsGoToi", 0, {}, 1},    {"setallSolsGoToi", 4, {}, 1},
      {"setallSolsSli", 3, {}, 1},      {"setallSolsSli", 100, {}, 1},
      {"setallSolsSli", -1, {}, 1},     {"setallSolsSli", 0, {0}, 0},
  };
  for (const Step& s : steps) {
    const std::string out = captureLinkedStdout([&] {
      if (s.arg == -99)
        call(*w[0], s.slot);
      else
        call(*w[0], s.slot, s.arg);
    });
    const std::string what = std::string(s.slot) + " " + std::to_string(s.arg);
    EXPECT_EQ(opened(out), s.loaded) << what;
    EXPECT_EQ(scene(0)->getISolFile(), s.index) << what;
    if (!s.loaded.empty()) {
      EXPECT_EQ(field(), 10 * s.loaded.back() + 1) << what;
    }
  }
  // The slider's own signal reaches the same slot.
  QSlider* bar = slider(*w[0]);
  EXPECT_EQ(opened(captureLinkedStdout([&] { bar->setValue(2); })), std::vector<int>{2});
  EXPECT_EQ(scene(0)->getISolFile(), 2);
}

namespace {

// Pixel of a slider's handle (its middle) and of the groove's far right end.
QPoint handleOf(QSlider* s)
{
  QStyleOptionSlider option;
  option.initFrom(s);
  option.orientation = s->orientation();
  option.minimum = s->minimum();
  option.maximum = s->maximum();
  option.sliderPosition = s->sliderPosition();
  option.sliderValue = s->value();
  return s->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, s).center();
}

}  // namespace

// In a shown window the player's slider stands at the file in force after every step: keys F10
// and F9, Next and Go First clicked, the timer. Clicking the handle where it stands reads no
// file; a click on the groove to its right moves it a page on (the last file) and reads that one.
TEST_F(ZubMainWindowTest, SliderFollowsTheFileInForce)
{
  ASSERT_NO_FATAL_FAILURE(openPlayer());
  QSlider* bar = slider(*w[0]);
  loadList(write("series.txt", "s0.sol\ns1.sol\ns2.sol\n"));
  captureLinkedStdout([&] { scene(0)->renderNow(); });
  EXPECT_EQ(bar->value(), 0);
  auto click = [](QWidget* b) { QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center()); };
  struct Step {
    const char* what;
    std::function<void()> give;
    int file;
  };
  QTimer* timer = const_cast<QTimer*>(&scene(0)->getPlayTimer());
  const Step steps[] = {
      {"F10", [&] { QTest::keyClick(scene(0), Qt::Key_F10); }, 1},
      {"F10 again", [&] { QTest::keyClick(scene(0), Qt::Key_F10); }, 2},
      {"F9", [&] { QTest::keyClick(scene(0), Qt::Key_F9); }, 1},
      {"Go First", [&] { click(goFirstButton(*w[0])); }, 0},
      {"Next", [&] { click(nextButton(*w[0])); }, 1},
      // Play clicked, one step of its timer, Play clicked again to stop.
      {"a step of the player",
       [&] {
         click(playButton(*w[0]));
         QMetaObject::invokeMethod(timer, "timeout");
         click(playButton(*w[0]));
       },
       2},
  };
  for (const Step& st : steps) {
    const std::string out = captureLinkedStdout([&] {
      st.give();
      scene(0)->renderNow();
    });
    EXPECT_EQ(opened(out), std::vector<int>{st.file}) << st.what;
    EXPECT_EQ(scene(0)->getISolFile(), st.file) << st.what;
    EXPECT_EQ(bar->value(), st.file) << st.what;
  }
  captureLinkedStdout([&] { click(goFirstButton(*w[0])); });
  const std::string still = captureLinkedStdout(
      [&] { QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, handleOf(bar)); });
  EXPECT_EQ(opened(still), std::vector<int>{});
  EXPECT_EQ(bar->value(), 0);
  const std::string paged = captureLinkedStdout([&] {
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() - 3, bar->height() / 2));
  });
  EXPECT_EQ(opened(paged), std::vector<int>{2});
  EXPECT_EQ(scene(0)->getISolFile(), 2);
}

TEST_F(ZubMainWindowTest, WithoutAListTheControlsOnlyMoveTheIndex)
{
  const std::string out = captureLinkedStdout([&] {
    call(*w[0], "setallSolsSli", 5);
    EXPECT_EQ(scene(0)->getISolFile(), 5);
    call(*w[0], "setallSolsGoToi", 0);
    EXPECT_EQ(scene(0)->getISolFile(), -1);
    call(*w[0], "allSolsGoTo1");
    EXPECT_EQ(scene(0)->getISolFile(), 0);
  });
  EXPECT_EQ(out.find("OPENED"), std::string::npos);
  EXPECT_EQ(out.find("zub_OpenSolution"), std::string::npos);
  EXPECT_EQ(field(), -1);
}

TEST_F(ZubMainWindowTest, IntervalRowsSetTheTimer)
{
  struct Row {
    int row;
    int ms;
    bool known;
  };
  const Row rows[] = {{0, 0, true},     {1, 50, true},  {2, 100, true}, {3, 200, true},
                      {4, 300, true},   {5, 500, true}, {6, 1000, true}, {7, 0, false},
                      {-1, 0, false},   {6, 1000, true}};
  for (const Row& r : rows) {
    std::string expected = "in " + std::to_string(r.row) + " \n";
    if (!r.known)
      expected += "setallSolsInterval in " + std::to_string(r.row) +
                  " unknown value, interval set to 0 \n";
    EXPECT_EQ(captureLinkedStdout([&] { call(*w[0], "setallSolsInterval", r.row); }), expected);
    EXPECT_EQ(scene(0)->getIntervalAllSol(), r.ms) << r.row;
    // No timer runs at 0 ms: it would fire on every pass of the event loop.
    if (r.ms > 0)
      EXPECT_EQ(scene(0)->getPlayTimer().interval(), r.ms) << r.row;
    else
      EXPECT_GT(scene(0)->getPlayTimer().interval(), 0) << r.row;
  }
}

// Playing steps after the current file, runs to the last and wraps; each timeout is one step.
// The timeouts are sent by hand while the timer waits a second between its own.
TEST_F(ZubMainWindowTest, PlayStepsThroughTheSeriesAndWraps)
{
  loadList(write("series.txt", "s0.sol\ns1.sol\ns2.sol\n"));
  captureLinkedStdout([&] { call(*w[0], "setallSolsInterval", 6); });
  captureLinkedStdout([&] { call(*w[0], "allSolsPlay"); });
  ASSERT_TRUE(scene(0)->getPlayAllOn());
  EXPECT_TRUE(scene(0)->getPlayTimer().isActive());
  EXPECT_EQ(scene(0)->getPlayTimer().interval(), 1000);
  QTimer* timer = const_cast<QTimer*>(&scene(0)->getPlayTimer());
  const std::string out = captureLinkedStdout([&] {
    for (int k = 0; k < 4; k++) QMetaObject::invokeMethod(timer, "timeout");
  });
  EXPECT_EQ(opened(out), (std::vector<int>{1, 2, 0, 1}));
  EXPECT_EQ(scene(0)->getISolFile(), 1);
  EXPECT_EQ(field(), 11);

  captureLinkedStdout([&] { call(*w[0], "allSolsPlay"); });
  EXPECT_FALSE(scene(0)->getPlayAllOn());
  EXPECT_FALSE(scene(0)->getPlayTimer().isActive());
  EXPECT_EQ(captureLinkedStdout([&] { QMetaObject::invokeMethod(timer, "timeout"); }), "");
}

// "Interval 0 sec" plays as fast as the files load without a timer that fires on every pass
// of the event loop; the real timer steps the series by itself.
TEST_F(ZubMainWindowTest, ZeroIntervalPlaysOnATimerThatDoesNotSpin)
{
  loadList(write("series.txt", "s0.sol\ns1.sol\ns2.sol\n"));
  captureLinkedStdout([&] {
    call(*w[0], "setallSolsInterval", 0);
    call(*w[0], "allSolsPlay");
  });
  EXPECT_EQ(scene(0)->getIntervalAllSol(), 0);
  EXPECT_TRUE(scene(0)->getPlayTimer().isActive());
  EXPECT_GT(scene(0)->getPlayTimer().interval(), 0);
  captureLinkedStdout([&] {
    EXPECT_TRUE(QTest::qWaitFor([&] { return scene(0)->getISolFile() == 2; }, 30000));
  });
  EXPECT_EQ(field(), 21);
}

// With no list, playing only re-renders: the timer runs and no file is opened.
TEST_F(ZubMainWindowTest, PlayWithoutAListOpensNothing)
{
  const std::string out = captureLinkedStdout([&] {
    call(*w[0], "allSolsPlay");
    EXPECT_TRUE(scene(0)->getPlayTimer().isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return scene(0)->getISolFile() == 0; }, 30000));
    call(*w[0], "allSolsPlay");
  });
  EXPECT_EQ(out.find("OPENED"), std::string::npos);
  EXPECT_EQ(field(), -1);
}

}  // namespace

// A series whose second file is missing, stepped with the keys F10 and F9 and the number box:
// the step to it says the file cannot be opened, the number box shows it, and no field is left under its
// number (neither on the mesh object nor in the picture's colours); the step after it reads
// the third file, and going back reads the first.
TEST_F(ZubMainWindowTest, FileThatCannotBeReadLeavesNoFieldUnderItsNumber)
{
  ASSERT_NO_FATAL_FAILURE(openPlayer());
  QZubComboBox* box = numberBox(*w[0]);
  loadList(write("series.txt", "s0.sol\nmissing.sol\ns2.sol\n"));
  captureLinkedStdout([&] { call(*w[0], "allSolsGoTo1"); });
  ASSERT_EQ(field(), 1);
  struct Step {
    const char* what;
    std::function<void()> give;
    int index;
    double value;  // -1: no field
    bool refused;
  };
  const Step steps[] = {
      {"F10 to the missing file", [&] { QTest::keyClick(scene(0), Qt::Key_F10); }, 1, -1, true},
      {"F10 past it", [&] { QTest::keyClick(scene(0), Qt::Key_F10); }, 2, 21, false},
      {"F9 back to it", [&] { QTest::keyClick(scene(0), Qt::Key_F9); }, 1, -1, true},
      {"F9 to the first", [&] { QTest::keyClick(scene(0), Qt::Key_F9); }, 0, 1, false},
      {"the number box on it",
       [&] {
         QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
         QTest::keyClick(box, Qt::Key_Down);
         QTest::keyClick(box, Qt::Key_Return);
       },
       1, -1, true},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    const std::string out = captureLinkedStdout([&] {
      st.give();
      scene(0)->renderNow();
    });
    EXPECT_EQ(out.find("Cannot open solution file missing.sol") != std::string::npos, st.refused) << out;
    EXPECT_EQ(scene(0)->getISolFile(), st.index);
    EXPECT_EQ(box->currentData().toInt(), st.index);
    EXPECT_EQ(field(), st.value);
    const int coloured = pixelsWhere(
        viewPicture(scene(0), QString::fromStdString(path("shot.png")),
                    [](const std::function<void()>& f) { captureLinkedStdout(f); }),
        notGrey);
    if (st.value >= 0)
      EXPECT_GT(coloured, 500);
    else
      EXPECT_EQ(coloured, 0);
  }
}

// A series of vector fields with its arrows shown: once a file of it cannot be read, the field
// goes and so do its arrows. The picture is then the one of a window that shows the mesh alone
// with the arrows switched on (none: no field); with the field before the failure, arrows were
// drawn over the mesh.
TEST_F(ZubMainWindowTest, FileThatCannotBeReadTakesTheArrowsOfTheFieldBefore)
{
  ASSERT_NO_FATAL_FAILURE(openPlayer());
  write("v0.sol", "MeshVersionFormatted 2\nDimension 2\nSolAtVertices\n3\n1 2\n"
                  "0.5 0.25\n-0.25 0.5\n0.25 -0.5\nEnd\n");
  loadList(write("vectors.txt", "v0.sol\nmissing.sol\n"));
  const QString shot = QString::fromStdString(path("shot.png"));
  const auto quiet = [](const std::function<void()>& f) { captureLinkedStdout(f); };
  captureLinkedStdout([&] {
    call(*w[0], "allSolsGoTo1");
    scene(0)->setShowVecArrows(true);
    scene(0)->renderNow();
  });
  const QImage withArrows = viewPicture(scene(0), shot, quiet);

  // The mesh alone, arrows on, in a window of the same size.
  w[1]->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(scene(1)));
  captureLinkedStdout([&] {
    w[1]->openMeshFile(QString::fromStdString(path("tri.mesh")));
    scene(1)->setShowVecArrows(true);
    scene(1)->renderNow();
  });
  const QImage alone = viewPicture(scene(1), shot, quiet);
  ASSERT_EQ(withArrows.size(), alone.size());
  ASSERT_FALSE(withArrows == alone) << "no arrow drawn";

  const std::string out = captureLinkedStdout([&] {
    QTest::keyClick(scene(0), Qt::Key_F10);
    scene(0)->renderNow();
  });
  ASSERT_NE(out.find("Cannot open solution file missing.sol"), std::string::npos) << out;
  EXPECT_EQ(field(), -1);
  const QImage after = viewPicture(scene(0), shot, quiet);
  int differ = 0;
  for (int j = 0; j < after.height(); j++)
    for (int i = 0; i < after.width(); i++) differ += after.pixel(i, j) != alone.pixel(i, j);
  EXPECT_EQ(differ, 0) << "the arrows of the field before stay";
}
