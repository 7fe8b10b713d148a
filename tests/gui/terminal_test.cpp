// The terminal panel: its height from the settings (a stored value that is no number falls
// back to the default), read-only text, plain-text appends, the free/lock switch and the
// tool window that can host it.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QDesktopWidget>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QTextBlock>
#include <QVBoxLayout>

#include "gui/terminal.h"

TEST(Terminal, HeightComesFromTheSettingsWithTheDefaultForBadValues)
{
  struct Case {
    const char* what;
    QVariant stored;  // invalid: nothing stored
    int height;
  } cases[] = {{"nothing stored", QVariant(), 100},
               {"250 stored", QVariant(250), 250},
               {"250 stored as text", QVariant("250"), 250},
               {"text that is no number", QVariant("tall"), 100},
               {"zero", QVariant(0), 100},
               {"negative", QVariant(-40), 100}};
  for (const Case& c : cases) {
    {
      QSettings settings;
      if (c.stored.isValid())
        settings.setValue("Terminal height", c.stored);
      else
        settings.remove("Terminal height");
    }
    ZubTerm term;
    EXPECT_EQ(term.getTermHeight(), c.height) << c.what;
    EXPECT_EQ(term.minimumHeight(), c.height) << c.what;
    EXPECT_EQ(term.maximumHeight(), c.height) << c.what;
  }
}

TEST(Terminal, IsReadOnlyAndShowsAppendedNamesAsWritten)
{
  ZubTerm term;
  term.setPlainText("welcome");
  QTest::keyClicks(term.viewport(), "xyz");
  EXPECT_EQ(term.toPlainText(), QString("welcome"));
  EXPECT_TRUE(term.isReadOnly());
  term.appendPlain("Mesh File <b>cube</b>&amp;.mesh OPENED");
  term.appendPlain("second line");
  EXPECT_EQ(term.toPlainText(),
            QString("welcome\nMesh File <b>cube</b>&amp;.mesh OPENED\nsecond line"));
}

TEST(Terminal, FreeThenLockReturnsToTheFixedHeight)
{
  ZubTerm term;
  ASSERT_NE(term.getFreeTermAct(), nullptr);
  EXPECT_TRUE(term.getFreeTermAct()->text().isEmpty());
  term.setFree(true);
  EXPECT_EQ(term.getFreeTermAct()->text(), QString("Lock Terminal"));
  EXPECT_EQ(term.minimumHeight(), 100);
  EXPECT_EQ(term.maximumHeight(), QApplication::desktop()->height());
  term.setFree(false);
  EXPECT_EQ(term.getFreeTermAct()->text(), QString("Free Terminal"));
  EXPECT_EQ(term.minimumHeight(), 100);
  EXPECT_EQ(term.maximumHeight(), 100);
}

TEST(Terminal, ToolWindowHostsATerminalAndSaysGoodbye)
{
  testing::internal::CaptureStdout();
  {
    ZubTermTool* tool = new ZubTermTool("Terminal");
    EXPECT_EQ(tool->size(), QSize(600, 600));
    EXPECT_EQ(tool->windowTitle(), QString("Terminal"));
    ZubTerm* term = new ZubTerm;
    tool->addTerm(term);
    EXPECT_EQ(term->parentWidget(), tool);
    QVBoxLayout* layout = qobject_cast<QVBoxLayout*>(tool->layout());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->indexOf(term), 0);
    EXPECT_EQ(layout->contentsMargins(), QMargins(5, 10, 5, 10));
    delete tool;
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "destroy ZubTermTool \n");
}

// Whether the last line of the terminal lies wholly within its visible part, where the user
// reads it: its place in the laid-out document less the scroll offset.
bool lastLineInView(ZubTerm& term)
{
  const QTextBlock last = term.document()->lastBlock();
  QRectF r = term.document()->documentLayout()->blockBoundingRect(last);
  r.translate(0, -term.verticalScrollBar()->value());
  return QRectF(term.viewport()->rect()).contains(r);
}

// Lines appended to a shown terminal as the viewer appends its reports (the font set again
// before each one): each new line is scrolled into view once laid out, however many lines
// came before, also after the user has moved the bar up to read.
TEST(Terminal, EachNewLineIsScrolledIntoView)
{
  ZubTerm term;
  term.setPlainText("welcome");
  term.resize(600, term.getTermHeight());
  term.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&term));
  QFont font;
  font.setFixedPitch(true);
  font.setPixelSize(13);
  for (int k = 1; k <= 12; k++) {
    SCOPED_TRACE(k);
    term.setFont(font);
    term.appendPlain(QString("line %1").arg(k));
    EXPECT_TRUE(QTest::qWaitFor([&] { return lastLineInView(term); }, 10000));
  }
  ASSERT_GT(term.verticalScrollBar()->maximum(), 0) << "the lines fit without scrolling";
  // The user scrolls to the top to read; the next line brings the end back into view.
  QTest::keyClick(term.verticalScrollBar(), Qt::Key_Home);
  ASSERT_EQ(term.verticalScrollBar()->value(), 0);
  term.setFont(font);
  term.appendPlain("line 13");
  EXPECT_TRUE(QTest::qWaitFor([&] { return lastLineInView(term); }, 10000));
}
