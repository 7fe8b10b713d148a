// Painting, mouse handling and value slots of the two range sliders. Both classes run the
// same code, written once as templates over the slider and its value type; the integer
// slider truncates dragged values toward zero and steps in integer division.
#include "gui/range_slider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <type_traits>

using namespace zub_range_slider;

// Keeps painting, hit tests and dragging on one geometry by deriving the handle rectangles from
// the stored values each time. press notes which handle is held and where; move turns the pointer
// into a value and hands it to the slider's own slot, which clamps, stores, emits and asks for a
// repaint. interval has to equal maximum minus minimum, which rangeDone restores whenever a limit
// is set.
template <class Slider, typename Value>
struct RangeSliderImpl {
  static void init(Slider& s)
  {
    s.rangeColorEnabled = QColor(30, 144, 255, 255);
    s.rangeColorDisabled = QColor(Qt::darkGray);
    s.rangeColor = s.rangeColorEnabled;
    // Tracking also delivers move events with no button held, which is why move tests the buttons
    // first.
    s.setMouseTracking(true);
  }

  // Pixels a handle can travel. Both handles are subtracted because the second is drawn one handle
  // further right, so equal values sit side by side. A width of 124 leaves 124 - 2 - 22 = 100.
  static int validWidth(const Slider& s) { return s.width() - 2 * kSideMargin - 2 * kHandleSize; }

  static QRectF handleRect(const Slider& s, int left)
  {
    return QRectF(QRect(left, (s.height() - kHandleSize) / 2, kHandleSize, kHandleSize));
  }

  // Position of a value along the groove, 0 at the minimum and 1 at the maximum. A zero-width
  // range has no position to give: its values sit at the left end.
  static float fraction(const Slider& s, Value v)
  {
    if (s.interval == 0) return 0.0f;
    return (float)((double)(v - s.minimum) / (double)s.interval);
  }

  static QRectF first(const Slider& s)
  {
    // With the range 0 to 100 and a width of 124, value 25 gives 0.25 * 100 + 1 = 26, so the
    // handle spans 26 to 37.
    float left = fraction(s, s.lowerValue) * (float)validWidth(s) + (float)kSideMargin;
    return handleRect(s, (int)left);
  }

  static QRectF second(const Slider& s)
  {
    // The extra handle width puts the same value 25 at 37, just where the first handle ends.
    float left = fraction(s, s.upperValue) * (float)validWidth(s) + (float)kSideMargin +
                 (float)kHandleSize;
    return handleRect(s, (int)left);
  }

  static Value step(const Slider& s)
  {
    // A tenth of the range but at least 1, so short ranges can still be paged: 100 gives 10, while
    // 5 gives 0 in integer division and is raised to 1.
    if constexpr (std::is_integral<Value>::value)
      return std::max(1, s.interval / 10);
    else
      return std::max(1.0, std::trunc(s.interval / 10.0));
  }

  static Value clamp(const Slider& s, Value v)
  {
    if (v > s.maximum) v = s.maximum;
    if (v < s.minimum) v = s.minimum;
    return v;
  }

  // Value of a pixel column for a drag; `shift` is the distance from the handle's left edge
  // plus the groove margin to where the pointer holds it.
  static Value dragValue(const Slider& s, int x, int shift)
  {
    // Inverse of first and second. For the lower handle at 26, held at its centre, pixel 31 gives
    // (31 - 0 - 6) / 100 * 100 = 25. The caller has to rule out a validWidth of 0, and the result
    // may lie outside the range until the slot clamps it.
    double v = (double)(x - s.grabOffset - shift) / (double)validWidth(s) * (double)s.interval +
               (double)s.minimum;
    if constexpr (std::is_integral<Value>::value)
      return (Value)std::trunc(v);
    else
      return v;
  }

