/*
 * Runs two season bars, one built with false and one with true, in a test window and checks what
 * they put on screen. A test composes a progress value and publishes it through the shared
 * notifier, and the bars redraw from that value together with the shared league settings. Widgets
 * are then looked up by object name, and the bar's static text functions are called on the same
 * values. The clock stands at 10:00 UTC on 10 March 2026, so the expected dates and countdowns are
 * constants. The notifiers and the stage opener outlive a test, so teardown puts them back.
 */
#include "app/core/league/league_cache.h"
#include "app/core/league/league_settings_service.h"
#include "app/core/league/season_progress_loader.h"
#include "app/core/shell/season_progress_bar.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/season_rider.h"
#include "tests/app/features/view_window_fixture.h"

namespace qor::test {
namespace {

using Situation = SeasonProgressBar::Situation;

// The bar's view of the world: the season's progress and the league settings.
class SeasonProgressBarTest : public ViewWindowTest {
 protected:
  // The clock and the settings are in place before the window opens, so a bar's first build
  // already sees them. Later tests count on this default: settings loaded, transfer window open,
  // nothing on hold.
  void SetUp() override {
    ViewWindowTest::SetUp();
    clock.setNow(fromDateTime(QDateTime::fromString(QStringLiteral("2026-03-10T10:00:00Z"), Qt::ISODate)));
    settings(true, true, false);
    openWindow({600, 400});
  }
  // The window goes first, so the resets that follow are not played out on a bar still on show. A
  // value left behind here would reach the next test.
  void TearDown() override {
    closeWindow();
    seasonProgressNotifier().setValue(SeasonProgress::empty());
    LeagueSettingsService::instance().settings().setValue(LeagueSettings{});
    SeasonProgressBar::stageOpener() = {};
    ViewWindowTest::TearDown();
  }
  // Replaces the whole settings value, so the fields not named here fall back to their defaults on
  // each call.
  static void settings(bool loaded, bool windowOpen, bool onHold) {
    LeagueSettings s;
    s.loaded = loaded;
    s.transferWindowOpen = windowOpen;
    s.seasonsOnHold = onHold;
    LeagueSettingsService::instance().settings().setValue(s);
  }
  // A season in play that tests bend into other situations. Ids count from 1, so stage n has its
  // id at index n - 1; a total of 0 leaves the list empty.
  static SeasonProgress racing(int current = 3, int total = 8) {
    SeasonProgress p;
    p.isEmpty = false;
    p.title = QStringLiteral("Season 2");
    p.phase = LeagueSeasonPhase::inPlay;
    p.currentStage = current;
    p.totalStages = total;
    for (int i = 1; i <= total; ++i) p.stageIds.append(QStringLiteral("stage-%1").arg(i));
    // This is 23 hours after the test clock but on the next date, and the countdown expected for
    // it is "1 d", not a stage day.
    p.nextStageAt = QDateTime::fromString(QStringLiteral("2026-03-11T09:00:00Z"), Qt::ISODate);
    return p;
  }
  // Publishes first and builds the bars only on the first call. Later calls in a test therefore
  // exercise the update of living bars, not a fresh build.
  void show(const SeasonProgress& progress) {
    seasonProgressNotifier().setValue(progress);
    if (!full) {
      full = place(new SeasonProgressBar(false));
      compact = place(new SeasonProgressBar(true));
    }
    settle();
  }
  // A pill is painted: what it says is its accessible name.
  QString pill(const char* key) const {
    // An absent pill gives an empty string, so a text check on it fails instead of crashing.
    QWidget* w = shown(QString::fromLatin1(key));
    return w ? w->accessibleName() : QString();
  }
  // A QPointer turns null when Qt deletes the bar, which makes it a fair test for whether the pair
  // still has to be built.
  QPointer<SeasonProgressBar> full;
  QPointer<SeasonProgressBar> compact;
};

TEST_F(SeasonProgressBarTest, WithoutASeasonTheBarSaysWhyAndOffersTheWindowOnlyWhenOpen) {
  // The hold outranks the open window: both flags are set, and the transfer pill must still stay
  // away.
  settings(true, true, true);
  show(SeasonProgress::empty());
  EXPECT_EQ(textOf("season-bar-none-title"), "Seasons are paused");
  EXPECT_EQ(textOf("season-bar-none-detail"), seasonPausedDetail());
  EXPECT_FALSE(shown("season-bar-transfer"));
  EXPECT_TRUE(shown("season-bar-none-compact"));
  EXPECT_EQ(compact->findChild<QorTextLine*>()->text(), "SEASONS PAUSED");

  // Only the settings change here; no progress is published, so the bars have to follow the
  // settings by themselves.
  settings(true, true, false);
  settle();
  EXPECT_EQ(textOf("season-bar-none-title"), "No season running");
  EXPECT_EQ(textOf("season-bar-none-detail"), "The next season has not been scheduled yet. League news announces it.");
  EXPECT_EQ(pill("season-bar-transfer"), "TRANSFER WINDOW OPEN");
  EXPECT_EQ(compact->findChild<QorTextLine*>()->text(), "NO SEASON RUNNING");
  settings(false, true, false);
  settle();
  EXPECT_FALSE(shown("season-bar-transfer")) << "nothing until the settings have loaded";
}

// "No season running" is an answer: until a read has given one, and after a
// read that failed, the bar tells of no season at all.
TEST_F(SeasonProgressBarTest, UntilARefreshHasReadTheSeasonTheBarSaysNothingOfOne) {
  // An entry cached by an earlier read could answer the refresh below, so the cache is emptied
  // first.
  LeagueCache::instance().clear();
  show(SeasonProgress::unknown());
  // Looks the widgets up anew on each call. The empty accessible name matters too: a screen reader
  // must not hear of a season the bar does not show.
  const auto saysNothing = [this] {
    return shown("season-bar-unknown") && !shown("season-bar-none") && !shown("season-bar-none-compact") &&
           full->accessibleName().isEmpty();
  };
  EXPECT_TRUE(saysNothing());

  // The season's read is refused (the backend serves no such procedure here).
  run(SeasonProgressLoader::instance().refresh());
  settle();
  EXPECT_FALSE(seasonProgressNotifier().value().isKnown);
  EXPECT_TRUE(saysNothing()) << "a failed read is no \"none\"";

  // A null result is a successful read that found no season, unlike the refusal above, so from
  // here on the bar may say so.
  backend.setRpcResult(QStringLiteral("fn_league_season"), QJsonValue::Null);
  LeagueCache::instance().clear();
  run(SeasonProgressLoader::instance().refresh());
  settle();
  EXPECT_EQ(textOf("season-bar-none-title"), "No season running");
  EXPECT_EQ(compact->findChild<QorTextLine*>()->text(), "NO SEASON RUNNING");
}

TEST_F(SeasonProgressBarTest, StageLabelsCountdownsAndStatusBySituation) {
  SeasonProgress preDated = racing(0, 8);
  preDated.phase = LeagueSeasonPhase::preparing;
  // From 10 March to 12 March gives "2 d"; the extra eight hours do not count.
  preDated.nextStageAt = QDateTime::fromString(QStringLiteral("2026-03-12T18:00:00Z"), Qt::ISODate);
  SeasonProgress preUndated = preDated;
  preUndated.phase = LeagueSeasonPhase::building;
  preUndated.nextStageAt.reset();
  // The phase stays in play, which shows that the pause flag wins over the phase.
  SeasonProgress paused = racing();
  paused.isPaused = true;
  SeasonProgress final = racing(8, 8);
  final.phase = LeagueSeasonPhase::completed;
  final.nextStageAt.reset();
  SeasonProgress later = racing();
  // This stage and the next two pin the edge of a stage day. 21:00 and 00:30 on 10 March both
  // count, although the second is already past; 23:30 on 9 March, one hour before that, does not.
  later.nextStageAt = QDateTime::fromString(QStringLiteral("2026-03-10T21:00:00Z"), Qt::ISODate);
  SeasonProgress earlier = racing();
  earlier.nextStageAt = QDateTime::fromString(QStringLiteral("2026-03-10T00:30:00Z"), Qt::ISODate);
  SeasonProgress yesterday = racing();
  yesterday.nextStageAt = QDateTime::fromString(QStringLiteral("2026-03-09T23:30:00Z"), Qt::ISODate);
  // An empty countdown means that no countdown pill may be shown at all.
  struct Case {
    const char* name;
    SeasonProgress progress;
    Situation situation;
    const char* label;
    std::optional<const char*> countdown;
    const char* status;
  };
  const Case cases[] = {
      {"pre-season dated", preDated, Situation::preSeason, "Pre-season · first race Thu 12 Mar", "First race in 2 d",
       "PRE-SEASON"},
      {"pre-season", preUndated, Situation::preSeason, "Pre-season", std::nullopt, "PRE-SEASON"},
      {"racing, tomorrow in 23 h", racing(), Situation::inPlay, "Stage 3 of 8", "Next stage in 1 d", "3/8"},
      {"later today", later, Situation::inPlay, "Stage 3 of 8", "Stage day", "3/8"},
      {"earlier today", earlier, Situation::inPlay, "Stage 3 of 8", "Stage day", "3/8"},
      {"yesterday", yesterday, Situation::inPlay, "Stage 3 of 8", std::nullopt, "3/8"},
      {"paused", paused, Situation::paused, "Paused", std::nullopt, "PAUSED"},
      {"final", final, Situation::completed, "Final standings", std::nullopt, "FINAL"},
  };
  // The same two bars pass through all the rows, so each row after the first also checks that
  // nothing of the previous form is left over.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SeasonProgressBar::situationOf(c.progress), c.situation);
    EXPECT_EQ(SeasonProgressBar::stageLabel(c.progress), c.label);
    EXPECT_EQ(SeasonProgressBar::statusText(c.progress), c.status);
    const std::optional<QString> countdown = SeasonProgressBar::countdownText(c.progress);
    // Presence is compared first and the text only when both sides have one, so a mismatch is
    // reported without reading an empty optional.
    EXPECT_EQ(countdown.has_value(), c.countdown.has_value());
    if (countdown && c.countdown) {
      EXPECT_EQ(*countdown, *c.countdown);
    }
    show(c.progress);
    EXPECT_EQ(shown("season-bar-countdown") != nullptr, c.countdown.has_value());
    if (c.countdown) {
      EXPECT_EQ(pill("season-bar-countdown"), *c.countdown);
    }
    const bool inPlay = c.situation == Situation::inPlay;
    EXPECT_EQ(shown("season-bar-stage") != nullptr, inPlay);
    EXPECT_EQ(shown("season-bar-phase") != nullptr, !inPlay);
    EXPECT_EQ(textOf(inPlay ? "season-bar-stage" : "season-bar-phase"), c.label);
    EXPECT_EQ(shown<SeasonRider>("season-bar-rider") != nullptr, inPlay) << "the rider rides only in play";
    // The settings still offer the transfer window in each row, so its absence when paused comes
    // from the pause alone.
    EXPECT_EQ(shown("season-bar-transfer") != nullptr, c.situation != Situation::paused);
    EXPECT_EQ(shown("season-bar-paused") != nullptr, c.situation == Situation::paused);
  }
}

TEST_F(SeasonProgressBarTest, APausedSeasonSaysSoInPlaceOfTheCountdown) {
  SeasonProgress paused = racing();
  paused.isPaused = true;
  show(paused);
  EXPECT_EQ(pill("season-bar-paused-pill"), "SEASON PAUSED");
  EXPECT_EQ(shown<QorTextLine>("season-bar-phase")->color(), QorColors::textSecondary());
  EXPECT_EQ(textOf("season-bar-paused"), "Season paused \u2014 Qorvane Dizuro is in development");
  EXPECT_EQ(textOf("season-bar-paused-detail"), seasonPausedDetail());
}

TEST_F(SeasonProgressBarTest, TheDotsShowTheStagesAndOpenThoseWithAnId) {
  QStringList opened;
  // The opener refers to a local list, so it must not be called after this test body; teardown
  // replaces it with an empty one.
  SeasonProgressBar::stageOpener() = [&opened](QWidget*, QString id) { opened.append(id); };
  SeasonProgress p = racing(3, 8);
  // The total stays at 8, so dots 6 to 8 are still drawn but have nothing to open.
  p.stageIds = p.stageIds.mid(0, 5);  // stages 6 to 8 have no id yet
  show(p);
  auto* row = full->findChild<StageDotsRow*>();
  ASSERT_NE(row, nullptr);
  using D = StageDotsPainter::DotState;
  const QList<D> states{D::done, D::done, D::current, D::upcoming, D::upcoming, D::upcoming, D::upcoming, D::upcoming};
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(row->dots().stateOf(i), states[i - 1]) << i;
  // Equal slots with 6 px connectors, as the rider expects.
  const QRectF first = row->dots().slot(1, 446, 0);
  const QRectF last = row->dots().slot(8, 446, 0);
  // Seven gaps of 6 px take 42 of the 446 px, leaving 404 / 8 = 50.5 px a slot. Eight slots and
  // the gaps add up to 446 again, so the last one ends flush.
  EXPECT_DOUBLE_EQ(first.width(), (446 - 6 * 7) / 8.0);
  EXPECT_DOUBLE_EQ(last.right(), 446);
  const QList<QAbstractButton*> slots = row->slots();
  ASSERT_EQ(slots.size(), 8);
  // A stage without an id keeps a null entry, so index i still stands for stage i + 1.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(slots[i] != nullptr, i < 5) << i;
  EXPECT_EQ(slots[2]->accessibleName(), "Stage 3");
  EXPECT_EQ(toolTipShownText(slots[2]->toolTip()), "Stage 3");
  click("season-stage-4");
  EXPECT_EQ(opened, QStringList{"stage-4"});
  EXPECT_EQ(textOf("season-bar-title"), "Season 2");

  SeasonProgress none = racing(0, 0);
  show(none);
  // The row must be gone from the widget tree, as a merely hidden one would still be found.
  EXPECT_EQ(full->findChild<StageDotsRow*>(), nullptr) << "no stages, no dots";
}

TEST_F(SeasonProgressBarTest, TheBarFitsBothWidthsInBothPalettes) {
  SeasonProgress pre = racing(0, 8);
  pre.phase = LeagueSeasonPhase::preparing;
  SeasonProgress day = racing(4, 8);
  day.nextStageAt = QDateTime::fromString(QStringLiteral("2026-03-10T19:00:00Z"), Qt::ISODate);
  SeasonProgress paused = racing();
  paused.isPaused = true;
  SeasonProgress final = racing(8, 8);
  final.phase = LeagueSeasonPhase::completed;
  const std::pair<const char*, SeasonProgress> forms[] = {
      {"pre_season", pre}, {"racing", racing()}, {"stage_day", day}, {"paused", paused}, {"final", final}};
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    // After the first pass the bars already exist, so the light pass also has them change palette
    // while alive.
    QorColors::activate(*palette);
    const bool dark = palette == &QorPalette::dark();
    for (const int width : {600, 1280}) {
      window->resize(width, 420);
      for (const auto& [name, progress] : forms) {
        show(progress);
        EXPECT_LE(full->width(), width);
        // Form, width and palette all go into the name, so the 5 x 2 x 2 = 20 pictures do not
        // overwrite one another.
        grabAsShown(QStringLiteral("season_progress_bar_%1_%2_%3")
                        .arg(QString::fromLatin1(name))
                        .arg(width)
                        .arg(dark ? "dark" : "light"));
      }
    }
  }
  // The active palette is global, so the dark one is put back for the tests that follow.
  QorColors::activate(QorPalette::dark());
}

}  // namespace
}  // namespace qor::test
