// Every control of the seventeen tool windows and of the bottom bar can be seen and used: it is
// large enough for what it shows (sizeFault), it lies inside every widget that holds it up to
// its window (a parent clips what sticks out), and no other control covers it; the title of
// every group box is drawn whole. The tool windows
// are checked at their default sizes, the bottom bar in a main window of default size and in one
// 640 x 480, each without and with the lists of a loaded mesh with fields.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTest>
#include <QApplication>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTextEdit>
#include <algorithm>
#include <memory>

#include "gui/bottom_bar.h"
#include "gui/message_box.h"
#include "gui/range_slider.h"
#include "gui/tool_box.h"
#include "viewer/zubmeshviewer.h"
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

// Where the style draws the title of a group box, as QGroupBox asks it to.
QRect titleRect(const QGroupBox* box)
{
  QStyleOptionGroupBox opt;
  opt.initFrom(box);
  opt.text = box->title();
  opt.lineWidth = 1;
  opt.midLineWidth = 0;
  opt.textAlignment = box->alignment();
  opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  if (box->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
  if (box->isFlat()) opt.features |= QStyleOptionFrame::Flat;
  return box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
}

// A style that gives a group box's title all the room from its left end to the box's right
// edge, so that nothing of it is cut: the reference a title is compared with.
class WideTitleStyle : public QProxyStyle {
 public:
  WideTitleStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->objectName())) {}
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                       SubControl part, const QWidget* widget) const override
  {
    QRect r = QProxyStyle::subControlRect(control, option, part, widget);
    if (control == CC_GroupBox && part == SC_GroupBoxLabel && widget)
      r.setRight(widget->width() - 1);
    return r;
  }
};

// A group box drawn alone (its frame and title, not its children) on a transparent image.
QImage drawnAlone(QGroupBox* box)
{
  QImage image(box->size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  box->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
  return image;
}

// How many pixels of the title of `box` are not drawn as the same title drawn where it has all
// the room it wants: a box made the same way, wider than this one by twice the title's
// advance, in the style above. Titles are drawn from the left (the panels give them no
// horizontal alignment), so the text starts at the left end of the title's rectangle in both;
// every pixel of the reference's text must be drawn alike. A title cut short misses its last
// letters, or shows the frame's line where they should be.
int missingTitlePixels(QGroupBox* box, const QRect& title)
{
  static WideTitleStyle* const wideStyle = new WideTitleStyle;
  // Of the same class: the collapsible sections' style sheet names theirs.
  std::unique_ptr<QGroupBox> made(qobject_cast<ZubToolBox*>(box) ? new ZubToolBox : new QGroupBox);
  QGroupBox& wide = *made;
  wide.setTitle(box->title());
  wide.setStyle(wideStyle);
  // A style sheet lays the title out itself, over the style.
  wide.setStyleSheet(box->styleSheet());
  wide.setFont(box->font());
  wide.setPalette(box->palette());
  wide.setAlignment(box->alignment());
  wide.setFlat(box->isFlat());
  wide.setCheckable(box->isCheckable());
  wide.setEnabled(box->isEnabled());
  wide.resize(box->width() + 2 * box->fontMetrics().horizontalAdvance(box->title()), box->height());
  const QImage drawn = drawnAlone(box), reference = drawnAlone(&wide);
  // The reference, a window of its own, is drawn on the window's colour: that is no ink.
  const QRgb background = wide.palette().color(QPalette::Window).rgba();
  // Each title from the left end of its own rectangle on: what stands before it (a check box,
  // or the arrow a style sheet puts there) is not compared.
  const QRect room = titleRect(&wide);
  const QPoint shift = title.topLeft() - room.topLeft();
  int missing = 0;
  for (int y = std::max(room.top(), 0); y <= room.bottom() && y < reference.height(); y++)
    for (int x = std::max(room.left(), 0); x < reference.width(); x++) {
      const QRgb ink = reference.pixel(x, y);
      if (qAlpha(ink) == 0 || ink == background) continue;
      const QPoint at = QPoint(x, y) + shift;
      missing += !drawn.rect().contains(at) || drawn.pixel(at) != ink;
    }
  return missing;
}

// The faults of the titles of the visible group boxes of `window`: a title must be drawn whole
// (compared with the same title given all the room it wants), lie inside the box and every
// widget that holds it up to the window, and be covered by none of `controls`.
QStringList titleFaults(QWidget* window, const std::vector<QWidget*>& controls)
{
  QStringList faults;
  for (QGroupBox* box : window->findChildren<QGroupBox*>()) {
    if (!box->isVisibleTo(window) || box->title().isEmpty() || insideControl(box, window)) continue;
    const QString who = QString("title \"%1\"").arg(box->title());
    const QRect title = titleRect(box);
    const int missing = missingTitlePixels(box, title);
    if (missing > 0)
      faults << QString("%1 misses %2 pixels of the title drawn with room").arg(who).arg(missing);
    for (QWidget* p = box; p; p = p->parentWidget()) {
      const QRect in(box->mapTo(p, title.topLeft()), title.size());
      if (!p->rect().contains(in)) {
        faults << QString("%1 at %2 sticks out of %3 %4")
                      .arg(who, rectText(in), describe(p), rectText(p->rect()));
        break;
      }
      if (p == window || qobject_cast<QAbstractScrollArea*>(p)) break;
    }
    const QRect onWindow(box->mapTo(window, title.topLeft()), title.size());
    for (QWidget* c : controls) {
      const QRect r(c->mapTo(window, QPoint(0, 0)), c->size());
      if (r.intersects(onWindow))
        faults << QString("%1 at %2 is covered by %3 at %4")
                      .arg(who, rectText(onWindow), describe(c), rectText(r));
    }
  }
  return faults;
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
  faults << titleFaults(window, controls);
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
      if (size == defaultSize) {
        for (QWidget* control : bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
          EXPECT_EQ(control->width(), control->maximumWidth()) << describe(control).toStdString();
      }
      // The bar itself lies inside the window.
      EXPECT_TRUE(w->rect().contains(QRect(bar->mapTo(w.get(), QPoint(0, 0)), bar->size())));
    }
  }
}

