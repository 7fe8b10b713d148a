// The named widget wrappers: names, re-emitted signals in the order of the plain ones, the
// fixed line-edit size, and the destruction signals.
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include "gui/qzubwidgets.h"

// Each test builds wrapper widgets directly, gives them a name, drives them by synthetic mouse and
// key events, setters or slot calls, and reads what they emit through QSignalSpy or lambdas. A
// re-emitted signal carries the name first, then the value if it has one. Everything runs on one
// thread over direct connections, so handlers have finished when the triggering call returns.
// Widgets need a QApplication, which the tests do not create themselves.
TEST(NamedWrappers, PushButtonClickReachesPlainAndNamedSignalOnce)
{
  QZubPushButton button(QString("updPalBox:%1").arg(2), "Update");
  QSignalSpy plain(&button, SIGNAL(clicked()));
  QSignalSpy named(&button, SIGNAL(resent_clicked(QString)));
  QTest::mouseClick(&button, Qt::LeftButton);
  // The counts are asserted, not just expected, because at(0) on an empty spy would be out of
  // range.
  ASSERT_EQ(plain.count(), 1);
  ASSERT_EQ(named.count(), 1);
  EXPECT_EQ(named.at(0).at(0).toString(), QString("updPalBox:2"));
  EXPECT_EQ(button.text(), QString("Update"));
}

TEST(NamedWrappers, LineEditReemitsTextChangesThenReturnInOrder)
{
  QZubLineEdit edit("Input", nullptr);
  QStringList events;
  QObject::connect(&edit, &QZubLineEdit::resent_textChanged,
                   [&](const QString& n, const QString& t) { events << "text " + n + " " + t; });
  QObject::connect(&edit, &QZubLineEdit::resent_returnPressed,
                   [&](const QString& n, const QString& t) { events << "return " + n + " " + t; });
  QObject::connect(&edit, &QZubLineEdit::resent_editingFinished,
                   [&](const QString& n, const QString& t) { events << "finished " + n + " " + t; });
  // Keys arrive one at a time, so the text changes twice, to "a" and then "ab". Return changes no
  // text and adds only the last two events; QLineEdit emits returnPressed before editingFinished.
  QTest::keyClicks(&edit, "ab");
  QTest::keyClick(&edit, Qt::Key_Return);
  EXPECT_EQ(events, QStringList({"text Input a", "text Input ab", "return Input ab",
                                 "finished Input ab"}));
}

TEST(NamedWrappers, LineEditKeepsItsFixedSizeInAWideLayout)
{
  QWidget host;
  QHBoxLayout* layout = new QHBoxLayout(&host);
  QZubLineEdit* edit = new QZubLineEdit("aEdi:1", nullptr);
  // The layout reparents the edit to host, which then deletes it; hence the null parent above and
  // no delete here.
  layout->addWidget(edit);
  host.resize(600, 300);
  // The host is never shown, so the layout is applied by hand before the size is read.
  layout->activate();
  EXPECT_EQ(edit->size(), QSize(75, 20));
}

TEST(NamedWrappers, ValueWidgetsEmitPlainSignalsOnlyUntilTheirSlotRuns)
{
  QZubComboBox combo("colormapBox:1", nullptr);
  combo.addItems({"a", "b"});
  QZubCheckBox check("cli:solBox:1", "Sol", nullptr);
  QZubSpinBox spin("TessLevelBox:1");
  QZubDoubleSpinBox dspin("WireSizBox:1");
  QSignalSpy comboNamed(&combo, SIGNAL(resent_activated(QString, int)));
  QSignalSpy checkPlain(&check, SIGNAL(stateChanged(int)));
  QSignalSpy checkNamed(&check, SIGNAL(resent_stateChanged(QString, int)));
  QSignalSpy spinNamed(&spin, SIGNAL(resent_valueChanged(QString, int)));
  QSignalSpy dspinNamed(&dspin, SIGNAL(resent_valueChanged(QString, double)));

  check.setCheckState(Qt::Checked);
  spin.setValue(5);
  dspin.setValue(2.5);
  // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user.
  combo.setCurrentIndex(1);
  EXPECT_EQ(checkPlain.count(), 1);
  // A spy on a misspelled signal would also count 0; the later checks for a count of 1 show that
  // these four spies work.
  EXPECT_EQ(comboNamed.count() + checkNamed.count() + spinNamed.count() + dspinNamed.count(), 0);

  // The argument-less forms exist and emit 0.
  ASSERT_TRUE(QMetaObject::invokeMethod(&combo, "slot_activated"));
  ASSERT_TRUE(QMetaObject::invokeMethod(&check, "slot_stateChanged"));
  ASSERT_EQ(comboNamed.count(), 1);
  EXPECT_EQ(comboNamed.at(0).at(0).toString(), QString("colormapBox:1"));
  // The current index is 1 by now, so the 0 comes from the call without arguments and not from the
  // widget's state.
  EXPECT_EQ(comboNamed.at(0).at(1).toInt(), 0);
  ASSERT_EQ(checkNamed.count(), 1);
  EXPECT_EQ(checkNamed.at(0).at(1).toInt(), 0);

  // Connected, each re-emits with its name first and the value second.
  QObject::connect(&spin, SIGNAL(valueChanged(int)), &spin, SLOT(slot_valueChanged(int)));
  // Connecting only now keeps the earlier 5 and 2.5 out of the named counts. The next values must
  // differ from those, since valueChanged is emitted only on a change.
  QObject::connect(&dspin, SIGNAL(valueChanged(double)), &dspin, SLOT(slot_valueChanged(double)));
  spin.setValue(7);
  dspin.setValue(0.75);
  ASSERT_EQ(spinNamed.count(), 1);
  EXPECT_EQ(spinNamed.at(0).at(0).toString(), QString("TessLevelBox:1"));
  EXPECT_EQ(spinNamed.at(0).at(1).toInt(), 7);
  ASSERT_EQ(dspinNamed.count(), 1);
  EXPECT_EQ(dspinNamed.at(0).at(1).toDouble(), 0.75);
}

