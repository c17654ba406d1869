#include "app/features/auth/views/beta_notice_line.h"

#include "tests/support/harness/test_helpers.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace qor {
namespace {

TEST(BetaNoticeLineTest, TheLinkExplainsTheBetaInADialogThatOkCloses) {
  BetaNoticeLine line;
  line.show();
  line.moreButton()->click();
  auto* dialog = line.findChild<QDialog*>(QStringLiteral("auth-beta-dialog"));
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->windowTitle(), "Free during beta");
  QStringList texts;
  for (QLabel* label : dialog->findChildren<QLabel*>()) texts << label->text();
  EXPECT_TRUE(
      texts.contains("Qorvane Dizuro is in beta and free to use. It will become a paid service later. You "
                     "will be told at least 30 days before anything costs money, and nothing is ever charged "
                     "without you choosing it."));
  dialog->findChild<QPushButton*>(QStringLiteral("auth-beta-ok"))->click();
  test::pumpEvents();
  EXPECT_EQ(line.findChild<QDialog*>(QStringLiteral("auth-beta-dialog")), nullptr);
}

}  // namespace
}  // namespace qor
