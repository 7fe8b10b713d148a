// The named widget wrappers: names set at construction, re-emitting slots, destruction
// signals. Only the line edit and the push button connect their own signal to their slot;
// the other wrappers re-emit only when someone connects or invokes their slot.
#include "gui/qzubwidgets.h"

// Gives Qt input widgets an object name and passes their signals on with that name in front. The
// constructors set the name; the slots read it again at each emit, so a later rename shows up in
// the next signal. The destructors that emit zub_destroyed do so in their own body, before the Qt
// base class is torn down, so the name can still be read.
QZubComboBox::QZubComboBox(const QString& name, QWidget* parent) : QComboBox(parent)
{
  setObjectName(name);
}

void QZubComboBox::slot_activated(int state) { emit resent_activated(objectName(), state); }

QZubLineEdit::QZubLineEdit(const QString& name, QWidget* parent) : QLineEdit(parent)
{
  setObjectName(name);
  // Only a starting size; a later setFixedSize by the creator replaces it.
  setFixedSize(75, 20);
  // These connections are matched by text at run time, so a renamed slot still compiles and merely
  // stops being called. Pressing Enter on acceptable input fires both returnPressed and
  // editingFinished, and receivers of both hear of it twice.
  connect(this, SIGNAL(returnPressed()), this, SLOT(slot_returnPressed()));
  connect(this, SIGNAL(editingFinished()), this, SLOT(slot_editingFinished()));
  connect(this, SIGNAL(textChanged(const QString&)), this, SLOT(slot_textChanged(const QString&)));
}

void QZubLineEdit::slot_returnPressed() { emit resent_returnPressed(objectName(), text()); }
void QZubLineEdit::slot_editingFinished() { emit resent_editingFinished(objectName(), text()); }
// Also runs when code calls setText with a different text, not just when the user types.
void QZubLineEdit::slot_textChanged(const QString&) { emit resent_textChanged(objectName(), text()); }

QZubPushButton::QZubPushButton(const QString& name, const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
  setObjectName(name);
  connect(this, SIGNAL(clicked()), this, SLOT(slot_clicked()));
}

// The pointer sent along is to an object being destroyed: receivers may compare or forget it, but
// must not keep it.
QZubPushButton::~QZubPushButton() { emit zub_destroyed(objectName(), this); }

void QZubPushButton::slot_clicked() { emit resent_clicked(objectName()); }

QZubCheckBox::QZubCheckBox(const QString& name, const QString& text, QWidget* parent)
    : QCheckBox(text, parent)
{
  setObjectName(name);
}

QZubCheckBox::~QZubCheckBox() { emit zub_destroyed(objectName(), this); }

void QZubCheckBox::slot_stateChanged(int state) { emit resent_stateChanged(objectName(), state); }

QZubSlider::QZubSlider(const QString& name, QWidget* parent) : QSlider(parent)
{
  setObjectName(name);
}

QZubSlider::~QZubSlider() { emit zub_destroyed(objectName()); }

void QZubSlider::slot_valueChanged(int val) { emit resent_valueChanged(objectName(), val); }

// Takes no parent, so the creator must place the box in a layout or delete it.
QZubDoubleSpinBox::QZubDoubleSpinBox(const QString& name) : QDoubleSpinBox(nullptr)
{
  setObjectName(name);
}

QZubDoubleSpinBox::~QZubDoubleSpinBox() { emit zub_destroyed(objectName()); }

void QZubDoubleSpinBox::slot_valueChanged(double val)
{
  emit resent_valueChanged(objectName(), val);
}

QZubSpinBox::QZubSpinBox(const QString& name) : QSpinBox(nullptr) { setObjectName(name); }

QZubSpinBox::~QZubSpinBox() { emit zub_destroyed(objectName(), this); }

void QZubSpinBox::slot_valueChanged(int val) { emit resent_valueChanged(objectName(), val); }
