/*
 * Checks the header art of the two built-in big moments, a welcome with a turning jersey and a
 * season report with a score. Each hero computes its frame from a clock value, so tests read
 * single frames directly, seek an enclosing clock, or leave the clock out and expect the last
 * frame. The art reaches a moment's card through builders that must be installed first. The last
 * tests render widgets to images in both palettes and measure the contrast of the text against the
 * ground beside it.
 */
#include "app/core/feedback/hero_header_ground.h"
#include "app/core/feedback/moment_hero_views.h"
#include "app/core/feedback/qor_big_moment.h"
#include "app/core/feedback/qor_moment_clock.h"
#include "app/core/feedback/qor_moment_controller.h"
#include "app/core/feedback/season_report_hero.h"
#include "app/core/feedback/welcome_hero.h"
#include "app/core/moments/moment_builders.h"
#include "app/core/theme/qor_colors.h"
#include "tests/app/core/theme/theme_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QImage>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace qor {
namespace {

// Builds an identity with a fixed primary and the two colours a test varies. A null string stands
// for a colour the team has not set.
TeamIdentity team(QString secondary, QString accent) {
  return TeamIdentity::fallback(QStringLiteral("Harbour Flyers"), QStringLiteral("HFL"))
      .copyWith({.primaryHex = QStringLiteral("#1E5AA8"), .secondaryHex = std::move(secondary), .accentHex = std::move(accent)});
}

// Fills in just the fields the report reads here: slot for the order, progress for the score and
// achieved for the outcome.
SeasonObjective objective(int slot, double progress, bool achieved, QString metric = QStringLiteral("promotion")) {
  SeasonObjective o;
  o.slot = slot;
  o.metric = std::move(metric);
  o.progress = progress;
  o.achieved = achieved;
  return o;
}

TEST(WelcomeHeroTest, OutsideAMomentItShowsItsLastFrame) {
  WelcomeHero hero(QStringLiteral("t1"), QStringLiteral("Harbour Flyers"), team("#F2C94C", "#FFFFFF"));
  hero.resize(400, WelcomeHero::kHeight);
  hero.show();
  // Layout and first paint happen through events, so positions are read after they have been
  // handled.
  test::pumpEvents();
  const WelcomeHero::Frame f = hero.frame();
  EXPECT_EQ(f.turn, 1.0);  // the kit faces the viewer
  EXPECT_EQ(f.backdrop, 1.0);
  EXPECT_FALSE(f.glint.has_value());
  EXPECT_DOUBLE_EQ(WelcomeHero::crestScale(f.crest), 1.0);
  QWidget* crest = test::find(&hero, "welcome-crest");
  // Stops here when the crest is absent, since the next lines use the pointer.
  ASSERT_TRUE(crest);
  // The crest's centre sits 56.4 px right of the middle, its top 118 px down.
  EXPECT_NEAR(crest->x() + crest->width() / 2.0, 200 + 56.4, 1.0);
  EXPECT_NEAR(crest->y() + 20, 118, 1.0);
  EXPECT_EQ(hero.height(), 232);
}

TEST(WelcomeHeroTest, TheTimelineTurnsTheJerseyAndPopsTheCrest) {
  struct Case {
    double clock;
    double turn;
    bool glint;
    double crest;
  };
  // The crest's run goes from 0.56 to 0.70: at 0.57 it is (0.57 - 0.56) / 0.14 = 1/14 and at 0.64
  // it is 8/14. The glint is a short flash, present at 0.57 and gone by 0.64, after the jersey has
  // finished turning at 0.48.
  const Case cases[] = {{0.0, 0.0, false, 0.0},  {0.30, 0.0, false, 0.0},     {0.48, 1.0, false, 0.0},
                        {0.50, 1.0, false, 0.0}, {0.57, 1.0, true, 1.0 / 14}, {0.64, 1.0, false, 8.0 / 14},
                        {0.70, 1.0, false, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clock);
    const WelcomeHero::Frame f = WelcomeHero::frameAt(c.clock);
    EXPECT_NEAR(f.turn, c.turn, 1e-9);
    EXPECT_EQ(f.glint.has_value(), c.glint);
    EXPECT_NEAR(f.crest, c.crest, 1e-9);
  }
  EXPECT_DOUBLE_EQ(WelcomeHero::crestScale(0), 0.6);
  // The crest overshoots: it grows from 0.6 to 1.06 at 60 % of its run and then settles back to 1.
  EXPECT_NEAR(WelcomeHero::crestScale(0.6), 1.06, 1e-9);
  EXPECT_DOUBLE_EQ(WelcomeHero::crestScale(1), 1.0);
}

TEST(WelcomeHeroTest, TheGlowIsTheFirstBrightTeamColourElseTheThemePrimary) {
  // The secondary colour is tried first and the accent second, so a bright secondary wins even
  // over a white accent.
  EXPECT_EQ(WelcomeHero::glowOf(team("#F2C94C", "#FFFFFF")), QColor("#F2C94C"));
  EXPECT_EQ(WelcomeHero::glowOf(team("#050505", "#FFFFFF")), QColor("#FFFFFF"));
  EXPECT_EQ(WelcomeHero::glowOf(team("#050505", "#101010")), QorColors::primary());
  // A missing colour stands in as the theme's primary, which wins before a dark accent.
  EXPECT_EQ(WelcomeHero::glowOf(team(QString(), "#050505")), QorColors::primary());
}

TEST(SeasonReportHeroTest, ScoreGivesStatusAndBoardMood) {
  // Status and mood change at different scores, so the rows sit around both sets of steps: from 24
  // to 25 the status changes and the mood stays, and from 85 to 90 likewise.
  const std::tuple<int, const char*, const char*> cases[] = {
      {0, "Failing", "Unhappy"},      {24, "Failing", "Worried"}, {25, "At risk", "Worried"},
      {50, "Concerning", "Watching"}, {79, "On pace", "Pleased"}, {85, "On pace", "Delighted"},
      {90, "Excellent", "Delighted"}};
  for (const auto& [score, status, mood] : cases) {
    EXPECT_EQ(SeasonReportHero::statusFor(score), QString::fromUtf8(status)) << score;
    EXPECT_EQ(SeasonReportHero::moodFor(score), QString::fromUtf8(mood)) << score;
  }
}

TEST(SeasonReportHeroTest, ObjectivesInSlotOrderAndTheFinalFrameOutsideAMoment) {
  // The objectives are passed with slot 3 first, so the order checked below can come only from
  // sorting.
  SeasonReportHero hero({objective(3, 1.0, true), objective(1, 0.5, false)});
  hero.resize(400, SeasonReportHero::kHeight);
  hero.show();
  test::pumpEvents();
  ASSERT_EQ(hero.objectives().size(), 2);
  EXPECT_EQ(hero.objectives().first().slot, 1);
  // Progress of 1.0 and 0.5 averages 0.75, shown as 75, which falls in the on-pace and pleased
  // bands.
  EXPECT_EQ(hero.score(), 75);
  EXPECT_EQ(hero.verdict(), QStringLiteral("ON PACE · BOARD PLEASED"));
  EXPECT_EQ(hero.shownScore(), QStringLiteral("75"));
  ASSERT_TRUE(test::find(&hero, "season-report-score"));

  // No objectives must give a score of 0 and its verdict, with nothing to average.
  SeasonReportHero empty({});
  EXPECT_EQ(empty.score(), 0);
  EXPECT_EQ(empty.verdict(), QStringLiteral("FAILING · BOARD UNHAPPY"));
  // Chips whose interval runs past the clock's end are complete when it completes.
  EXPECT_EQ(SeasonReportHero::chipProgress(9, 1.0), 1.0);
  EXPECT_EQ(SeasonReportHero::chipProgress(0, 0.0), 0.0);
  // Just before the end a late chip is still incomplete, so its completion at 1.0 is a final step
  // and not the natural end of its interval.
  EXPECT_LT(SeasonReportHero::chipProgress(9, 0.99), 1.0);
}

TEST(MomentHeroesInAMomentTest, TheHeroesFollowTheEnclosingClock) {
  QorMomentClock moment;
  // Parented to the moment but declared after it, so the controller is destroyed first and leaves
  // its parent's child list by itself.
  QorMomentController controller(std::chrono::milliseconds(2500), &moment);
  moment.setController(&controller);
  auto* welcome =
      new WelcomeHero(QStringLiteral("t1"), QStringLiteral("Harbour Flyers"), team("#F2C94C", "#FFFFFF"), &moment);
  auto* report = new SeasonReportHero({objective(1, 1.0, true), objective(2, 0.5, false)}, &moment);
  moment.resize(400, 500);
  moment.show();
  test::pumpEvents();

  // The controller is never started; seeking alone must move both heroes, which keeps the test
  // free of time.
  controller.seek(0.0);
  EXPECT_EQ(welcome->frame().turn, 0.0);
  EXPECT_EQ(welcome->frame().crest, 0.0);
  EXPECT_EQ(report->shownScore(), QStringLiteral("0"));
  controller.seek(0.57);
  EXPECT_TRUE(welcome->frame().glint.has_value());
  controller.seek(1.0);
  EXPECT_EQ(welcome->frame().turn, 1.0);
  EXPECT_EQ(report->shownScore(), QStringLiteral("75"));

  moment.setController(nullptr);  // no clock handed down: the last frame
  EXPECT_EQ(welcome->frame().crest, 1.0);
}

TEST(MomentHeroViewsTest, TheBuiltInMomentsGetTheirHeaderArtOnceInstalled) {
  // The builders below return a request whose hero is a factory. Installing supplies the art that
  // factory creates, so it has to come before the call.
  installMomentHeroViews();
  QWidget parent;
  QWidget* welcome = welcomeMoment(QStringLiteral("t1"), QStringLiteral("Harbour Flyers")).hero(&parent);
  ASSERT_TRUE(welcome);
  EXPECT_EQ(welcome->objectName(), QStringLiteral("welcome-hero"));
  QWidget* report = seasonReportMoment(QStringLiteral("s1"), QStringLiteral("Spring 2026"), {objective(1, 1.0, true)},
                                       QStringLiteral("t1"), QStringLiteral("Harbour Flyers"))
                        .hero(&parent);
  ASSERT_TRUE(report);
  EXPECT_EQ(report->objectName(), QStringLiteral("season-report-hero"));
}

// The highest contrast between a pixel of `area` and its row's ground, read at
// x = `groundX` of the same row: the ink of the text drawn there.
double inkContrast(const QImage& image, const QRect& area, int groundX) {
  // 1 is the lowest contrast ratio there is, two equal colours, so an area without ink or an empty
  // area returns 1.
  double best = 1;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    // The ground is read afresh on each row, because the background may change from top to bottom.
    // groundX must therefore lie where no text is drawn.
    const QColor ground = image.pixelColor(groundX, y);
    for (int x = area.left(); x <= area.right(); ++x)
      best = std::max(best, QorColors::contrastRatio(image.pixelColor(x, y), ground));
  }
  return best;
}

