// Collapsible sections of the tool windows.
#include "gui/tool_box.h"

// Builds a section as a header above its content box and folds the box when the header is toggled.
// AddWidgetTool places both in innerLayout; from then on the toggled signal drives setVisibleBox.
const char* const ZubToolBox::kStyleSheet =
    "ZubToolBox::indicator {\twidth: 10px;\theight: 10px;}"
    "ZubToolBox::indicator:checked {\timage: url(:/images/triangle.png);}"
    "ZubToolBox::indicator:unchecked {\timage: url(:/images/triangle2.png);}";

ZubToolBox::ZubToolBox() : QGroupBox(nullptr)
{
  setCheckable(false);
  setStyleSheet(kStyleSheet);
  connect(this, SIGNAL(toggled(bool)), this, SLOT(setVisibleBox(bool)));
}

void ZubToolBox::addWidgetToolBox(QGroupBox* box, const QString& title, QVBoxLayout* layout)
{
  setTitle(title);
  contentBox = box;
  layout->addWidget(box);
}

void ZubToolBox::setVisibleBox(bool visible)
{
  if (!isCheckable()) return;
  // When called from toggled the state already matches, so setChecked emits nothing and the call
  // does not loop.
  setChecked(visible);
  if (contentBox) {
    contentBox->setVisible(visible);
    setFlat(!visible);
  }
}

ZubTool::ZubTool() : QVBoxLayout(nullptr)
{
  innerLayout = new QVBoxLayout(nullptr);
  // Holds the window at the layout's size hint, so it shrinks when a section folds.
  innerLayout->setSizeConstraint(QLayout::SetFixedSize);
  innerLayout->setContentsMargins(5, 15, 5, 5);
}

void ZubTool::AddWidgetTool(QGroupBox* box, const QString& title, bool expanded)
{
  ZubToolBox* header = new ZubToolBox;
  innerLayout->addWidget(header);
  header->addWidgetToolBox(box, title, innerLayout);
  // Must come before setVisibleBox, which returns at once on a header that is not checkable.
  header->setCheckable(true);
  header->setVisibleBox(expanded);
}

// Q_INIT_RESOURCE must be used outside any namespace.
static void initGuiImages()
{
  Q_INIT_RESOURCE(images);
  Q_INIT_RESOURCE(player_icons);
}

void zubInitGuiResources() { initGuiImages(); }
