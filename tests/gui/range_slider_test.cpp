// The two range sliders: setters, range changes and their signals, page steps, drags, painting
// and the degenerate ranges and widths. Pixel positions are worked out by hand from the
// widget's geometry: on a widget 124 x 11 the valid width is 124 - 24 = 100, the lower handle
// of value v stands at x = 1 + 100 (v - min) / (max - min), the upper one 11 further right.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStringList>

#include "gui/range_slider.h"

namespace {
void mouse(QWidget& w, QEvent::Type type, int x, int y, Qt::MouseButton button = Qt::LeftButton,
           Qt::MouseButtons held = Qt::LeftButton)
{
  QMouseEvent event(type, QPointF(x, y), button, held, Qt::NoModifier);
  QApplication::sendEvent(&w, &event);
}

void press(QWidget& w, int x, int y = 5) { mouse(w, QEvent::MouseButtonPress, x, y); }
void move(QWidget& w, int x, int y = 5) { mouse(w, QEvent::MouseMove, x, y, Qt::NoButton); }
void release(QWidget& w) { mouse(w, QEvent::MouseButtonRelease, 0, 5, Qt::LeftButton, Qt::NoButton); }

// A 124 x 11 slider over [min, max] with the two values set.
template <class Slider, typename V>
void place(Slider& s, V min, V max, V lower, V upper)
{
  s.resize(124, 11);
  s.SetRange(min, max);
  s.setLowerValue(lower);
  s.setUpperValue(upper);
}
}  // namespace

TEST(RangeSlider, NewSliderHasDefaultRangeValuesAndHandlePlaces)
{
  DoubleRangeSlider s;
  EXPECT_EQ(s.GetMinimun(), 0);
  EXPECT_EQ(s.GetMaximun(), 100);
  EXPECT_EQ(s.GetLowerValue(), 0);
  EXPECT_EQ(s.GetUpperValue(), 100);
  EXPECT_EQ(s.minimumSizeHint(), QSize(24, 11));
  s.resize(124, 11);
  EXPECT_EQ(s.firstHandleRect(), QRectF(1, 0, 11, 11));
  EXPECT_EQ(s.secondHandleRect(), QRectF(112, 0, 11, 11));
  EXPECT_EQ(s.secondHandleRect().right(), 123);
  RangeSlider i;
  EXPECT_EQ(i.minimumSizeHint(), QSize(24, 11));
  EXPECT_EQ(i.GetUpperValue(), 100);
}

TEST(RangeSlider, SettersClampEmitEveryStoreAndLeaveTheOrderAlone)
{
  DoubleRangeSlider s;
  QSignalSpy lower(&s, SIGNAL(lowerValueChanged(double)));
  struct Case {
    double in, stored;
  } cases[] = {{150, 100}, {-5, 0}, {40, 40}, {40, 40}};
  for (const Case& c : cases) {
    s.setLowerValue(c.in);
    EXPECT_EQ(s.GetLowerValue(), c.stored) << c.in;
    EXPECT_EQ(lower.takeFirst().at(0).toDouble(), c.stored) << c.in;
  }
  s.setUpperValue(50);
  s.setLowerValue(90);
  EXPECT_EQ(s.GetLowerValue(), 90);
  EXPECT_EQ(s.GetUpperValue(), 50);
}

