// The real numbers typed into the panels' edits, one reading for every such field: a text that
// reads as a number the field cannot take (nan, inf, a number beyond the precision the value is
// kept in) is refused and said, since a warp factor, a palette level, a plane or a bound of
// that kind turns the picture or a written mesh into nothing without a word.
#include <QString>
#include <cmath>
#include <string>

#include "gui/main_window.h"
#include "gui/qzubwidgets.h"
#include "viewer/zubmeshviewer.h"

namespace {

using Range = ZubMeshViewerWidget::NumberRange;

// The text and its number as the panels read it; false when the number is out of `range`.
bool readInRange(const QZubLineEdit* edit, Range range, bool commas, QString* text, double* value)
{
  *text = edit ? edit->text() : QString();
  QString number = *text;
  if (commas) number.replace(",", ".");
  bool ok = false;
  const double v = number.toDouble(&ok);
  // toDouble gives 0 for a text that is no number, and an infinity, without ok, for one
  // beyond double precision.
  *value = ok || std::isinf(v) ? v : 0;
  switch (range) {
    case Range::NotNaN: return !std::isnan(*value);
    case Range::FiniteSingle: return zubFloatFinite(*value);
    default: return std::isfinite(*value);
  }
}

}  // namespace

bool ZubMeshViewerWidget::typedNumber(QZubLineEdit* edit, const char* field, double kept,
                                      double* value, NumberRange range, bool commas)
{
  // A value kept in single precision is shown as its float reads.
  const std::string shown = range == NumberRange::FiniteSingle ? zubNumberText((float)kept)
                                                                : zubNumberText(kept);
  if (typedNumber(edit, field, (shown + " is kept").c_str(), value, range, commas)) return true;
  *value = kept;
  if (edit) edit->setText(QString::fromStdString(shown));
  return false;
}

bool ZubMeshViewerWidget::typedNumber(QZubLineEdit* edit, const char* field, const char* instead,
                                      double* value, NumberRange range, bool commas)
{
  QString text;
  double v = 0;
  if (readInRange(edit, range, commas, &text, &v)) {
    *value = v;
    return true;
  }
  meshViewer->say(std::string(field) + ": " + text.trimmed().toStdString() + " is not " +
                  (range == NumberRange::NotNaN ? "a number" : "a finite number") + ": " + instead);
  return false;
}
