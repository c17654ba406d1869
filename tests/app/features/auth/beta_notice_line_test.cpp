/*
 * Clicks the beta line's link and checks that the explanation opens as a modal layer inside the
 * same window, with focus on its OK button, and that OK takes it away again.
 */
#include "app/features/auth/views/beta_notice_line.h"

#include "app/core/widgets/qor_sheet.h"
#include "lib/ui/reduce_motion.h"
#include "tests/support/harness/test_helpers.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace qor {
namespace {

TEST(BetaNoticeLineTest, TheLinkExplainsTheBetaInADialogInsideTheWindowThatOkCloses) {
  // The override is global to the process, so the end of the test sets it back to nullopt.
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  QWidget window;
  auto* line = new BetaNoticeLine(&window);
  window.resize(800, 600);
  window.show();
  test::pumpEvents();
  // Counted before the click: an unchanged count afterwards shows that the dialog added no
  // top-level window.
  const qsizetype windows = QApplication::topLevelWidgets().size();
  line->moreButton()->click();
  QorModal* dialog = QorModal::topmost(&window);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->kind(), QorModal::Kind::dialog);
  EXPECT_EQ(dialog->window(), &window) << "a layer of the window, not a window of its own";
  EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);
  QStringList texts;
  for (QLabel* label : dialog->findChildren<QLabel*>()) texts << label->text();
  EXPECT_TRUE(texts.contains("Free during beta"));
  EXPECT_TRUE(
      texts.contains("Qorvane Dizuro is in beta and free to use. It will become a paid service later. You "
                     "will be told at least 30 days before anything costs money, and nothing is ever charged "
                     "without you choosing it."));
  auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("auth-beta-ok"));
  ASSERT_NE(ok, nullptr);
  EXPECT_TRUE(ok->hasFocus());
  ok->click();
  // The topmost modal is looked up after a round of events, so closing may finish in the event
  // loop.
  test::pumpEvents();
  EXPECT_EQ(QorModal::topmost(&window), nullptr);
  setPlatformReduceMotionForTesting(std::nullopt);
}

}  // namespace
}  // namespace qor
