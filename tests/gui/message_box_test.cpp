// The message box: modal until dismissed, one "Continue" button, the caller's text, icon and
// format; printed instead of shown when nobody can answer it.
#include <gtest/gtest.h>

#include "dialog_driver.h"
#include "gui/message_box.h"

TEST(MessageBox, ConstructorReturnsOnlyAfterTheBoxIsDismissed)
{
  struct Case {
    QString text;
    Qt::TextFormat format;
  } cases[] = {{"Out Of Bound\nMax Number of Triangle  = 12", Qt::PlainText},
               {"", Qt::PlainText},
               {"<b>not bold</b>", Qt::PlainText}};
  for (const Case& c : cases) {
    SeenBox seen;
    // Armed before the box is built: the constructor blocks until the box is dismissed, so a call
    // placed after it would never be reached.
    answerNextMessageBox(&seen);
    int after = 0;
    { ZubMessage box(c.text, QMessageBox::Warning, c.format); }
    ++after;
    EXPECT_EQ(after, 1);
    // The text must come back unchanged, so with Qt::PlainText the tags of "<b>not bold</b>" stay
    // literal characters.
    EXPECT_EQ(seen.text, c.text);
    EXPECT_EQ(seen.buttons, QStringList({"Continue"}));
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.format, c.format);
  }
}

TEST(MessageBox, PixmapIconAndRichText)
{
  SeenBox seen;
  answerNextMessageBox(&seen);
  QPixmap pixmap(":/images/smallzubel4.ico");
  // Stops here if the image resource fails to load, so that a missing icon is not mistaken for a
  // fault of the box.
  ASSERT_FALSE(pixmap.isNull());
  { ZubMessage box("Documentation available at :<br/> <a href=\"x\">x</a>", pixmap, Qt::RichText); }
  EXPECT_TRUE(seen.hasPixmap);
  EXPECT_EQ(seen.format, Qt::RichText);
  EXPECT_EQ(seen.buttons, QStringList({"Continue"}));
}

TEST(MessageBox, PrintsItsTextWhenNobodyCanAnswer)
{
  // The flag is static and outlives each box; no answer is armed in this test, so it must be set
  // before the first constructor.
  ZubMessage::setNoUser(true);
  EXPECT_TRUE(ZubMessage::userCannotAnswer());
  testing::internal::CaptureStdout();
  { ZubMessage box("Please select a type of element for picking", QMessageBox::Warning, Qt::PlainText); }
  { ZubMessage box("Documentation available at :<br/> <a href=\"https://d.example\">https://d.example</a>",
                   QPixmap(), Qt::RichText); }
  std::string out = testing::internal::GetCapturedStdout();
  // Reset before the comparison, so later tests get modal boxes again.
  ZubMessage::setNoUser(false);
  // In the rich text "<br/>" becomes a newline, the space after it goes and the link's address
  // appears once; each box ends with a newline.
  EXPECT_EQ(out, "Please select a type of element for picking\n"
                 "Documentation available at :\nhttps://d.example\n");
}