  static void press(Slider& s, QMouseEvent* e)
  {
    if (!(e->buttons() & Qt::LeftButton)) return;
    const QPointF pos = e->localPos();
    // contains() counts the edges, so touching handles share a column. The second handle wins
    // there, and at most one flag is set.
    s.secondHandlePressed = s.secondHandleRect().contains(pos);
    s.firstHandlePressed = !s.secondHandlePressed && s.firstHandleRect().contains(pos);
    const int half = kHandleSize / 2;
    // Distance from the handle's centre to the pointer, kept so that the handle does not jump when
    // the drag starts. Handle at 26, press at 33: 33 - (26 + 5) = 2.
    if (s.firstHandlePressed)
      s.grabOffset = e->pos().x() - ((int)s.firstHandleRect().x() + half);
    else if (s.secondHandlePressed)
      s.grabOffset = e->pos().x() - ((int)s.secondHandleRect().x() + half);
    const int y = e->pos().y();
    // Presses in the top two rows or the last row do not page. The flags are already set, so a
    // handle can still be grabbed there.
    if (y < 2 || y > s.height() - 2) return;
    const int x = e->pos().x();
    const double lowLeft = s.firstHandleRect().x();
    const double upLeft = s.secondHandleRect().x();
    const Value st = step(s);
    if (x < lowLeft) {
      s.setLowerValue(s.lowerValue - st);
    } else if (lowLeft + kHandleSize < x && x < upLeft) {
      // The nearer value moves inward, the exact middle going to the upper one, and stops at the
      // other value. With handles at 21 and 92 the gap runs from 32 to 92, half 30: a press at 50
      // has d = 18 and raises the lower value.
      double d = x - (lowLeft + kHandleSize);
      double half = (upLeft - (lowLeft + kHandleSize)) / 2;
      if (d < half)
        s.setLowerValue(s.lowerValue + st < s.upperValue ? s.lowerValue + st : s.upperValue);
      else
        s.setUpperValue(s.upperValue - st > s.lowerValue ? s.upperValue - st : s.lowerValue);
    } else if (x > upLeft + kHandleSize) {
      s.setUpperValue(s.upperValue + st);
    }
  }

  static void move(Slider& s, QMouseEvent* e)
  {
    if (!(e->buttons() & Qt::LeftButton)) return;
    // Too narrow a widget has no pixel-to-value mapping: the values stay as they are.
    if (validWidth(s) <= 0) return;
    const int x = e->pos().x();
    const int half = kHandleSize / 2;
    if (s.firstHandlePressed) {
      // x minus grabOffset is the dragged handle's centre. The else branch copies upperValue
      // instead of computing from the pixel, so the two values end up exactly equal.
      if (x - s.grabOffset + half <= s.secondHandleRect().x())
        s.setLowerValue(dragValue(s, x, half + kSideMargin));
      else
        s.setLowerValue(s.upperValue);
    } else if (s.secondHandlePressed) {
      if (x - s.grabOffset >= s.firstHandleRect().x() + 1.5 * kHandleSize)
        s.setUpperValue(dragValue(s, x, half + kSideMargin + kHandleSize));
      else
        s.setUpperValue(s.lowerValue);
    }
  }

  static void paint(Slider& s)
  {
    QPainter painter(&s);
    QRectF groove(kSideMargin, (s.height() - kGrooveHeight) / 2, s.width() - 2 * kSideMargin,
                  kGrooveHeight);
    QPen pen(QBrush(Qt::gray, Qt::SolidPattern), 0.8, Qt::SolidLine, Qt::SquareCap,
             Qt::BevelJoin);
    painter.setPen(pen);
    painter.setRenderHint(QPainter::Qt4CompatiblePainting);
    painter.setBrush(QBrush(QColor(208, 208, 208)));
    painter.drawRoundedRect(groove, 1, 1, Qt::AbsoluteSize);

    pen.setColor(Qt::darkGray);
    pen.setWidth(0);
    painter.setPen(pen);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QBrush(QColor(250, 250, 250)));
    painter.drawRoundedRect(s.firstHandleRect(), 2, 2, Qt::AbsoluteSize);
    painter.drawRoundedRect(s.secondHandleRect(), 2, 2, Qt::AbsoluteSize);
    painter.setRenderHint(QPainter::Antialiasing, false);

    // Copying the groove keeps its top and height; only the horizontal edges move, half a pixel
    // clear of each handle.
    QRectF range = groove;
    range.setLeft(s.firstHandleRect().right() + 0.5);
    range.setRight(s.secondHandleRect().left() - 0.5);
    painter.setBrush(QBrush(s.rangeColor));
    painter.drawRect(range);
  }

  static void setMinimum(Slider& s, Value v)
  {
    // A minimum above the maximum turns the old maximum into the new minimum: on 0 to 100, 150
    // gives 100 to 150. The limits stay in order, as clamp needs.
    if (v > s.maximum) {
      s.minimum = s.maximum;
      s.maximum = v;
    } else {
      s.minimum = v;
    }
    s.rangeDone();
  }

  static void setMaximum(Slider& s, Value v)
  {
    if (v < s.minimum) {
      s.maximum = s.minimum;
      s.minimum = v;
    } else {
      s.maximum = v;
    }
    s.rangeDone();
  }

  static void changed(Slider& s, QEvent* e)
  {
    if (e->type() != QEvent::EnabledChange) return;
    // paint reads only rangeColor, so the colour has to be switched here when the widget's enabled
    // state changes.
    s.rangeColor = s.isEnabled() ? s.rangeColorEnabled : s.rangeColorDisabled;
    s.update();
  }
};

using DoubleImpl = RangeSliderImpl<DoubleRangeSlider, double>;
using IntImpl = RangeSliderImpl<RangeSlider, int>;

// ---- DoubleRangeSlider -----------------------------------------------------------------------

