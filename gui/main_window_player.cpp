// The "Non stationary solutions" panel: a list file names a series of field files on the mesh
// of this window; the slots load one of them (by the step slider, the number box, the first,
// the previous or the next), play the series on the scene window's timer and set its interval.
// The series itself (names, count, current index, timer) is held by the viewer and its scene
// window; the slots act on this window alone.
//
// While a list is loaded, a slider position or a number-box row that names no file of it (the
// slider before the next render re-ranges it, the box's heading "Number") loads nothing and
// leaves the current index where it was, so that Previous, Next and the timer always start
// from a file of the list. Without a list the index follows the controls and nothing loads.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdio>
#include <iterator>

#include "gui/main_window.h"
#include "gui/panel_builder.h"
#include "gui/qzubwidgets.h"
#include "viewer/zubmeshviewer.h"

namespace {

// True when a list is loaded and k is the index of one of its files.
bool namesFile(const ZubMeshViewer* v, int k)
{
  return v->getNbrSolFiles() > 0 && k >= 0 && k < (int)v->getSolFileNames().size();
}

// Selects file k: the index moves to it and, with a list loaded, the file is read onto the
// mesh. With a list loaded, a k outside it changes nothing.
void selectFile(ZubMeshViewer* v, int k)
{
  if (v->getNbrSolFiles() > 0 && !namesFile(v, k)) return;
  if (namesFile(v, k))
    v->showSeriesFile(k);
  else
    v->setISolFile(k);
}

}  // namespace

void ZubMeshViewerWidget::setithAllSolBox()
{
  if (!allSolsGoToiBox) return;
  allSolsGoToiBox->clear();
  allSolsGoToiBox->addItem(tr("Number"), QVariant(-1));
  for (int i = 0; i < meshViewer->getNbrSolFiles(); i++)
    allSolsGoToiBox->addItem(QString::number(i), QVariant(i));
}

void ZubMeshViewerWidget::allSolsLoadFiles()
{
  const QString name = askOpenName("Select one file to open", "All Files (*.*)", false);
  if (name.isEmpty()) return;
  const QByteArray path = name.toUtf8();
  meshViewer->readSolutionsFilesNames(path.constData());
  std::fflush(stdout);
  setithAllSolBox();
}

void ZubMeshViewerWidget::setallSolsSli(int value)
{
  selectFile(meshViewer, value);
  meshViewer->renderNow();
}

void ZubMeshViewerWidget::setallSolsGoToi(const int row)
{
  selectFile(meshViewer, row - 1);
  meshViewer->renderNow();
}

void ZubMeshViewerWidget::allSolsGoTo1()
{
  selectFile(meshViewer, 0);
  meshViewer->renderNow();
}

void ZubMeshViewerWidget::allSolsPrev() { meshViewer->allSolsPrev(); }

void ZubMeshViewerWidget::allSolsNext() { meshViewer->allSolsNext(); }

void ZubMeshViewerWidget::allSolsPlay()
{
  meshViewer->allSolPlayAllSignal();
  meshViewer->renderNow();
}

void ZubMeshViewerWidget::setallSolsInterval(const int row)
{
  std::printf("in %d \n", row);
  int ms = 0;
  if (row >= 0 && row < (int)std::size(ZubPanelBuilder::kPlayerIntervals))
    ms = ZubPanelBuilder::kPlayerIntervals[row].data;
  else
    std::printf("setallSolsInterval in %d unknown value, interval set to 0 \n", row);
  std::fflush(stdout);
  meshViewer->setIntervalAllSol(ms);
  meshViewer->renderNow();
}
