// Two-handle horizontal range sliders: DoubleRangeSlider over real values and RangeSlider, its
// twin over integers. The widget paints a groove, two square handles and the range between
// them, and is driven by the mouse alone: drag a handle, or press on the groove beside the
// handles to move the nearer value by a page step. Every store of a value emits its signal,
// changed or not. The setters clamp to the range but do not order the two values; only the
// mouse keeps the handles in order. A range change resets both values to its ends.
//
// A zero-width range draws both handles as if at the minimum; a widget too narrow for its
// handles (24 pixels or less) ignores drags. Both would otherwise divide by zero.
#pragma once

#include <QColor>
#include <QRectF>
#include <QWidget>

namespace zub_range_slider {
// Pixel geometry shared by both sliders.
constexpr int kHandleSize = 11;
constexpr int kSideMargin = 1;
constexpr int kGrooveHeight = 5;
}  // namespace zub_range_slider

template <class Slider, typename Value>
struct RangeSliderImpl;

class DoubleRangeSlider : public QWidget {
  Q_OBJECT
 public:
  explicit DoubleRangeSlider(QWidget* parent = nullptr);

  QSize minimumSizeHint() const override;

  double GetMinimun() const { return minimum; }
  double GetMaximun() const { return maximum; }
  double GetLowerValue() const { return lowerValue; }
  double GetUpperValue() const { return upperValue; }
  void SetMinimum(double v) { setMinimum(v); }
  void SetMaximum(double v) { setMaximum(v); }
  void SetLowerValue(double v) { setLowerValue(v); }
  void SetUpperValue(double v) { setUpperValue(v); }
  void SetRange(double aMin, double aMax);

  int validWidth() const;
  QRectF handleRect(int left) const;
  QRectF firstHandleRect() const;
  QRectF secondHandleRect() const;
  QColor currentRangeColor() const { return rangeColor; }

 signals:
  void lowerValueChanged(double aLowerValue);
  void upperValueChanged(double aUpperValue);
  void rangeChanged(double aMin, double aMax);

 public slots:
  void setLowerValue(double aLowerValue);
  void setUpperValue(double aUpperValue);
  void setMinimum(double aMinimum);
  void setMaximum(double aMaximum);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  template <class Slider, typename Value>
  friend struct RangeSliderImpl;
  void rangeDone();
  double step() const;

  double minimum = 0;
  double maximum = 100;
  double lowerValue = 0;
  double upperValue = 100;
  bool firstHandlePressed = false;
  bool secondHandlePressed = false;
  double interval = 100;
  int grabOffset = 0;
  QColor rangeColorEnabled;
  QColor rangeColorDisabled;
  QColor rangeColor;
};

class RangeSlider : public QWidget {
  Q_OBJECT
 public:
  explicit RangeSlider(QWidget* parent = nullptr);

  QSize minimumSizeHint() const override;

  int GetMinimun() const { return minimum; }
  int GetMaximun() const { return maximum; }
  int GetLowerValue() const { return lowerValue; }
  int GetUpperValue() const { return upperValue; }
  void SetMinimum(int v) { setMinimum(v); }
  void SetMaximum(int v) { setMaximum(v); }
  void SetLowerValue(int v) { setLowerValue(v); }
  void SetUpperValue(int v) { setUpperValue(v); }
  void SetRange(int aMin, int aMax);

  int validWidth() const;
  QRectF handleRect(int left) const;
  QRectF firstHandleRect() const;
  QRectF secondHandleRect() const;
  QColor currentRangeColor() const { return rangeColor; }

 signals:
  void lowerValueChanged(int aLowerValue);
  void upperValueChanged(int aUpperValue);
  void rangeChanged(int aMin, int aMax);

 public slots:
  void setLowerValue(int aLowerValue);
  void setUpperValue(int aUpperValue);
  void setMinimum(int aMinimum);
  void setMaximum(int aMaximum);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  template <class Slider, typename Value>
  friend struct RangeSliderImpl;
  void rangeDone();
  int step() const;

  int minimum = 0;
  int maximum = 100;
  int lowerValue = 0;
  int upperValue = 100;
  bool firstHandlePressed = false;
  bool secondHandlePressed = false;
  int interval = 100;
  int grabOffset = 0;
  QColor rangeColorEnabled;
  QColor rangeColorDisabled;
  QColor rangeColor;
};
