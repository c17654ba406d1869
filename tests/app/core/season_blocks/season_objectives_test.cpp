/*
 * Tests the season objectives from the score rules up to the loader, its block of cards, the
 * report sheet and the moments they set off. A scripted RPC answers from the fixture's fields, so
 * a test sets the rows or a failure, places a loader or opens the sheet, waits for the answer and
 * reads the widgets back by object name. Device memory, the own slate, the league cache and the
 * signed-in user are shared state that outlives a window. Tests close and reopen the window to
 * stand for a new view, and reset device memory to stand for a new app run.
 */
#include "app/core/moments/device_memory.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/moments/moment_trigger.h"
#include "app/core/season_blocks/own_slate_notifier.h"
#include "app/core/season_blocks/season_block_rules.h"
#include "app/core/season_blocks/views/board_confidence_meter.h"
#include "app/core/season_blocks/views/season_objectives_block.h"
#include "app/core/season_blocks/views/season_objectives_loader.h"
#include "app/core/season_blocks/views/season_report_sheet_view.h"
#include "app/core/feedback/qor_check_ring.h"
#include "app/core/feedback/qor_small_moment.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/load_error_view.h"
#include "tests/app/core/season_blocks/season_block_rows.h"
#include "tests/app/features/view_window_fixture.h"

#include <QAbstractButton>

namespace qor::test {
namespace {

const QString kTeam = QStringLiteral("30000000-0000-4000-8000-000000000001");
const QString kSeason = QStringLiteral("10000000-0000-4000-8000-000000000001");

class SeasonObjectivesTest : public ViewWindowTest {
 protected:
  // Device memory and the own slate are reset before the window opens, so no view starts with what
  // an earlier test left there.
  void SetUp() override {
    ViewWindowTest::SetUp();
    DeviceMemory::instance().resetForTesting();
    ownSlateNotifier().setValue(std::nullopt);
    openWindow({600, 900});
    // The fields are read at the time of the request, so a test can change the answer between two
    // loads of the same view. The arguments are noted before a failure is chosen, so refused and
    // failed requests are counted too. If both flags are set, the refusal wins.
    backend.onRpc(QStringLiteral("fn_season_objective_progress"), [this](const QJsonObject& args, const FakeRequest&) {
      asked.append(args);
      if (refuse) return FakeReply::restError(403, QStringLiteral("42501"), QStringLiteral("permission denied"));
      if (fail) return FakeReply::restError(500, QStringLiteral("XX000"), QStringLiteral("boom"));
      return FakeReply::json(answer);
    });
  }
  void TearDown() override {
    closeWindow();
    ownSlateNotifier().setValue(std::nullopt);
    ViewWindowTest::TearDown();
  }
  // Places a loader and returns it once its first load has ended and the layout is settled. It
  // uses EXPECT and not ASSERT for the wait, because ASSERT cannot be used in a function that
  // returns a value. A season of std::nullopt makes the loader look up the current season itself.
  SeasonObjectivesLoader* loader(bool ownTeam = false, std::optional<QString> season = kSeason, bool dense = false) {
    auto* view = place(new SeasonObjectivesLoader(SeasonObjectivesLoaderArgs{
        .teamId = kTeam, .seasonId = season, .dense = dense, .ownTeam = ownTeam}));
    EXPECT_TRUE(waitFor([view] { return view->isLoaded(); }));
    settle();
    return view;
  }
  // Reads the order from the screen and not from the widget tree: each visible card is noted as
  // "id@y", sorted by y as a number, and then cut back to its id. A card "objective-card-a" at y
  // 120 becomes "a@120", as the prefix has 15 characters. The numeric compare matters, since as
  // text "90" would come after "120". An id must not contain "@".
  QStringList cardOrder() const {
    QStringList ids;
    for (QWidget* w : window->findChildren<QWidget*>()) {
      if (w->isVisible() && w->objectName().startsWith(QStringLiteral("objective-card-")))
        ids.append(w->objectName().mid(15) + QStringLiteral("@") + QString::number(w->mapTo(window.get(), QPoint()).y()));
    }
    std::sort(ids.begin(), ids.end(), [](const QString& a, const QString& b) {
      return a.section(u'@', 1).toInt() < b.section(u'@', 1).toInt();
    });
    for (QString& id : ids) id = id.section(u'@', 0, 0);
    return ids;
  }