namespace {

// Runs of marked places: [first, last] of each, two runs apart when at least `gap` unmarked
// places lie between them.
std::vector<std::pair<int, int>> runsOf(const std::vector<bool>& marked, int gap)
{
  std::vector<std::pair<int, int>> runs;
  for (int i = 0; i < (int)marked.size(); i++) {
    if (!marked[i]) continue;
    if (!runs.empty() && i - runs.back().second - 1 < gap)
      runs.back().second = i;
    else
      runs.push_back({i, i});
  }
  return runs;
}

QString runsText(const std::vector<std::pair<int, int>>& runs)
{
  QStringList out;
  for (const auto& r : runs) out << QString("%1-%2").arg(r.first).arg(r.second);
  return out.join(' ');
}

}  // namespace

// The palette bar and its five tick labels as the view shows them, at the default size and in
// small views, with short labels and with labels of ten characters. What the palette adds to
// the picture (the picture with it against the one after the key p hid it) must be, from the
// top, the bar alone (2.5 % to 7.5 % of the height, so its tick marks too), at least one blank
// row, and the row of labels: five groups of ink, each kept apart from the next by blank
// columns (a number's own glyphs stand closer), none at the view's edges.
TEST_F(ControlsFit, PaletteLabelsStandClearOfTheBarAndOfEachOther)
{
  TempFolder folder;
  const QString mesh = folder.write("m.mesh", smallMeshText());
  const struct {
    const char* what;
    const char* values;
  } fields[] = {{"short labels", "0\n0.25\n0.5\n0.75\n1\n"},
                {"long labels", "-1234567\n-617283\n0\n617283\n1234567\n"}};
  const QSize sizes[] = {{800, 600}, {600, 400}, {600, 250}, {400, 300}};
  // A number's glyphs stand at most this many blank columns apart.
  const int kGlyphGap = 5;
  std::unique_ptr<W> w = makeWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  ZubMeshViewer* view = w->getWindow();
  for (const auto& field : fields) {
    folder.write("m.sol", (std::string("MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n5\n1 1\n") +
                           field.values + "End\n")
                              .c_str());
    captureStdout([&] { w->openMeshFile(mesh); });
    captureStdout([&] { QTest::keyClick(view, Qt::Key_M); });
    for (const QSize& size : sizes) {
      SCOPED_TRACE(QString("%1, %2 x %3").arg(field.what).arg(size.width()).arg(size.height())
                       .toStdString());
      w->setSize(size.width(), size.height());
      ASSERT_EQ(view->size(), size);
      const QString withPalette = folder.path("with.png"), without = folder.path("without.png");
      bool shot = false;
      captureStdout([&] { shot = view->performScreenShot(withPalette.toUtf8().constData()); });
      ASSERT_TRUE(shot);
      captureStdout([&] { QTest::keyClick(view, Qt::Key_P); });
      captureStdout([&] { shot = view->performScreenShot(without.toUtf8().constData()); });
      ASSERT_TRUE(shot);
      captureStdout([&] { QTest::keyClick(view, Qt::Key_P); });
      const QImage a(withPalette), b(without);
      ASSERT_EQ(a.size(), size);
      ASSERT_EQ(b.size(), size);
      const int width = size.width(), height = size.height();
      std::vector<bool> rows(height, false);
      for (int y = 0; y < height; y++)
        for (int x = 0; x < width && !rows[y]; x++) rows[y] = a.pixel(x, y) != b.pixel(x, y);
      const auto bands = runsOf(rows, 1);
      ASSERT_EQ(bands.size(), 2u) << runsText(bands).toStdString();
      EXPECT_NEAR(bands[0].first, 0.025 * height, 1.5);
      EXPECT_NEAR(bands[0].second + 1, 0.075 * height, 1.5);
      std::vector<bool> columns(width, false);
      for (int x = 0; x < width; x++)
        for (int y = bands[1].first; y <= bands[1].second && !columns[x]; y++)
          columns[x] = a.pixel(x, y) != b.pixel(x, y);
      const auto labels = runsOf(columns, kGlyphGap + 1);
      EXPECT_EQ(labels.size(), 5u) << runsText(labels).toStdString();
      ASSERT_FALSE(labels.empty());
      EXPECT_GT(labels.front().first, 0) << runsText(labels).toStdString();
      EXPECT_LT(labels.back().second, width - 1) << runsText(labels).toStdString();
    }
  }
}
