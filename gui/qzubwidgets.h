// The named widget wrappers of the tool panels and the bottom bar. Each wrapper is the Qt input
// widget it wraps, plus an object name given at construction and slots that re-emit the
// widget's main signal as a resent_ signal carrying the object name first, then the value.
// The panel wiring connects the plain Qt signals; the resent_ signals are offered to any
// receiver that wants to tell controls apart by name. Five of them announce their
// destruction with zub_destroyed while they are still of their own class.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QString>

class QZubComboBox : public QComboBox {
  Q_OBJECT
 public:
  QZubComboBox(const QString& name, QWidget* parent = nullptr);

 signals:
  void resent_activated(const QString&, int);

 public slots:
  void slot_activated(int state = 0);
};

// Fixed at 75 x 20 pixels; its own returnPressed, editingFinished and textChanged are re-emitted
// with the text current when the slot runs.
class QZubLineEdit : public QLineEdit {
  Q_OBJECT
 public:
  QZubLineEdit(const QString& name, QWidget* parent = nullptr);

 signals:
  void resent_returnPressed(const QString&, const QString&);
  void resent_editingFinished(const QString&, const QString&);
  void resent_textChanged(const QString&, const QString&);
  // Declared for symmetry with its siblings; nothing emits it.
  void zub_destroyed(const QString&, QObject*);

 public slots:
  void slot_returnPressed();
  void slot_editingFinished();
  void slot_textChanged(const QString&);
};

class QZubPushButton : public QPushButton {
  Q_OBJECT
 public:
  QZubPushButton(const QString& name, const QString& text, QWidget* parent = nullptr);
  ~QZubPushButton() override;

 signals:
  void resent_clicked(const QString&);
  void zub_destroyed(const QString&, QObject*);

 public slots:
  void slot_clicked();
};

class QZubCheckBox : public QCheckBox {
  Q_OBJECT
 public:
  QZubCheckBox(const QString& name, const QString& text, QWidget* parent = nullptr);
  ~QZubCheckBox() override;

 signals:
  void resent_stateChanged(const QString&, int);
  void zub_destroyed(const QString&, QObject*);

 public slots:
  void slot_stateChanged(int state = 0);
};

// No control of the program is built from it; it takes a name like its siblings.
class QZubSlider : public QSlider {
  Q_OBJECT
 public:
  explicit QZubSlider(const QString& name = QString(), QWidget* parent = nullptr);
  ~QZubSlider() override;

 signals:
  void resent_valueChanged(const QString&, int);
  void zub_destroyed(const QString&);

 public slots:
  void slot_valueChanged(int val);
};

class QZubDoubleSpinBox : public QDoubleSpinBox {
  Q_OBJECT
 public:
  explicit QZubDoubleSpinBox(const QString& name);
  ~QZubDoubleSpinBox() override;

 signals:
  void resent_valueChanged(const QString&, double);
  void zub_destroyed(const QString&);

 public slots:
  void slot_valueChanged(double val);
};

class QZubSpinBox : public QSpinBox {
  Q_OBJECT
 public:
  explicit QZubSpinBox(const QString& name);
  ~QZubSpinBox() override;

 signals:
  void resent_valueChanged(const QString&, int);
  void zub_destroyed(const QString&, QObject*);

 public slots:
  void slot_valueChanged(int val);
};
