// What every panel builder shares: object names and titles with the window index, the
// 12-pixel panel font, section group boxes and the frame that stacks them in a window of
// fixed size.
#include "gui/panel_builder.h"

#include "gui/qzubwidgets.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QProxyStyle>
#include <QStyleOptionGroupBox>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>
#include <cstdio>

namespace {

// The style of the panels' sections: the application's, except that a section's title gets
// the room its text takes when it is drawn. The fusion style sizes a title's rectangle to the
// bounding box of the glyphs' ink and clips the text to it; the text as laid out (its advance)
// can be wider, and the last letters of "Metrics Visualization" and "Normals Visualization"
// were cut. The group box's minimum width already holds the advance.
class SectionStyle : public QProxyStyle {
 public:
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                       SubControl part, const QWidget* widget) const override
  {
    QRect r = QProxyStyle::subControlRect(control, option, part, widget);
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || part != SC_GroupBoxLabel || !box || box->text.isEmpty())
      return r;
    const int grow = box->fontMetrics.horizontalAdvance(box->text) - r.width();
    if (grow <= 0) return r;
    switch (box->textAlignment & Qt::AlignHorizontal_Mask) {
      case Qt::AlignRight: return r.adjusted(-grow, 0, 0, 0);
      case Qt::AlignHCenter: return r.adjusted(-grow / 2, 0, grow - grow / 2, 0);
      default: return r.adjusted(0, 0, grow, 0);
    }
  }
};

// One for the process, made with the first section (the application exists then) and kept to
// its end: a widget's style must outlive it.
QStyle* sectionStyle()
{
  static QStyle* const style = new SectionStyle;
  return style;
}

}  // namespace

ZubPanelBuilder::ZubPanelBuilder(ZubPanelControls& controls, QWidget* mainWindow,
                                 int windowIndex, const ZubPanelStart& startValues)
    : c(controls), owner(mainWindow), index(windowIndex), start(startValues)
{
  font.setPixelSize(12);
}

QString ZubPanelBuilder::tr(const char* text)
{
  return QCoreApplication::translate("ZubMeshViewerWidget", text);
}

QString ZubPanelBuilder::name(const char* pattern) const
{
  return QString::fromLatin1(pattern).arg(index, 0, 10, QChar(' '));
}

void ZubPanelBuilder::setTitle(QWidget* panel, const char* pattern) const
{
  char title[2048];
  std::snprintf(title, sizeof title, pattern, index);
  panel->setWindowTitle(QString::fromUtf8(title));
}

QGroupBox* ZubPanelBuilder::section(const char* title) const
{
  return new QGroupBox(QString::fromLatin1(title), owner);
}

void ZubPanelBuilder::closeSection(QGroupBox* box, QLayout* layout) const
{
  box->setLayout(layout);
  box->setFont(font);
  box->setAlignment(Qt::AlignTop);
  box->setStyle(sectionStyle());
}

QVBoxLayout* ZubPanelBuilder::outerLayout(int spacing)
{
  auto* outer = new QVBoxLayout;
  outer->setContentsMargins(5, 5, 5, 5);
  outer->setAlignment(Qt::AlignTop);
  outer->setSpacing(spacing);
  return outer;
}

void ZubPanelBuilder::finish(QWidget* panel, QVBoxLayout* outer)
{
  outer->setSizeConstraint(QLayout::SetFixedSize);
  panel->setLayout(outer);
  panel->setFixedSize(panel->sizeHint());
}

void ZubPanelBuilder::frame(QWidget* panel, std::initializer_list<QGroupBox*> sections,
                            int spacing, QGroupBox* alignTop) const
{
  QVBoxLayout* outer = outerLayout(spacing);
  for (QGroupBox* box : sections) outer->addWidget(box, 0);
  if (alignTop) outer->setAlignment(alignTop, Qt::AlignTop);
  finish(panel, outer);
}

void ZubPanelBuilder::addItems(QComboBox* box, std::initializer_list<Item> items)
{
  for (const Item& item : items) box->addItem(QString::fromLatin1(item.text), QVariant(item.data));
}

QZubCheckBox* ZubPanelBuilder::check(QZubCheckBox* ZubPanelControls::*member,
                                     const char* pattern, const char* text, bool withFont)
{
  auto* box = new QZubCheckBox(name(pattern), tr(text), nullptr);
  c.*member = box;
  if (withFont) box->setFont(font);
  return box;
}

QZubLineEdit* ZubPanelBuilder::edit(QZubLineEdit* ZubPanelControls::*member,
                                    const char* pattern, const char* text, int width,
                                    int height)
{
  auto* e = new QZubLineEdit(name(pattern), owner);
  c.*member = e;
  if (width > 0) e->setFixedSize(width, height);
  if (text) e->setText(QString::fromLatin1(text));
  return e;
}

QZubPushButton* ZubPanelBuilder::button(QZubPushButton* ZubPanelControls::*member,
                                        const char* pattern, const char* text, int width,
                                        int height)
{
  auto* b = new QZubPushButton(name(pattern), QString::fromLatin1(text), nullptr);
  c.*member = b;
  if (width > 0) b->setFixedSize(width, height);
  return b;
}

QZubComboBox* ZubPanelBuilder::combo(QZubComboBox* ZubPanelControls::*member,
                                     const char* pattern, int width, int height,
                                     std::initializer_list<Item> items)
{
  auto* box = new QZubComboBox(name(pattern), owner);
  c.*member = box;
  if (width > 0) box->setFixedSize(width, height);
  addItems(box, items);
  return box;
}

QLabel* ZubPanelBuilder::label(QLabel* ZubPanelControls::*member, const char* text,
                               bool withFont)
{
  auto* l = new QLabel(QString::fromLatin1(text));
  c.*member = l;
  if (withFont) l->setFont(font);
  return l;
}
