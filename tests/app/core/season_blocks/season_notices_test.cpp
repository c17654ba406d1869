/*
 * Tests the season notices in a window: the paused notice and its texts, the banner that comes and
 * goes with the shared season progress, and the badge for the leading rider. A test places a
 * widget, lets the layout settle and reads texts back by object name. The progress notifier and
 * the active palette outlive a test, so the fixture empties the first and the tests that switch
 * palettes end on the dark one.
 */
#include "app/core/league/season_progress_loader.h"
#include "app/core/season_blocks/views/season_mvp_badge.h"
#include "app/core/season_blocks/views/season_paused_notice.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "tests/app/features/view_window_fixture.h"

namespace qor::test {
namespace {

class SeasonNoticesTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    openWindow({600, 600});
  }
  // The window closes first, so no banner is on screen when the shared progress is emptied.
  void TearDown() override {
    closeWindow();
    seasonProgressNotifier().setValue(SeasonProgress::empty());
    ViewWindowTest::TearDown();
  }
  // Two values from here differ in the pause flag alone, so a change on screen comes from the
  // pause.
  static SeasonProgress paused(bool on) {
    SeasonProgress p;
    p.isEmpty = false;
    p.title = QStringLiteral("Season 2");
    p.isPaused = on;
    return p;
  }
};

TEST_F(SeasonNoticesTest, TheNoticeTellsWhyAndTheBannerFollowsThePause) {
  place(new SeasonPausedNotice(std::nullopt, QMargins(16, 8, 16, 8)));
  EXPECT_EQ(textOf("season-paused-title"), "Season paused \u2014 Qorvane Dizuro is in development");
  EXPECT_EQ(textOf("season-paused-detail"),
            "Dizuro is on hold while the league is being built. The calendar stands still; your team, roster and "
            "history stay as they are.");
  // Notice and banner use the same object names, so the notice must be gone before the banner's
  // texts are looked up.
  closeWindow();
  openWindow({600, 600});

  seasonProgressNotifier().setValue(paused(false));
  auto* banner = place(new SeasonPausedBanner(QStringLiteral("Racing resumes with the next season.")));
  EXPECT_FALSE(shown("season-paused-notice")) << "nothing while the season runs";
  // Without a pause the banner also gives up its room: a 0 by 0 hint.
  EXPECT_EQ(banner->sizeHint(), QSize(0, 0));
  seasonProgressNotifier().setValue(paused(true));
  settle();
  EXPECT_EQ(textOf("season-paused-detail"), "Racing resumes with the next season.");
  seasonProgressNotifier().setValue(paused(false));
  settle();
  EXPECT_FALSE(shown("season-paused-notice"));
}

TEST_F(SeasonNoticesTest, TheLeaderBadgeNamesTheLeaderAndTheSeasonsEnd) {
  const SeasonMvp mvp{.riderId = QStringLiteral("r1"), .displayName = QStringLiteral("Mara Lind"), .points = 412};
  for (const bool live : {true, false}) {
    auto* badge = place(new SeasonMvpBadge(mvp, QStringLiteral("Season 2"), live));
    EXPECT_EQ(badge->heading(), live ? "SEASON LEADER" : "RIDER OF THE SEASON");
    EXPECT_EQ(textOf("standings-season-leader-name"), "Mara Lind");
    EXPECT_EQ(textOf("standings-season-leader-points"), "412");
    // The next round looks up the same object names, so this badge has to go first.
    delete badge;
  }
  // The gold reads on both palettes: legible, and darker on the light one.
  QColor dark, light;
  QorColors::activate(QorPalette::dark());
  dark = mvpGold();
  EXPECT_EQ(dark, QColor(0xFF, 0xD7, 0x00));
  QorColors::activate(QorPalette::light());
  light = mvpGold();
  // The expected colour is worked out while the light palette is still active, as mvpGold() was.
  EXPECT_EQ(light, QorColors::legible(QColor(0xFF, 0xD7, 0x00)));
  QorColors::activate(QorPalette::dark());
  EXPECT_LT(light.lightness(), dark.lightness());
}

TEST_F(SeasonNoticesTest, TheNoticeAndBadgeFitBothWidthsInBothPalettes) {
  const SeasonMvp mvp{.riderId = QStringLiteral("r1"), .displayName = QStringLiteral("Mara Lind"), .points = 412};
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    // Compares addresses, which works because dark() hands out the same object at each call.
    const bool dark = palette == &QorPalette::dark();
    for (const int width : {600, 1280}) {
      closeWindow();
      openWindow({width, 400});
      place(new SeasonPausedNotice(std::nullopt, QMargins(16, 16, 16, 8)));
      place(new SeasonMvpBadge(mvp, QStringLiteral("Season 2"), true));
      // The stretch takes the spare height, so both widgets keep their natural one.
      layout->addStretch();
      settle();
      for (const char* key : {"season-paused-detail", "standings-season-leader-points"}) {
        QWidget* w = shown<QWidget>(QString::fromLatin1(key));
        ASSERT_NE(w, nullptr) << key;
        // Maps the right edge into window coordinates: in the 600 wide window it may lie at 600 at
        // most.
        EXPECT_LE(w->mapTo(window.get(), QPoint(w->width(), 0)).x(), width) << key;
      }
      grabAsShown(QStringLiteral("season_notices_%1_%2").arg(width).arg(dark ? "dark" : "light"));
    }
  }
  QorColors::activate(QorPalette::dark());
}

}  // namespace
}  // namespace qor::test
