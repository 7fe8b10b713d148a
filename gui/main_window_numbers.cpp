// The real numbers typed into the panels' edits, one reading for every such field. A text that
// is no number (a word, an empty field, "1,234.5") and one that reads as a number the field
// cannot take (nan, inf, a number beyond the precision the value is kept in) are refused and
// said, since a warp factor, a palette level, a plane or a box read as 0 or as an infinity
// turns the picture or a written model into something else without a word (an emptied CAD
// box field cut the model at x = 0).
#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <climits>
#include <cmath>
#include <string>

#include "gui/main_window.h"
#include "gui/qzubwidgets.h"
#include "support/support.h"
#include "viewer/zubmeshviewer.h"

namespace {

using Range = ZubMeshViewerWidget::NumberRange;

// What a text reads as, and why it is refused when it is.
enum class Reading { Taken, Empty, Word, NotNumber, NotFinite, BeyondSingle, BeyondTranslation };

// The text of the edit, blanks around it left out (the grammar takes none), every "," read as
// "." when `commas`.
Reading readTyped(const QZubLineEdit* edit, Range range, bool commas, QString* text, double* value)
{
  *text = edit ? edit->text().trimmed() : QString();
  if (text->isEmpty()) return Reading::Empty;
  QString number = *text;
  if (commas) number.replace(",", ".");
  if (!zub_ReadDecimal(number.toUtf8().constData(), value)) return Reading::Word;
  const double v = *value;
  switch (range) {
    case Range::NotNaN:
      return std::isnan(v) ? Reading::NotNumber : Reading::Taken;
    case Range::FiniteSingle:
      if (!std::isfinite(v)) return Reading::NotFinite;
      return zubFloatFinite(v) ? Reading::Taken : Reading::BeyondSingle;
    case Range::Translation:
      if (!std::isfinite(v)) return Reading::NotFinite;
      return zubTranslationDrawable(v) ? Reading::Taken : Reading::BeyondTranslation;
    default:
      return std::isfinite(v) ? Reading::Taken : Reading::NotFinite;
  }
}

}  // namespace

void ZubMeshViewerWidget::showNumberText(QZubLineEdit* edit, const QString& text)
{
  if (!edit) return;
  edit->setText(text);
  // setText leaves the cursor at the end, and an edit narrower than its text shows the tail
  // ("000000001" of 0.30000000000000001): the start, which says what the number is, is shown.
  // An edit the user is in keeps the cursor where typing goes on.
  if (!edit->hasFocus()) edit->setCursorPosition(0);
}

bool ZubMeshViewerWidget::typedNumber(QZubLineEdit* edit, const char* field, double kept,
                                      double* value, NumberRange range, bool commas)
{
  // A value kept in single precision is shown as its float reads.
  const bool single = range == NumberRange::FiniteSingle || range == NumberRange::Translation;
  const std::string shown = single ? zubNumberText((float)kept) : zubNumberText(kept);
  if (typedNumber(edit, field, (shown + " is kept").c_str(), value, range, commas)) return true;
  *value = kept;
  if (!refusalsLeftToReader) showNumberText(edit, QString::fromStdString(shown));
  return false;
}

bool ZubMeshViewerWidget::typedNumber(QZubLineEdit* edit, const char* field, const char* instead,
                                      double* value, NumberRange range, bool commas)
{
  QString text;
  double v = 0;
  const Reading r = readTyped(edit, range, commas, &text, &v);
  if (r == Reading::Taken) {
    *value = v;
    return true;
  }
  if (refusalsLeftToReader) return false;
  std::string line = std::string(field) + ": ";
  switch (r) {
    case Reading::Empty: line += "an empty field is not a number"; break;
    case Reading::BeyondSingle: line += text.toStdString() + " is beyond single precision"; break;
    case Reading::BeyondTranslation: line += text.toStdString() + " reaches " + kZubTranslationBound; break;
    case Reading::NotFinite: line += text.toStdString() + " is not a finite number"; break;
    default: line += text.toStdString() + " is not a number"; break;
  }
  meshViewer->say(line + ": " + instead);
  return false;
}

bool ZubMeshViewerWidget::editingEndsIn(std::initializer_list<const QWidget*> readers) const
{
  // A slot called from a control's own slot (a button that reads the edit) reads: only the
  // end of an editing, signalled by the edit, is left to the control.
  if (!qobject_cast<const QLineEdit*>(sender())) return false;
  const QWidget* focus = QApplication::focusWidget();
  for (const QWidget* r : readers)
    if (r && r == focus) return true;
  return false;
}

bool ZubMeshViewerWidget::typedInteger(QZubLineEdit* edit, const char* field, const char* instead,
                                       int* value)
{
  const QString text = edit ? edit->text().trimmed() : QString();
  if (!text.isEmpty() && zub_ReadWholeInt(text.toUtf8().constData(), value) == 1) return true;
  std::string line = std::string(field) + ": ";
  if (text.isEmpty())
    line += "an empty field is not an integer";
  else
    line += text.toStdString() + " is not an integer";
  meshViewer->say(line + ": " + instead);
  return false;
}
