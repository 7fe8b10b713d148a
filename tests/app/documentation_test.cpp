// The program has one web address: the banner prints it and Help offers it as the
// documentation address when the user's settings name none.
#include <gtest/gtest.h>

#include <QMetaObject>
#include <QSettings>
#include <cstdio>
#include <memory>
#include <string>

#include "app/app.h"
#include "app/windows.h"
#include "gui/main_window.h"
#include "gui/message_box.h"

namespace {

std::string captured(void (*run)(void *), void *arg) {
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  run(arg);
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

TEST(DocumentationAddress, HelpWithoutASettingOffersTheBannersAddress) {
  const std::string banner = captured([](void *) { printZubelHeader(); }, nullptr);
  const std::string tag = "More information: ";
  const size_t at = banner.find(tag);
  ASSERT_NE(at, std::string::npos) << banner;
  const size_t from = at + tag.size();
  const std::string address = banner.substr(from, banner.find(' ', from) - from);
  ASSERT_EQ(address.rfind("https://", 0), 0u) << banner;

  QSettings().remove(ZubMeshViewerWidget::kDocumentationKey);
  std::unique_ptr<ZubMeshViewerWidget> w;
  captured([](void *p) { static_cast<std::unique_ptr<ZubMeshViewerWidget> *>(p)->reset(
                             new ZubMeshViewerWidget(zubSurfaceFormat(), 1, 1)); },
           &w);
  // Without a user to answer, the message is printed as the words it shows.
  ZubMessage::setNoUser(true);
  const std::string help = captured(
      [](void *p) {
        QMetaObject::invokeMethod(static_cast<ZubMeshViewerWidget *>(p), "showhelp");
      },
      w.get());
  ZubMessage::setNoUser(false);
  EXPECT_EQ(help, "Documentation available at :\n" + address + "\n");
}

}  // namespace