TEST(RangeSlider, RangeChangesSwapReversedEndsAndResetBothValues)
{
  struct Case {
    const char* what;
    double min, max;  // arguments of SetRange, or of one setter (NaN: not called)
    int setter;       // 0 SetRange, 1 setMinimum(min), 2 setMaximum(max)
    double newMin, newMax;
  } cases[] = {
      {"setMinimum above the maximum", 150, 0, 1, 100, 150},
      {"setMaximum below the minimum", 0, -10, 2, -10, 0},
      {"SetRange above the range", 200, 300, 0, 100, 300},
      {"SetRange reversed", 50, 20, 0, 20, 50},
      {"SetRange to the current ends", 0, 100, 0, 0, 100},
  };
  for (const Case& c : cases) {
    DoubleRangeSlider s;
    s.setLowerValue(30);
    s.setUpperValue(60);
    QStringList order;
    QObject::connect(&s, &DoubleRangeSlider::lowerValueChanged,
                     [&](double v) { order << QString("lower %1").arg(v); });
    QObject::connect(&s, &DoubleRangeSlider::upperValueChanged,
                     [&](double v) { order << QString("upper %1").arg(v); });
    QObject::connect(&s, &DoubleRangeSlider::rangeChanged,
                     [&](double a, double b) { order << QString("range %1 %2").arg(a).arg(b); });
    if (c.setter == 0) s.SetRange(c.min, c.max);
    if (c.setter == 1) s.setMinimum(c.min);
    if (c.setter == 2) s.setMaximum(c.max);
    EXPECT_EQ(s.GetMinimun(), c.newMin) << c.what;
    EXPECT_EQ(s.GetMaximun(), c.newMax) << c.what;
    EXPECT_EQ(s.GetLowerValue(), c.newMin) << c.what;
    EXPECT_EQ(s.GetUpperValue(), c.newMax) << c.what;
    if (c.setter != 0) {
      EXPECT_EQ(order, QStringList({QString("lower %1").arg(c.newMin),
                                    QString("upper %1").arg(c.newMax),
                                    QString("range %1 %2").arg(c.newMin).arg(c.newMax)}))
          << c.what;
    }
  }
}

TEST(RangeSlider, PressesOnTheGrooveMoveTheNearerValueByAPageStep)
{
  // Range 0..100, values 20 and 80: lower handle 21..32, upper handle 92..103, gap 32..92
  // with its middle at 62; the page step is 10.
  struct Case {
    const char* where;
    int x, y;
    double lower, upper;
  } cases[] = {
      {"left of the lower handle", 10, 5, 10, 80},
      {"right of the upper handle", 110, 5, 20, 90},
      {"gap, nearer the lower handle", 40, 5, 30, 80},
      {"middle of the gap", 62, 5, 20, 70},
      {"gap, nearer the upper handle", 80, 5, 20, 70},
      {"top rows are outside", 10, 1, 20, 80},
      {"row 0", 110, 0, 20, 80},
      {"bottom row", 10, 10, 20, 80},
      {"on the lower handle", 26, 5, 20, 80},
  };
  for (const Case& c : cases) {
    DoubleRangeSlider s;
    place(s, 0.0, 100.0, 20.0, 80.0);
    press(s, c.x, c.y);
    release(s);
    EXPECT_EQ(s.GetLowerValue(), c.lower) << c.where;
    EXPECT_EQ(s.GetUpperValue(), c.upper) << c.where;
  }
}

TEST(RangeSlider, GapPressesStopAtTheOtherValueAndSmallRangesStepByOne)
{
  DoubleRangeSlider s;
  // Values 50 and 55: lower handle 51..62, upper 67..78; x = 63 is nearer the lower handle,
  // and 50 + 10 would pass the upper value.
  place(s, 0.0, 100.0, 50.0, 55.0);
  press(s, 63);
  EXPECT_EQ(s.GetLowerValue(), 55);
  // Range 0..5 (step 1), values 1 and 4: lower handle at 21, upper at 92.
  RangeSlider i;
  place(i, 0, 5, 1, 4);
  press(i, 10);
  EXPECT_EQ(i.GetLowerValue(), 0);
  press(i, 110);
  EXPECT_EQ(i.GetUpperValue(), 5);
}

TEST(RangeSlider, DragsFollowThePointerAndNeverCrossTheOtherHandle)
{
  DoubleRangeSlider s;
  place(s, 0.0, 100.0, 20.0, 80.0);
  press(s, 26);  // centre of the lower handle
  move(s, 46);
  EXPECT_EQ(s.GetLowerValue(), 40);
  move(s, 110);
  EXPECT_EQ(s.GetLowerValue(), 80);
  release(s);
  move(s, 30);
  EXPECT_EQ(s.GetLowerValue(), 80) << "a move after the release drags nothing";

  // Upper handle of 80 at 92..103, centre 97; grabbed 2 pixels right of its centre.
  place(s, 0.0, 100.0, 20.0, 80.0);
  QSignalSpy upper(&s, SIGNAL(upperValueChanged(double)));
  press(s, 99);
  move(s, 79);  // centre at 77: value (79 - 2 - 17) = 60
  EXPECT_EQ(s.GetUpperValue(), 60);
  move(s, 79);
  EXPECT_EQ(upper.count(), 2) << "every move with a handle held emits";
  move(s, 30);
  EXPECT_EQ(s.GetUpperValue(), 20);
}