class HeroTextTest : public test::ThemeStateTest {};

TEST_F(HeroTextTest, TheSeasonReportsTextReadsOnItsGroundInEitherPalette) {
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    SCOPED_TRACE(palette->isDark() ? "dark" : "light");
    // The palette is made active before the hero is built, so the hero is created and painted with
    // its colours.
    QorColors::activate(*palette);
    SeasonReportHero hero({objective(1, 1.0, true), objective(2, 0.5, false)});
    hero.resize(400, SeasonReportHero::kHeight);
    hero.show();
    test::pumpEvents();
    const QImage image = hero.grab().toImage();
    // geometry() is relative to the label's parent, so it matches the image as long as the label
    // sits directly in the hero.
    const QRect score = test::find(&hero, "season-report-score")->geometry();
    EXPECT_GE(inkContrast(image, score, 4), QorColors::kLegibleContrast) << "the score";
    // The verdict is found by position: it starts 2 px below the score and runs from 24 to 24 +
    // 352 = 376, leaving 24 px on either side of the 400 px width. Column 4 lies in that margin
    // and gives the ground.
    const QRect verdict(24, score.bottom() + 2, 352, 12);
    EXPECT_GE(inkContrast(image, verdict, 4), QorColors::kLegibleContrast) << "the verdict";
  }
}

