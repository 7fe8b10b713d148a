// Collapsible sections of the tool windows.
#include <gtest/gtest.h>

#include <QWidget>

#include "gui/tool_box.h"

namespace {
// Each section takes two consecutive layout items, header then content, so the header of section 1
// is item 2 and its content item 3. The cast gives null if that item is another kind of widget.
ZubToolBox* headerOf(ZubTool& tool, int section) {
  return qobject_cast<ZubToolBox*>(tool.innerLayout->itemAt(2 * section)->widget());
}
}  // namespace

TEST(ToolBox, SectionsStartAsAskedAndTheHeaderTogglesTheContent)
{
  QWidget window;
  ZubTool tool;
  QGroupBox* open = new QGroupBox;
  QGroupBox* closed = new QGroupBox;
  tool.AddWidgetTool(open, "General / Mesh / Solution", true);
  tool.AddWidgetTool(closed, "Other", false);
  // Setting the layout makes the window the parent of the headers and groups. isVisible() is true
  // only once the window is shown as well, so show() has to come before the visibility checks.
  window.setLayout(tool.innerLayout);
  window.show();
  ASSERT_EQ(tool.innerLayout->count(), 4);
  EXPECT_EQ(tool.innerLayout->itemAt(1)->widget(), open);
  EXPECT_EQ(tool.innerLayout->itemAt(3)->widget(), closed);
  EXPECT_EQ(tool.innerLayout->contentsMargins(), QMargins(5, 15, 5, 5));
  EXPECT_EQ(tool.innerLayout->sizeConstraint(), QLayout::SetFixedSize);

  ZubToolBox* first = headerOf(tool, 0);
  ZubToolBox* second = headerOf(tool, 1);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->title(), QString("General / Mesh / Solution"));
  EXPECT_TRUE(first->isChecked());
  EXPECT_FALSE(first->isFlat());
  EXPECT_TRUE(open->isVisible());
  EXPECT_FALSE(second->isChecked());
  EXPECT_TRUE(second->isFlat());
  EXPECT_FALSE(closed->isVisible());
  EXPECT_EQ(second->styleSheet(), QString(ZubToolBox::kStyleSheet));

  // The section starts unchecked, so both calls change the state; QGroupBox emits toggled only on
  // a change.
  second->setChecked(true);  // what a click on the indicator does
  EXPECT_TRUE(closed->isVisible());
  EXPECT_FALSE(second->isFlat());
  second->setChecked(false);
  EXPECT_FALSE(closed->isVisible());
  EXPECT_TRUE(second->isFlat());
}

TEST(ToolBox, AHeaderThatIsNotCheckableIgnoresRequests)
{
  QWidget window;
  QVBoxLayout* layout = new QVBoxLayout(&window);
  ZubToolBox* header = new ZubToolBox;
  QGroupBox* content = new QGroupBox;
  layout->addWidget(header);
  header->addWidgetToolBox(content, "Mesh", layout);
  window.show();
  // With the window shown, content hidden by this request would fail the next check.
  header->setVisibleBox(false);
  EXPECT_TRUE(content->isVisible());
  EXPECT_FALSE(header->isFlat());
  EXPECT_FALSE(header->isCheckable());
}

TEST(ToolBox, TriangleImagesAreEmbedded)
{
  // A ":/" path is read from the Qt resources linked into the program; a name not found there
  // gives a null image.
  for (const char* name : {":/images/triangle.png", ":/images/triangle2.png"}) {
    QImage image(name);
    ASSERT_FALSE(image.isNull()) << name;
    EXPECT_EQ(image.size(), QSize(16, 16)) << name;
    EXPECT_TRUE(image.hasAlphaChannel()) << name;
  }
}
