// Containers that lay a tool window out in collapsible sections. ZubTool is a vertical layout
// helper whose innerLayout the tool window installs; AddWidgetTool appends a section made of a
// ZubToolBox header (a checkable group box whose indicator is a small triangle) and the
// section's content box right below it, which the header shows and hides.
#pragma once

#include <QGroupBox>
#include <QString>
#include <QVBoxLayout>

class ZubToolBox : public QGroupBox {
  Q_OBJECT
 public:
  ZubToolBox();
  ~ZubToolBox() override {}

  void addWidgetToolBox(QGroupBox* box, const QString& title, QVBoxLayout* layout);
  QGroupBox* getContentBox() const { return contentBox; }

  // The style sheet of every header; it names the class, so both must agree.
  static const char* const kStyleSheet;

 public slots:
  void setVisibleBox(bool visible = false);

 private:
  QGroupBox* contentBox = nullptr;
};

class ZubTool : public QVBoxLayout {
 public:
  ZubTool();
  ~ZubTool() override {}

  void AddWidgetTool(QGroupBox* box, const QString& title, bool expanded);
  QVBoxLayout* getInnerLayout() const { return innerLayout; }

  // The layout the tool window installs; it receives the sections.
  QVBoxLayout* innerLayout = nullptr;
};

// Makes the images of the main window (section triangles, program icon) available as
// resources; the main window calls it before building anything.
void zubInitGuiResources();
