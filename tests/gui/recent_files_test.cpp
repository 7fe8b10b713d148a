// Recent files: order, the cap of thirty, stored paths, the sub-menu entries, and opening one.
#include <QDir>
#include <QSettings>

#include "gui_fixture.h"
#include "viewer/zubmeshviewer.h"
#include "meshlib/meshlib.h"

using RecentFiles = ZubMainWindowTest;

namespace {
QStringList stored() { return QSettings().value("recentFileList").toStringList(); }
}  // namespace

TEST_F(RecentFiles, NewestFirstEachPathOnce)
{
  auto w = makeWindow();
  w->addRecentFile("/m/a.mesh");
  w->addRecentFile("/m/b.mesh");
  w->addRecentFile("/m/a.mesh");
  EXPECT_EQ(stored(), QStringList({"/m/a.mesh", "/m/b.mesh"}));
  EXPECT_EQ(w->currentFile(), "/m/a.mesh");
  QAction* const* acts = recentFileActs(*w);
  EXPECT_EQ(acts[0]->text(), "&a.mesh");
  EXPECT_EQ(acts[0]->data().toString(), "/m/a.mesh");
  EXPECT_EQ(acts[1]->text(), "&b.mesh");
  EXPECT_TRUE(acts[0]->isVisible());
  EXPECT_TRUE(acts[1]->isVisible());
  for (int i = 2; i < W::kMaxRecentFiles; i++) EXPECT_FALSE(acts[i]->isVisible()) << i;
}

TEST_F(RecentFiles, ThirtyNewestAreKept)
{
  auto w = makeWindow();
  for (int i = 1; i <= 31; i++) w->addRecentFile(QString("/m/%1.mesh").arg(i));
  const QStringList list = stored();
  ASSERT_EQ(list.size(), 30);
  EXPECT_EQ(list.first(), "/m/31.mesh");
  EXPECT_EQ(list.last(), "/m/2.mesh");
  EXPECT_FALSE(list.contains("/m/1.mesh"));
  for (int i = 0; i < W::kMaxRecentFiles; i++) EXPECT_TRUE(recentFileActs(*w)[i]->isVisible());
}

TEST_F(RecentFiles, BareNamesGetTheWorkingDirectory)
{
  TempFolder folder;
  auto w = makeWindow();
  struct Case {
    QString name;
    QString path;
  };
  const Case cases[] = {
      {"m.meshb", QDir::currentPath() + "/m.meshb"},
      {"data/m.meshb", "data/m.meshb"},
      {"/abs/m.mesh", "/abs/m.mesh"},
  };
  for (const Case& c : cases) {
    w->addRecentFile(c.name);
    EXPECT_EQ(stored().first(), c.path) << c.name.toStdString();
  }
  // Same file name in two folders: two entries with the same text, different data.
  w->addRecentFile("/x/m.mesh");
  w->addRecentFile("/y/m.mesh");
  EXPECT_EQ(recentFileActs(*w)[0]->text(), recentFileActs(*w)[1]->text());
  EXPECT_NE(recentFileActs(*w)[0]->data(), recentFileActs(*w)[1]->data());
}

TEST_F(RecentFiles, AnotherWindowSeesTheListWhenItRecordsAFile)
{
  auto w1 = makeWindow();
  auto w2 = makeWindow();
  w1->addRecentFile("/m/a.mesh");
  // The second window keeps its entries until it records a file itself.
  EXPECT_FALSE(recentFileActs(*w2)[0]->isVisible());
  w2->addRecentFile("/m/b.mesh");
  EXPECT_EQ(recentFileActs(*w2)[1]->data().toString(), "/m/a.mesh");
}

TEST_F(RecentFiles, ChoosingAnEntryOpensItAndMovesItUp)
{
  TempFolder folder;
  const QString a = folder.write("a.mesh", smallMeshText());
  const QString gone = folder.path("gone.mesh");
  auto w = makeWindow();
  w->addRecentFile(a);
  w->addRecentFile(gone);
  const std::string out = captureStdout([&] { openRecent(*w, 1); });
  EXPECT_NE(out.find("  Loading mesh file " + a.toStdString()), std::string::npos) << out;
  EXPECT_EQ(w->windowTitle(), "[1] a.mesh");
  EXPECT_EQ(w->getWindow()->getObj()->nbrVer, 5);
  EXPECT_EQ(stored(), QStringList({a, gone}));
  // An entry whose file has gone is tried all the same and reported; it leaves the window
  // showing what it showed, and the list as it was.
  const std::string failed = captureStdout([&] { openRecent(*w, 1); });
  EXPECT_NE(failed.find("  Loading mesh file " + gone.toStdString()), std::string::npos) << failed;
  EXPECT_EQ(w->windowTitle(), "[1] a.mesh");
  EXPECT_EQ(w->getWindow()->getObj()->nbrVer, 5);
  EXPECT_EQ(stored(), QStringList({a, gone}));
}
