// Every control of the seventeen tool windows and of the bottom bar can be seen and used: it is
// large enough for what it shows (sizeFault), it lies inside every widget that holds it up to
// its window (a parent clips what sticks out), and no other control covers it. The tool windows
// are checked at their default sizes, the bottom bar in a main window of default size and in one
// 640 x 480, each without and with the lists of a loaded mesh with fields.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTest>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextEdit>

#include "gui/bottom_bar.h"
#include "gui/message_box.h"
#include "gui/range_slider.h"
#include "gui_fixture.h"

namespace {

// The widgets a user reads or operates; the parts of a compound control (the line edit of a
// spin box) are checked as the control itself.
bool isControl(const QWidget* w)
{
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QLabel*>(w) ||
         qobject_cast<const QTextEdit*>(w) || qobject_cast<const RangeSlider*>(w) ||
         qobject_cast<const DoubleRangeSlider*>(w);
}

bool insideControl(const QWidget* w, const QWidget* window)
{
  for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
    if (isControl(p)) return true;
  return false;
}

QString describe(const QWidget* w)
{
  QString text;
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
  if (auto* l = qobject_cast<const QLabel*>(w)) text = l->text().left(30);
  if (auto* c = qobject_cast<const QComboBox*>(w)) text = c->currentText();
  return QString("%1 \"%2\" [%3]").arg(w->metaObject()->className(), text, w->objectName());
}

QString rectText(const QRect& r)
{
  return QString("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// How many leading characters of its current item a combo box must show to be usable.
constexpr int kComboCharacters = 8;

// Where a control is too small to be used, why; empty when it is large enough. A dimension the
// layout decides must reach the control's minimum size hint. A dimension the panel fixes is
// checked against what the control shows: a line of its text (inside the frame, for the
// framed controls), the whole text of a label, of a check box beside its indicator and of a
// button within its minimum size hint, and, for a combo box, the first characters of its
// current item beside an arrow of its own.
QString sizeFault(QWidget* w)
{
  const QSize hint = w->minimumSizeHint();
  const bool fixedWidth = w->minimumWidth() == w->maximumWidth();
  const bool fixedHeight = w->minimumHeight() == w->maximumHeight();
  const QFontMetrics fm = w->fontMetrics();
  const bool framed = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                      qobject_cast<QAbstractSpinBox*>(w);
  const int frame = framed ? 2 * w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;

  QSize need = hint.isValid() ? hint : QSize(0, 0);
  if (fixedHeight) need.setHeight(fm.height() + frame);
  if (fixedWidth) {
    if (auto* label = qobject_cast<QLabel*>(w)) {
      // A label's width holds its longest line; rich text wraps and is checked by its hint.
      if (label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text()))
        need.setWidth(hint.width());
      else
        need.setWidth(fm.horizontalAdvance(label->text().trimmed()));
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
      need.setWidth(w->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
                    w->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w) +
                    fm.horizontalAdvance(check->text()));
    } else if (qobject_cast<QComboBox*>(w)) {
      need.setWidth(0);
    }
  }
  QString fault;
  if (w->width() < need.width() || w->height() < need.height())
    fault = QString("is %1x%2, below the %3x%4 it needs")
                .arg(w->width())
                .arg(w->height())
                .arg(need.width())
                .arg(need.height());
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    opt.currentText = combo->currentText();
    const QRect field =
        w->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, w);
    const QRect arrow =
        w->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, w);
    const int text = fm.horizontalAdvance(combo->currentText().left(kComboCharacters));
    if (field.width() < text || arrow.isEmpty() || field.intersects(arrow) ||
        !w->rect().contains(arrow))
      fault += QString(" shows %1 of the %2 pixels of its first characters, arrow %3")
                   .arg(field.width())
                   .arg(text)
                   .arg(rectText(arrow));
  }
  return fault;
}