  // What the RPC answers when neither flag is set; it is the same for every team and season asked
  // for.
  QJsonArray answer;
  bool fail = false;
  bool refuse = false;
  // The arguments of each progress request, oldest first.
  QList<QJsonObject> asked;
};

// Checks both sides of each band edge: 90, 70, 50 and 25 are the lowest scores of their bands, so
// 89 is already "On pace" and 24 is "Failing".
TEST(SeasonBlockRules, VerdictsAndMoodsByBand) {
  const std::pair<int, const char*> verdicts[] = {{100, "Excellent"}, {90, "Excellent"}, {89, "On pace"},
                                                  {70, "On pace"},    {69, "Concerning"}, {50, "Concerning"},
                                                  {49, "At risk"},    {25, "At risk"},   {24, "Failing"}};
  for (const auto& [score, word] : verdicts) EXPECT_EQ(slateVerdict(score), word) << score;
  // The ids go in as b, a and come out sorted, so the same set of objectives gives the same
  // subject whatever its order.
  EXPECT_EQ(objectiveMetSubject(QStringLiteral("t"), {QStringLiteral("b"), QStringLiteral("a")}), "t:a,b");
  EXPECT_EQ(objectivesMetMemoryKey(QStringLiteral("t")), "objectives_met:t");
  EXPECT_EQ(boardMemoryKey(QStringLiteral("t")), "board:t");
}

TEST_F(SeasonObjectivesTest, CardsComeInSlotOrderWithToneCountAndProgress) {
  // The rows come as slots 3, 1, 2, so the order a, b, c on screen can only come from the slot.
  // The tones follow the flags: "a" is on track, "b" has data but is not on track, and "c" has no
  // data yet, which reads as "Not started" in spite of its progress of 0.2.
  answer = rowsOf({{.id = "c", .slot = 3, .metric = "season_points", .target = std::nullopt, .progress = 0.2},
                   {.id = "a", .slot = 1, .metric = "stage_wins", .target = 2, .current = 1.0, .progress = 0.5,
                    .onTrack = true, .hasData = true},
                   {.id = "b", .slot = 2, .metric = "avoid_relegation", .progress = 0.3, .hasData = true}});
  loader(false);
  // value(0) gives an empty object when nothing was asked, so the check fails without reading past
  // the list.
  EXPECT_EQ(asked.value(0), (QJsonObject{{"p_team_id", kTeam}, {"p_season_id", kSeason}}));
  EXPECT_EQ(cardOrder(), (QStringList{"a", "b", "c"}));
  EXPECT_EQ(textOf("season-objectives-title"), "SEASON OBJECTIVES");
  auto* a = shown<QWidget>(QStringLiteral("objective-card-a"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->findChild<QorTextLine*>("objective-count")->text(), "1 / 2");
  EXPECT_EQ(a->findChild<QorTextLine*>("objective-tone")->text(), "On track");
  // A volume objective without a target counts nothing; the others are no volume.
  EXPECT_EQ(shown<QWidget>(QStringLiteral("objective-card-c"))->findChild<QorTextLine*>("objective-count"), nullptr);
  EXPECT_EQ(shown<QWidget>(QStringLiteral("objective-card-b"))->findChild<QorTextLine*>("objective-tone")->text(),
            "At risk");
  EXPECT_EQ(shown<QWidget>(QStringLiteral("objective-card-c"))->findChild<QorTextLine*>("objective-tone")->text(),
            "Not started");
  // Not the own team: no meter.
  EXPECT_FALSE(shown("board-confidence"));
}

TEST_F(SeasonObjectivesTest, DenseChipsComeInSlotOrderAndNothingElse) {
  answer = rowsOf({{.id = "b", .slot = 2, .metric = "earn_promotion"}, {.id = "a", .slot = 1}});
  // This is the own team, so the missing meter is due to the dense form and not to the team.
  loader(true, kSeason, true);
  const QList<QWidget*> chips = {shown<QWidget>("objective-chip-a"), shown<QWidget>("objective-chip-b")};
  ASSERT_TRUE(chips[0] && chips[1]);
  EXPECT_TRUE(chips[0]->mapTo(window.get(), QPoint()).x() < chips[1]->mapTo(window.get(), QPoint()).x());
  EXPECT_FALSE(shown("season-objectives-title"));
  EXPECT_FALSE(shown("board-confidence"));
}

TEST_F(SeasonObjectivesTest, ASettledSlateIsAReportWithScoreAndNoMeter) {
  const QString settled = QStringLiteral("2026-06-01T10:00:00Z");
  // Weighted 3:1 at 1.0 and 0.2: (3 + 0.2) / 4 = 80 -> "On pace".
  answer = rowsOf({{.id = "a", .achieved = true, .finalProgress = 1.0, .settledAt = settled, .weight = 3},
                   {.id = "b", .slot = 2, .finalProgress = 0.2, .settledAt = settled, .weight = 1}});
  loader(true);
  EXPECT_EQ(textOf("season-objectives-title"), "SEASON REPORT");
  EXPECT_EQ(textOf("season-report-score"), "80 · On pace");
  EXPECT_FALSE(shown("board-confidence"));

  // One objective still open: objectives again, with the own team's meter.
  answer = rowsOf({{.id = "a", .achieved = true, .finalProgress = 1.0, .settledAt = settled},
                   {.id = "b", .slot = 2, .progress = 0.5, .onTrack = true, .hasData = true}});
  auto* view = window->findChild<SeasonObjectivesLoader*>();
  // Team and season stay the same; the changed reloadToken is what asks for the rows again.
  view->setArgs(SeasonObjectivesLoaderArgs{.teamId = kTeam, .seasonId = kSeason, .reloadToken = 1, .ownTeam = true});
  // Waits for the new title and not for a loaded view, since the old report can stay on screen
  // while the reload runs.
  ASSERT_TRUE(waitFor([this] { return textOf("season-objectives-title") == "SEASON OBJECTIVES"; }));
  EXPECT_TRUE(shown("board-confidence"));
  EXPECT_FALSE(shown("season-report-score"));
}

// Walks one loader through a good reload, a failed one, a good one again, a failed first load and
// a change of team. The steps build on each other: the cards that must survive the failure are
// those the reload before it brought.
TEST_F(SeasonObjectivesTest, AReloadKeepsTheCardsUntilTheAnswerAndANewTeamClears) {
  answer = rowsOf({{.id = "a"}});
  auto* view = loader();
  // Kept to show below that a reload fills the same block and does not build a new one.
  SeasonObjectivesBlock* block = view->block();
  answer = rowsOf({{.id = "a"}, {.id = "n", .slot = 2}});
  view->setArgs(SeasonObjectivesLoaderArgs{.teamId = kTeam, .seasonId = kSeason, .reloadToken = 7});
  // Checked right after setArgs, before events run, so the answer cannot have landed yet.
  EXPECT_TRUE(shown("objective-card-a")) << "the old cards stay while the reload runs";
  ASSERT_TRUE(waitFor([this] { return shown("objective-card-n") != nullptr; }));
  EXPECT_EQ(view->block(), block) << "the same block took the new list";

  // A failed reload keeps the cards and says nothing.
  fail = true;
  view->setArgs(SeasonObjectivesLoaderArgs{.teamId = kTeam, .seasonId = kSeason, .reloadToken = 8});
  // A failed reload changes nothing on screen that could be waited for, so the end of loading is
  // the sign to go on.
  ASSERT_TRUE(waitFor([view] { return !view->isLoading(); }));
  settle();
  EXPECT_TRUE(shown("objective-card-n"));
  EXPECT_FALSE(shown("season-objectives-error"));
  EXPECT_FALSE(shown("load-error-retry"));
  EXPECT_FALSE(shown("load-error-text"));
  fail = false;
  view->setArgs(SeasonObjectivesLoaderArgs{.teamId = kTeam, .seasonId = kSeason, .reloadToken = 9});
  ASSERT_TRUE(waitFor([view] { return !view->isLoading(); }));
  EXPECT_TRUE(shown("objective-card-n"));

  // A first load that fails on a page shows nothing at all: no error, no refusal.
  fail = true;
  // The new team id makes this a first load again, with no older cards to fall back on. The
  // failure comes from the flag, not from the name.
  view->setArgs(SeasonObjectivesLoaderArgs{.teamId = QStringLiteral("failing"), .seasonId = kSeason});
  // A first load that failed still counts as loaded, or this wait would run out.
  ASSERT_TRUE(waitFor([view] { return view->isLoaded() && !view->isLoading(); }));
  settle();
  EXPECT_EQ(view->sizeHint(), QSize(0, 0));
  EXPECT_TRUE(view->findChildren<QLabel*>().isEmpty());
  EXPECT_FALSE(shown("load-error-retry"));
  EXPECT_FALSE(shown("season-objectives-error"));
  fail = false;

  view->setArgs(SeasonObjectivesLoaderArgs{.teamId = QStringLiteral("other"), .seasonId = kSeason});
  // Both checks must come before the wait. The fake backend gives every team the same rows, so
  // "objective-card-a" is back, rightly, as soon as this team's answer lands.
  EXPECT_FALSE(view->isLoaded());
  EXPECT_FALSE(shown("objective-card-a")) << "another team's objectives never show under this one";
  ASSERT_TRUE(waitFor([view] { return view->isLoaded(); }));
  EXPECT_EQ(asked.last().value("p_team_id"), "other");
}

// Without a season id the loader asks for the current season, and here the answer is null. The
// loader then ends as loaded without asking for objectives. An empty report is handed in to show
// that it is kept for a season without objectives and not used for a missing season.
TEST_F(SeasonObjectivesTest, WithoutASeasonNothingShowsNotEvenTheEmptyReport) {
  backend.setRpcResult(QStringLiteral("fn_league_season"), QJsonValue());  // no current season
  // A season cached earlier would be taken in place of the null answer. The cache is cleared again
  // at the end, so that later tests look the season up anew.
  LeagueCache::instance().clear();
  auto* view = place(new SeasonObjectivesLoader(SeasonObjectivesLoaderArgs{
      .teamId = kTeam, .emptyReport = [] { return new QLabel(QStringLiteral("empty")); }}));
  ASSERT_TRUE(waitFor([view] { return view->isLoaded(); }));
  EXPECT_TRUE(view->hasNoSeason());
  EXPECT_TRUE(asked.isEmpty());
  EXPECT_EQ(view->sizeHint(), QSize(0, 0));
  EXPECT_TRUE(view->findChildren<QLabel*>().isEmpty());
  LeagueCache::instance().clear();
}

TEST_F(SeasonObjectivesTest, TheOwnTeamPublishesItsSlateOnlyForTheCurrentSeason) {
  answer = rowsOf({{.id = "a", .progress = 0.5, .onTrack = true, .hasData = true}});
  // The id named here is the same one that the backend later gives as the current season. What
  // counts is that the caller named it, so the slate is not published.
  loader(true, kSeason);
  EXPECT_FALSE(ownSlateNotifier().value()) << "a named season is not the own slate";
  closeWindow();
  openWindow({600, 900});
  backend.setRpcResult(QStringLiteral("fn_league_season"),
                       QJsonObject{{"id", kSeason}, {"name", "Season 1"}, {"status", "active"}});
  LeagueCache::instance().clear();
  // With no season named, the loader takes the current one and publishes the rows as the own
  // slate.
  loader(true, std::nullopt);
  ASSERT_TRUE(ownSlateNotifier().value());
  EXPECT_EQ(ownSlateNotifier().value()->teamId, kTeam);
  EXPECT_EQ(ownSlateNotifier().value()->rows.size(), 1);
  // The slate is its user's: an auth change to another user drops it.
  dropOwnSlateOfOtherUsers();
  EXPECT_TRUE(ownSlateNotifier().value());
  CurrentUserId::instance().resetForTesting();
  backend.auth().addUser(QStringLiteral("b@example.test"), QStringLiteral("pw"), {}, QStringLiteral("user-b"));
  run(SupabaseService::client().auth().signInWithPassword(QStringLiteral("b@example.test"), QStringLiteral("pw")));
  // Stops here if the sign-in did not change the user, since the drop below would then be tested
  // against the same user.
  ASSERT_EQ(currentUserIdProvider(), QStringLiteral("user-b"));
  dropOwnSlateOfOtherUsers();
  EXPECT_FALSE(ownSlateNotifier().value());
  CurrentUserId::instance().resetForTesting();
  LeagueCache::instance().clear();
}

// The home reads the own slate itself: a read for the team shown before
// that answers last never replaces the slate of the team shown now.
TEST_F(SeasonObjectivesTest, AnOlderOwnSlateReadNeverLandsOverANewerOne) {
  const QString other = QStringLiteral("30000000-0000-4000-8000-000000000002");
  backend.setRpcResult(QStringLiteral("fn_league_season"),
                       QJsonObject{{"id", kSeason}, {"name", "Season 1"}, {"status", "active"}});
  LeagueCache::instance().clear();
  backend.auth().addUser(QStringLiteral("own@example.test"), QStringLiteral("pw"), {}, QStringLiteral("user-own"));
  run(SupabaseService::client().auth().signInWithPassword(QStringLiteral("own@example.test"), QStringLiteral("pw")));
  answer = rowsOf({{.id = "a", .progress = 0.5, .onTrack = true, .hasData = true}});
  // Holds back one reply, which will be that of the first read. The second read passes straight
  // through and so overtakes it.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_season_objective_progress"), 1);
  bool firstDone = false;
  // The lambda captures nothing and takes its values as parameters. Parameters live in the
  // coroutine's own frame, while captures would be gone with the temporary lambda at the first
  // suspension.
  startDetached([](QString team, bool* done) -> QCoro::Task<> {
    co_await refreshOwnSlate(team);
    *done = true;
  }(other, &firstDone));
  // The first request must be the one held before the second starts, or the two could change
  // places.
  ASSERT_TRUE(waitFor([this] { return backend.stalledCount() == 1; }));
  run(refreshOwnSlate(kTeam));
  ASSERT_TRUE(ownSlateNotifier().value());
  EXPECT_EQ(ownSlateNotifier().value()->teamId, kTeam);
  backend.releaseStalled();
  // Waits until the late read has run to its end; checked sooner, the slate would still be right
  // even if that read were about to replace it.
  ASSERT_TRUE(waitFor([&] { return firstDone; }));
  EXPECT_EQ(ownSlateNotifier().value()->teamId, kTeam) << "the older read for the other team was dropped";
  CurrentUserId::instance().resetForTesting();
  LeagueCache::instance().clear();
}

// The sheet as past seasons and mail open it: its data, a season without
// objectives, and one error line (no Retry) for a failed or refused read.
TEST_F(SeasonObjectivesTest, TheReportSheetShowsDataEmptyAndOneLineForAFailedOrRefusedRead) {
  answer = rowsOf({{.id = "a", .achieved = true, .finalProgress = 1.0, .settledAt = QStringLiteral("2026-06-01T10:00:00Z")}});
  // The task is kept and awaited only after closeWindow(), because the sheet's show() runs on
  // while the sheet is open. One objective at 1.0 gives the score 100.
  QCoro::Task<> shown1 = SeasonReportSheet::show(window.get(), kSeason, QStringLiteral("Season 1"), kTeam,
                                                 QStringLiteral("Harbour Flyers"));
  ASSERT_TRUE(waitFor([this] { return shown("objective-card-a") != nullptr; }));
  EXPECT_EQ(textOf("season-report-title"), "SEASON REPORT");
  EXPECT_EQ(textOf("season-report-season"), "Season 1");
  EXPECT_EQ(textOf("season-report-team"), "Harbour Flyers");
  EXPECT_EQ(textOf("season-report-score"), "100 · Excellent");
  expectLayerFits(QStringLiteral("season_report_sheet_600"));
  closeWindow();
  await(std::move(shown1));

  struct Case {
    const char* name;
    bool fail;
    bool refuse;
    const char* shows;
  };
  // The rows are empty in all three cases, so the flags alone decide between the empty report and
  // the error line. "failed" answers 500 and "refused" 403, and both lead to the same line.
  for (const Case c : {Case{"empty", false, false, "season-report-empty"},
                       Case{"failed", true, false, "season-objectives-error"},
                       Case{"refused", false, true, "season-objectives-error"}}) {
    SCOPED_TRACE(c.name);
    openWindow({1280, 900});
    answer = QJsonArray{};
    fail = c.fail;
    refuse = c.refuse;
    QCoro::Task<> open = SeasonReportSheet::show(window.get(), kSeason, QStringLiteral("Season 1"), kTeam);
    ASSERT_TRUE(waitFor([this, c] { return shown(QString::fromLatin1(c.shows)) != nullptr; }));
    EXPECT_FALSE(shown("load-error-retry"));
    if (c.fail || c.refuse) {
      EXPECT_FALSE(shown("season-report-empty")) << "a failure is not a season without objectives";
      EXPECT_TRUE(textOf("season-objectives-error").startsWith(u"Could not load the season objectives."))
          << textOf("season-objectives-error").toStdString();
    }
    clock.advance(std::chrono::milliseconds(400));  // the sheet's way in
    grabAsShown(QStringLiteral("season_report_sheet_1280_%1").arg(QString::fromLatin1(c.name)));
    closeWindow();
    await(std::move(open));
  }
  // The flags go back and a window is opened again, so TearDown finds the fixture as after SetUp.
  refuse = false;
  fail = false;
  openWindow({600, 900});
}

// Follows one device through several app runs. The first view only notes what is met, a later run
// celebrates what was met since, a second view in that run stays still, and the run after has
// nothing left to mark.
TEST_F(SeasonObjectivesTest, AnObjectiveMetLaterIsCelebratedOnceAndTheFirstViewIsQuiet) {
  answer = rowsOf({{.id = "a", .progress = 1, .achieved = true, .hasData = true}, {.id = "b", .slot = 2}});
  auto* view = loader(true);
  settle();
  EXPECT_TRUE(view->block()->newlyMet().isEmpty()) << "the first view on a device celebrates nothing";
  EXPECT_FALSE(shown("season-objectives-moment"));

  // The next app run: "b" has been met since.
  DeviceMemory::instance().resetForTesting();
  answer = rowsOf({{.id = "a", .progress = 1, .achieved = true, .hasData = true},
                   {.id = "b", .slot = 2, .progress = 1, .achieved = true, .hasData = true}});
  // Resetting device memory ends the run but does not forget what was stored: "a" is still known
  // as met, which is why "b" alone is new in the next view.
  closeWindow();
  openWindow({600, 900});
  view = loader(true);
  ASSERT_TRUE(waitFor([this] { return shown("season-objectives-moment") != nullptr; }));
  EXPECT_EQ(view->block()->newlyMet(), QSet<QString>{"b"});
  EXPECT_TRUE(shown<QorCheckRing>("objective-met-b"));
  EXPECT_FALSE(shown("objective-met-a"));
  auto* moment = shown<QorSmallMoment>("season-objectives-moment");
  EXPECT_TRUE(moment->isPlaying());
  // The words come from the row's defaults: metric "stage_wins" with a target of 2 reads "Win 2
  // stages".
  EXPECT_EQ(moment->options().announce, "Objective met: Win 2 stages");
  // The key holds team and objective, so the same objective id in another team has its own
  // celebration.
  EXPECT_EQ(moment->options().onceKey, "objective_met:" + kTeam + ":b");
  EXPECT_TRUE(MomentLedger::instance().isSeen("objective_met:" + kTeam + ":b"));
  // Gives the moment 1.3 s on the virtual clock before its window closes.
  clock.advance(std::chrono::milliseconds(1300));
  settle();

  // Another view of the same block in this run: the once-key keeps it quiet.
  closeWindow();
  openWindow({600, 900});
  loader(true);
  // In the same run "b" still counts as newly met, so the widget is shown again. Only isPlaying()
  // tells a repeated view from the first celebration.
  ASSERT_TRUE(waitFor([this] { return shown("season-objectives-moment") != nullptr; }));
  EXPECT_FALSE(shown<QorSmallMoment>("season-objectives-moment")->isPlaying());
  // The run after: nothing new, nothing to mark.
  DeviceMemory::instance().resetForTesting();
  closeWindow();
  openWindow({600, 900});
  auto* again = loader(true);
  settle();
  EXPECT_TRUE(again->block()->newlyMet().isEmpty());
  EXPECT_FALSE(shown("season-objectives-moment"));
}

TEST_F(SeasonObjectivesTest, TheSeasonReportMomentComesOnlyForASlateSettledSinceThePreviousOpen) {
  // The previous open is put at 12:00 before the trigger starts. The first slate settled at 11:00,
  // before it, and gives no moment; the second settled at 13:00 and does. The ledger entry under
  // the team and season key is the proof in both cases.
  prefs.setString(QStringLiteral("qor_moments_last_open"), QStringLiteral("2026-06-01T12:00:00.000Z"));
  run(MomentTrigger::instance().start());
  const QString key = QStringLiteral("season_report:") + kTeam + QStringLiteral(":") + kSeason;
  answer = rowsOf({{.id = "a", .finalProgress = 0.5, .settledAt = QStringLiteral("2026-06-01T11:00:00Z")}});
  loader(true);
  settle();
  EXPECT_FALSE(MomentLedger::instance().isSeen(key)) << "settled before the previous open";
  closeWindow();
  openWindow({600, 900});
  // The same objective in the same season, with nothing changed but the time it was settled.
  answer = rowsOf({{.id = "a", .finalProgress = 0.5, .settledAt = QStringLiteral("2026-06-01T13:00:00Z")}});
  loader(true);
  settle();
  EXPECT_TRUE(MomentLedger::instance().isSeen(key));
}

TEST_F(SeasonObjectivesTest, TheBlockFitsBothWidthsInBothPalettes) {
  // One objective on track, one met and one behind, so the pictures hold three different card
  // states.
  answer = rowsOf({{.id = "a", .metric = "stage_wins", .target = 2, .current = 1.0, .progress = 0.5, .onTrack = true,
                    .hasData = true},
                   {.id = "b", .slot = 2, .metric = "division_position", .target = 3, .progress = 0.9,
                    .achieved = true, .hasData = true},
                   {.id = "c", .slot = 3, .metric = "season_points", .target = 400, .current = 120, .progress = 0.3,
                    .hasData = true}});
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    const bool dark = palette == &QorPalette::dark();
    for (const int width : {600, 1280}) {
      // Opens a fresh window for each palette and width, so the block is built with the palette
      // already active.
      closeWindow();
      openWindow({width, 900});
      loader(true);
      settle();
      for (const char* key : {"objective-card-a", "board-confidence"}) {
        QWidget* w = shown<QWidget>(QString::fromLatin1(key));
        // Ends the test on a missing widget, as the next line reads its geometry.
        ASSERT_NE(w, nullptr) << key;
        EXPECT_LE(w->mapTo(window.get(), QPoint(w->width(), 0)).x(), width) << key;
      }
      grabAsShown(QStringLiteral("season_objectives_%1_%2").arg(width).arg(dark ? "dark" : "light"));
    }
  }
  // The active palette is shared, so the tests that follow get the dark one back.
  QorColors::activate(QorPalette::dark());
}

}  // namespace
}  // namespace qor::test