DoubleRangeSlider::DoubleRangeSlider(QWidget* parent) : QWidget(parent) { DoubleImpl::init(*this); }
QSize DoubleRangeSlider::minimumSizeHint() const
{
  return QSize(2 * kHandleSize + 2 * kSideMargin, kHandleSize);
}
void DoubleRangeSlider::SetRange(double aMin, double aMax)
{
  setMinimum(aMin);
  setMaximum(aMax);
}
int DoubleRangeSlider::validWidth() const { return DoubleImpl::validWidth(*this); }
QRectF DoubleRangeSlider::handleRect(int left) const { return DoubleImpl::handleRect(*this, left); }
QRectF DoubleRangeSlider::firstHandleRect() const { return DoubleImpl::first(*this); }
QRectF DoubleRangeSlider::secondHandleRect() const { return DoubleImpl::second(*this); }
double DoubleRangeSlider::step() const { return DoubleImpl::step(*this); }

void DoubleRangeSlider::setLowerValue(double v)
{
  // Stored before the signal goes out, so a receiver that reads the slider back gets the clamped
  // value.
  lowerValue = DoubleImpl::clamp(*this, v);
  emit lowerValueChanged(lowerValue);
  update();
}
void DoubleRangeSlider::setUpperValue(double v)
{
  upperValue = DoubleImpl::clamp(*this, v);
  emit upperValueChanged(upperValue);
  update();
}
void DoubleRangeSlider::setMinimum(double v) { DoubleImpl::setMinimum(*this, v); }
void DoubleRangeSlider::setMaximum(double v) { DoubleImpl::setMaximum(*this, v); }
void DoubleRangeSlider::rangeDone()
{
  // interval comes first, since drawing, paging and dragging scale by it. The limits are already
  // final, so the slots clamp against the new range; rangeChanged follows both value signals.
  interval = maximum - minimum;
  update();
  setLowerValue(minimum);
  setUpperValue(maximum);
  emit rangeChanged(minimum, maximum);
}
void DoubleRangeSlider::mousePressEvent(QMouseEvent* e) { DoubleImpl::press(*this, e); }
void DoubleRangeSlider::mouseReleaseEvent(QMouseEvent*)
{
  firstHandlePressed = false;
  secondHandlePressed = false;
}
void DoubleRangeSlider::mouseMoveEvent(QMouseEvent* e) { DoubleImpl::move(*this, e); }
void DoubleRangeSlider::paintEvent(QPaintEvent*) { DoubleImpl::paint(*this); }
void DoubleRangeSlider::changeEvent(QEvent* e) { DoubleImpl::changed(*this, e); }

// ---- RangeSlider -----------------------------------------------------------------------------

RangeSlider::RangeSlider(QWidget* parent) : QWidget(parent) { IntImpl::init(*this); }
QSize RangeSlider::minimumSizeHint() const
{
  return QSize(2 * kHandleSize + 2 * kSideMargin, kHandleSize);
}
void RangeSlider::SetRange(int aMin, int aMax)
{
  setMinimum(aMin);
  setMaximum(aMax);
}
int RangeSlider::validWidth() const { return IntImpl::validWidth(*this); }
QRectF RangeSlider::handleRect(int left) const { return IntImpl::handleRect(*this, left); }
QRectF RangeSlider::firstHandleRect() const { return IntImpl::first(*this); }
QRectF RangeSlider::secondHandleRect() const { return IntImpl::second(*this); }
int RangeSlider::step() const { return IntImpl::step(*this); }

void RangeSlider::setLowerValue(int v)
{
  lowerValue = IntImpl::clamp(*this, v);
  emit lowerValueChanged(lowerValue);
  update();
}
void RangeSlider::setUpperValue(int v)
{
  upperValue = IntImpl::clamp(*this, v);
  emit upperValueChanged(upperValue);
  update();
}
void RangeSlider::setMinimum(int v) { IntImpl::setMinimum(*this, v); }
void RangeSlider::setMaximum(int v) { IntImpl::setMaximum(*this, v); }
void RangeSlider::rangeDone()
{
  interval = maximum - minimum;
  update();
  setLowerValue(minimum);
  setUpperValue(maximum);
  emit rangeChanged(minimum, maximum);
}
void RangeSlider::mousePressEvent(QMouseEvent* e) { IntImpl::press(*this, e); }
void RangeSlider::mouseReleaseEvent(QMouseEvent*)
{
  // Releasing any button ends the drag.
  firstHandlePressed = false;
  secondHandlePressed = false;
}
void RangeSlider::mouseMoveEvent(QMouseEvent* e) { IntImpl::move(*this, e); }
void RangeSlider::paintEvent(QPaintEvent*) { IntImpl::paint(*this); }
void RangeSlider::changeEvent(QEvent* e) { IntImpl::changed(*this, e); }