// The faults of the visible controls of `window`, one line each; empty when all is well.
// Content inside a scroll area is reachable by scrolling, so the walk up stops there.
QStringList controlFaults(QWidget* window)
{
  std::vector<QWidget*> controls;
  for (QWidget* w : window->findChildren<QWidget*>())
    if (isControl(w) && w->isVisibleTo(window) && !insideControl(w, window)) controls.push_back(w);

  QStringList faults;
  for (QWidget* w : controls) {
    const QString who = describe(w);
    if (w->width() <= 0 || w->height() <= 0) {
      faults << who + " is empty: " + rectText(w->geometry());
      continue;
    }
    const QString small = sizeFault(w);
    if (!small.isEmpty()) faults << who + " " + small;
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
      const QRect in(w->mapTo(p, QPoint(0, 0)), w->size());
      if (!p->rect().contains(in)) {
        faults << QString("%1 at %2 sticks out of %3 %4")
                      .arg(who, rectText(in), describe(p), rectText(p->rect()));
        break;
      }
      if (p == window || qobject_cast<QAbstractScrollArea*>(p)) break;
    }
  }
  for (size_t i = 0; i < controls.size(); i++)
    for (size_t j = i + 1; j < controls.size(); j++) {
      const QRect a(controls[i]->mapTo(window, QPoint(0, 0)), controls[i]->size());
      const QRect b(controls[j]->mapTo(window, QPoint(0, 0)), controls[j]->size());
      if (a.intersects(b))
        faults << QString("%1 at %2 overlaps %3 at %4")
                      .arg(describe(controls[i]), rectText(a), describe(controls[j]),
                           rectText(b));
    }
  return faults;
}

class ControlsFit : public ZubMainWindowTest {
 protected:
  void SetUp() override
  {
    ZubMainWindowTest::SetUp();
    ZubMessage::setNoUser(true);
  }
  void TearDown() override { ZubMessage::setNoUser(false); }

  // Waits until `window` has the size and its layout, and that of `inner`, cover their widgets.
  static bool settle(QWidget* window, QSize size, QWidget* inner)
  {
    auto settled = [&] {
      return window->size() == size && window->layout()->geometry() == window->rect() &&
             inner->layout()->geometry() == inner->rect();
    };
    QElapsedTimer clock;
    clock.start();
    while (!settled() && clock.elapsed() < 5000) QTest::qWait(10);
    return settled();
  }
};

}  // namespace

// The tool windows are fixed in size, so their default size is the only one they take. They are
// checked as built, then with the lists a mesh with fields fills.
TEST_F(ControlsFit, EveryToolWindowAtItsDefaultSize)
{
  TempFolder folder;
  const QString mesh = folder.write("m.mesh", smallMeshText());
  folder.write("m.sol", smallSolText());
  std::unique_ptr<W> w = makeWindow();
  for (bool withMesh : {false, true}) {
    if (withMesh) captureStdout([&] { w->openMeshFile(mesh); });
    for (QWidget* window : toolWindows(*w)) {
      SCOPED_TRACE((window->windowTitle() + (withMesh ? ", mesh with fields" : ", no mesh"))
                       .toStdString());
      window->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
      ASSERT_TRUE(settle(window, window->sizeHint(), window));
      EXPECT_EQ(controlFaults(window).join('\n').toStdString(), "");
      window->hide();
    }
  }
}

// The bar with its rows at construction, then after a mesh with two vertex fields and one
// element field, in the default window and in one 640 x 480.
TEST_F(ControlsFit, BottomBarAtTheDefaultWidthAndAt640Pixels)
{
  TempFolder folder;
  const QString mesh = folder.write("m.mesh", smallMeshText());
  folder.write("m.sol", smallSolText());
  std::unique_ptr<W> w = makeWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  QWidget* bar = w->getBottom();
  const QSize defaultSize = w->size();
  for (bool withMesh : {false, true}) {
    if (withMesh) captureStdout([&] { w->openMeshFile(mesh); });
    for (QSize size : {defaultSize, QSize(640, 480)}) {
      SCOPED_TRACE(QString("%1 x %2, %3").arg(size.width()).arg(size.height())
                       .arg(withMesh ? "mesh with fields" : "no mesh").toStdString());
      w->resize(size);
      ASSERT_TRUE(settle(w.get(), size, bar));
      EXPECT_EQ(controlFaults(bar).join('\n').toStdString(), "");
      // With room for them the controls keep their full widths.
      if (size == defaultSize)
        for (QWidget* control : bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
          EXPECT_EQ(control->width(), control->maximumWidth()) << describe(control).toStdString();
      // The bar itself lies inside the window.
      EXPECT_TRUE(w->rect().contains(QRect(bar->mapTo(w.get(), QPoint(0, 0)), bar->size())));
    }
  }
}