TEST(NamedWrappers, TwoControlsOfOnePatternShareTheName)
{
  QZubComboBox a(QString("Type%1").arg(3), nullptr), b(QString("Type%1").arg(3), nullptr);
  EXPECT_EQ(a.objectName(), QString("Type3"));
  EXPECT_EQ(a.objectName(), b.objectName());
  QZubLineEdit empty(QString(), nullptr);
  EXPECT_TRUE(empty.objectName().isEmpty());
}

TEST(NamedWrappers, DestructionSignalsCarryNameAndAddressWhereDeclared)
{
  // The lambdas hold this by reference, so each block declares it before the widget and it
  // outlives the delete.
  struct Seen {
    QString name;
    QObject* address = nullptr;
    int count = 0;
  };
  {
    Seen seen;
    QZubPushButton* w = new QZubPushButton("resBox:1", "Reset");
    QObject::connect(w, &QZubPushButton::zub_destroyed, [&](const QString& n, QObject* o) {
      seen.name = n, seen.address = o, ++seen.count;
    });
    // Taken while the widget is alive; after the delete it is only compared, never dereferenced.
    QObject* address = w;
    delete w;
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(seen.name, QString("resBox:1"));
    EXPECT_EQ(seen.address, address);
  }
  {
    Seen seen;
    QZubCheckBox* w = new QZubCheckBox("cli:metBox:1", "Met", nullptr);
    QObject::connect(w, &QZubCheckBox::zub_destroyed, [&](const QString& n, QObject* o) {
      seen.name = n, seen.address = o, ++seen.count;
    });
    QObject* address = w;
    delete w;
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(seen.name, QString("cli:metBox:1"));
    EXPECT_EQ(seen.address, address);
  }
  {
    Seen seen;
    QZubSpinBox* w = new QZubSpinBox("nbrIsoBox:1");
    QObject::connect(w, &QZubSpinBox::zub_destroyed, [&](const QString& n, QObject* o) {
      seen.name = n, seen.address = o, ++seen.count;
    });
    QObject* address = w;
    delete w;
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(seen.address, address);
  }
  {
    Seen seen;
    QZubSlider* s = new QZubSlider("slider");
    QZubDoubleSpinBox* d = new QZubDoubleSpinBox("IsoSizBox:1");
    QObject::connect(s, &QZubSlider::zub_destroyed, [&](const QString& n) { seen.name = n, ++seen.count; });
    // This handler appends where the slider's assigns, so deleting the slider first gives "slider"
    // + "IsoSizBox:1".
    QObject::connect(d, &QZubDoubleSpinBox::zub_destroyed,
                     [&](const QString& n) { seen.name += n, ++seen.count; });
    delete s;
    delete d;
    EXPECT_EQ(seen.count, 2);
    EXPECT_EQ(seen.name, QString("sliderIsoSizBox:1"));
  }
  {
    int count = 0;
    QZubComboBox* c = new QZubComboBox("xyzBox:1", nullptr);
    QZubLineEdit* e = new QZubLineEdit("aEdi:1", nullptr);
    // The line edit has this signal, yet the count of 0 pins that deleting it does not emit it.
    // Nothing is connected to the combo box, which is just deleted.
    QObject::connect(e, &QZubLineEdit::zub_destroyed, [&](const QString&, QObject*) { ++count; });
    delete c;
    delete e;
    EXPECT_EQ(count, 0);
  }
}