TEST_F(HeroTextTest, TheCardsHeaderOnAHeroTakesTheColoursThatReadOnIt) {
  installMomentHeroViews();
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    SCOPED_TRACE(palette->isDark() ? "dark" : "light");
    QorColors::activate(*palette);
    QWidget page;
    page.resize(800, 760);
    auto* card = new QorBigMoment(
        welcomeMoment(QStringLiteral("t1"), QStringLiteral("Harbour Flyers"), {}), [] {}, [] {}, &page);
    card->setGeometry(page.rect());
    // Jumps to the finished card, so the grabbed image does not catch the text half faded in.
    card->skipEntrance();
    page.show();
    test::pumpEvents();
    QWidget* art = test::find(card, "welcome-hero");
    auto* eyebrow = test::find<QLabel>(card, "big-moment-eyebrow");
    ASSERT_TRUE(art && eyebrow);
    // Reads the palette again on each call, because the header recolours itself when the ground is
    // replaced further down.
    auto eyebrowColour = [&] { return eyebrow->palette().color(QPalette::WindowText); };
    const QList<QColor> ground = heroHeaderGround(art);
    ASSERT_FALSE(ground.isEmpty()) << "the hero names the colours under the header";
    // The ground can hold several colours, and the eyebrow must be legible on each of them, not
    // just on their average.
    for (const QColor& c : ground) EXPECT_GE(QorColors::contrastRatio(eyebrowColour(), c), QorColors::kLegibleContrast);
    const QImage image = card->grab().toImage();
    // Unlike the score above, the eyebrow may sit deep inside the card, so its position is mapped
    // to the card before it is used on the card's image.
    const QRect line(eyebrow->mapTo(card, QPoint(0, 0)), eyebrow->size());
    EXPECT_GE(inkContrast(image, line, line.left() - 8), QorColors::kLegibleContrast) << "as painted";

    // The team's colours arrive later: the header follows them.
    setHeroHeaderGround(art, {QColor(0x0B1F3A)});
    // The text follows the ground and not the active palette: a dark ground takes the dark
    // palette's text and a light one the light palette's, in both rounds.
    EXPECT_EQ(eyebrowColour(), QorPalette::dark().textPrimary());
    setHeroHeaderGround(art, {QColor(0xF2C94C)});
    EXPECT_EQ(eyebrowColour(), QorPalette::light().textPrimary());
  }
}

}  // namespace
}  // namespace qor
