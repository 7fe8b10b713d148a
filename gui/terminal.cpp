// The terminal panel and the tool window that can host one.
#include "gui/terminal.h"

#include <QAction>
#include <QApplication>
#include <QDesktopWidget>
#include <QScrollBar>
#include <QSettings>
#include <QSize>
#include <QTextCursor>
#include <QVBoxLayout>
#include <cstdio>

ZubTerm::ZubTerm(QWidget* parent) : QTextEdit(parent)
{
  QSettings settings;
  clearWidget();
  setReadOnly(true);
  termScrollBar = new QScrollBar(Qt::Vertical, nullptr);
  setVerticalScrollBar(termScrollBar);
  // The document is laid out after an append (the font set before each paragraph lays it out
  // again later still): the range grows once the new line has its height, and only then can
  // the bar reach it. A line appended keeps the end in sight until the user moves the bar.
  connect(termScrollBar, &QScrollBar::rangeChanged, this, [this](int, int max) {
    if (followEnd) termScrollBar->setValue(max);
  });
  connect(termScrollBar, &QScrollBar::actionTriggered, this, [this](int) { followEnd = false; });
  createActions();
  connectButton();
  // A stored text that is not a number would read as 0 and hide the terminal: such a value
  // (or any height below one pixel) falls back to the default.
  bool ok = false;
  int h = settings.value("Terminal height", kDefaultHeight).toInt(&ok);
  termHeight = ok && h > 0 ? h : kDefaultHeight;
  setFixedHeight(termHeight);
  QVBoxLayout* layout = new QVBoxLayout;
  layout->setContentsMargins(0, 0, 0, 0);
  setLayout(layout);
}

void ZubTerm::clearWidget()
{
  termScrollBar = nullptr;
  freeTermAct = nullptr;
  termHeight = 0;
}

void ZubTerm::createActions() { freeTermAct = new QAction(this); }

void ZubTerm::setFree(bool free)
{
  if (free) {
    freeTermAct->setText(tr("Lock Terminal"));
    setMinimumHeight(termHeight);
    setMaximumHeight(QApplication::desktop()->height());
  } else {
    freeTermAct->setText(tr("Free Terminal"));
    setFixedHeight(termHeight);
  }
}

void ZubTerm::appendPlain(const QString& text)
{
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  if (!document()->isEmpty()) cursor.insertBlock();
  cursor.insertText(text);
  // Keep the newest line in sight, as append does, also once the layout has given it its
  // height (rangeChanged above).
  followEnd = true;
  if (QScrollBar* bar = verticalScrollBar()) bar->setValue(bar->maximum());
}

ZubTermTool::ZubTermTool(QString title, QWidget* parent) : QWidget(parent, Qt::Window)
{
  clearWidget();
  initialize(title);
}

ZubTermTool::~ZubTermTool()
{
  std::printf("destroy ZubTermTool \n");
  std::fflush(stdout);
  delete toolLayout;
}

void ZubTermTool::clearWidget()
{
  term = nullptr;
  toolLayout = nullptr;
}

void ZubTermTool::initialize(QString title)
{
  QSettings settings;
  setWindowTitle(title);
  resize(settings.value("size", QSize(600, 600)).toSize());
  toolLayout = new QVBoxLayout;
  toolLayout->setContentsMargins(5, 10, 5, 10);
  toolLayout->setSizeConstraint(QLayout::SetMinAndMaxSize);
  setLayout(toolLayout);
}

void ZubTermTool::addTerm(ZubTerm* t)
{
  term = t;
  toolLayout->insertWidget(0, t, 0);
}
