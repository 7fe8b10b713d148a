// Recent files: the list "recentFileList" of the settings store (newest first, each path
// once, at most kMaxRecentFiles), shared by every window of the run and kept between runs,
// and the thirty entries of each window's "Recent Files..." sub-menu.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <cstdio>

#include "gui/main_window.h"
#include "viewer/zubmeshviewer.h"

void ZubMeshViewerWidget::addRecentFile(const QString& name)
{
  // A bare file name is stored with the working directory in front; a name with a directory
  // part, relative or not, is stored as it is.
  const QString path = name.contains('/') ? name : QDir::currentPath() + "/" + name;
  setCurrentFile(path);
}

void ZubMeshViewerWidget::setCurrentFile(const QString& path)
{
  curFile = path;
  setWindowFilePath(path);
  QSettings settings;
  QStringList files = settings.value("recentFileList").toStringList();
  files.removeAll(path);
  files.prepend(path);
  while (files.size() > kMaxRecentFiles) files.removeLast();
  settings.setValue("recentFileList", files);
  updateRecentFileActions();
}

void ZubMeshViewerWidget::updateRecentFileActions()
{
  QSettings settings;
  const QStringList files = settings.value("recentFileList").toStringList();
  const int n = qMin(files.size(), (int)kMaxRecentFiles);
  for (int i = 0; i < n; i++) {
    recentFileActs[i]->setText(tr("&%2").arg(strippedName(files[i])));
    recentFileActs[i]->setData(files[i]);
    recentFileActs[i]->setVisible(true);
  }
  for (int i = n; i < kMaxRecentFiles; i++) recentFileActs[i]->setVisible(false);
}

QString ZubMeshViewerWidget::strippedName(const QString& path) { return QFileInfo(path).fileName(); }

void ZubMeshViewerWidget::openRecentFile()
{
  QAction* action = qobject_cast<QAction*>(sender());
  if (!action) return;
  openMeshFile(action->data().toString());
  meshViewer->resetShaderCompilation();
  meshViewer->renderNow();
}