TEST(RangeSlider, TouchingHandlesGiveTheUpperOne)
{
  DoubleRangeSlider s;
  place(s, 0.0, 100.0, 50.0, 50.0);  // lower 51..62, upper 62..73
  press(s, 62);
  move(s, 80);  // upper grabbed 5 pixels left of its centre: (80 + 5 - 17) = 68
  EXPECT_EQ(s.GetLowerValue(), 50);
  EXPECT_EQ(s.GetUpperValue(), 68);
}

TEST(RangeSlider, ButtonsHeldDecideNotTheButtonPressed)
{
  DoubleRangeSlider s;
  place(s, 0.0, 100.0, 20.0, 80.0);
  mouse(s, QEvent::MouseButtonPress, 10, 5, Qt::RightButton, Qt::RightButton);
  EXPECT_EQ(s.GetLowerValue(), 20) << "right button alone";
  mouse(s, QEvent::MouseButtonPress, 10, 5, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
  EXPECT_EQ(s.GetLowerValue(), 10) << "right press with the left button held";
}

TEST(RangeSlider, IntegerDragsTruncateAndRealRangesSpanTheGroove)
{
  RangeSlider i;
  place(i, 0, 10, 0, 10);
  press(i, 6);   // lower handle 1..12, centre 6
  move(i, 41);   // (41 - 6) / 100 * 10 = 3.5
  EXPECT_EQ(i.GetLowerValue(), 3);

  DoubleRangeSlider s;
  place(s, 0.25, 0.75, 0.25, 0.75);
  EXPECT_EQ(s.secondHandleRect().right(), 123);
  press(s, 117);  // centre of the upper handle
  move(s, 117);
  EXPECT_DOUBLE_EQ(s.GetUpperValue(), 0.75);
  move(s, 67);    // (67 - 17) / 100 * 0.5 + 0.25
  EXPECT_DOUBLE_EQ(s.GetUpperValue(), 0.5);
}

TEST(RangeSlider, DegenerateRangesAndWidthsStayFinite)
{
  // Zero-width range: both values at the one end, handles at the left, drags give the end.
  DoubleRangeSlider s;
  s.resize(124, 11);
  s.SetRange(5, 5);
  EXPECT_EQ(s.firstHandleRect().x(), 1);
  EXPECT_EQ(s.secondHandleRect().x(), 12);
  press(s, 17);
  move(s, 100);
  EXPECT_EQ(s.GetUpperValue(), 5);
  EXPECT_EQ(s.GetLowerValue(), 5);
  release(s);
  (void)s.grab();

  // A widget too narrow for its handles leaves the values as they are.
  struct Case {
    int width;
  } widths[] = {{24}, {20}, {0}};
  for (const Case& c : widths) {
    RangeSlider i;
    i.resize(c.width, 11);
    i.setLowerValue(30);
    i.setUpperValue(70);
    QRectF upper = i.secondHandleRect();
    press(i, (int)upper.center().x());
    move(i, (int)upper.center().x() + 40);
    EXPECT_EQ(i.GetLowerValue(), 30) << c.width;
    EXPECT_EQ(i.GetUpperValue(), 70) << c.width;
    (void)i.grab();
  }
}

TEST(RangeSlider, PaintsGrooveHandlesAndRangeInTheEnabledOrDisabledColour)
{
  DoubleRangeSlider s;
  place(s, 0.0, 100.0, 20.0, 80.0);
  // Groove rows 3..7; lower handle 21..32, upper 92..103; range from 32.5 to 91.5.
  QImage image = s.grab().toImage();
  EXPECT_EQ(QColor(image.pixel(60, 5)), QColor(30, 144, 255));
  EXPECT_EQ(QColor(image.pixel(26, 5)), QColor(250, 250, 250));
  EXPECT_EQ(QColor(image.pixel(10, 5)), QColor(208, 208, 208));
  s.setEnabled(false);
  EXPECT_EQ(s.currentRangeColor(), QColor(Qt::darkGray));
  image = s.grab().toImage();
  EXPECT_EQ(QColor(image.pixel(60, 5)), QColor(Qt::darkGray));
  s.setEnabled(true);
  EXPECT_EQ(s.currentRangeColor(), QColor(30, 144, 255));
}
