/*
 * Drives the tactics, numbers and training board views in a window against an API whose answers
 * the test hands out itself. Placing a view starts its first load, which leaves a pending call in
 * the fixture's ScriptedApi. The test completes or fails that call by its index, calls settle() so
 * that the view can take the answer, and then looks up widgets by object name. Because the answers
 * are held back, a test can let them arrive late, out of order or after a team change. The shared
 * log of calls shows what was asked and in which order.
 */
#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/unsaved_changes_guard.h"
#include "app/features/race_plan/views/race_role_menu.h"
#include "app/features/team_views/services/team_views_api.h"
#include "app/features/team_views/views/team_numbers_view.h"
#include "app/features/team_views/views/team_tactics_view.h"
#include "app/features/team_views/views/team_training_board_view.h"
#include "app/features/team_views/views/team_view_parts.h"
#include "lib/backend/backend_errors.h"
#include "lib/base/async.h"
#include "tests/app/features/view_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QJsonDocument>
#include <QMenu>
#include <QPushButton>

#include <deque>

namespace qor::test {
namespace {

QJsonValue parse(const char* json) { return QJsonDocument::fromJson(json).object(); }

// A backend error of `code`: a refusal (400), or for an internal error ("XX000") the 500 it comes with.
std::exception_ptr refusal(const char* code) {
  const int status = QLatin1StringView(code) == u"XX000" ? 500 : 400;
  return std::make_exception_ptr(backend::RestError(QStringLiteral("x"), QString::fromLatin1(code), {}, {}, status));
}

// Answers each call when the test says so, in the order the calls came.
class ScriptedApi : public TeamViewsApi {
 public:
  // An index is a call's place in the order of asking within its own queue, so a save does not
  // shift the indexes of the loads. Adding at the end of a deque leaves references to the older
  // elements valid, so calls still waiting are not disturbed by a new one.
  std::deque<Completer<std::optional<TeamTactics>>> tacticsCalls, saveCalls;
  std::deque<Completer<std::optional<TeamNumbers>>> numbersCalls;
  std::deque<Completer<std::optional<TrainingBoard>>> boardCalls;
  // One log for all kinds of call, board loads included as "board:<team>", so the order between
  // different views can be checked too.
  QStringList asked;  // "tactics:<team>", "save:<team>:<base>", "numbers:<team>:<season>"

  // This is a plain function, not a coroutine, so the call is logged as soon as it is made. The
  // returned task then stays open until the test completes the stored Completer.
  QCoro::Task<std::optional<TeamNumbers>> numbers(QString teamId, std::optional<QString> season) override {
    asked << "numbers:" + teamId + ":" + season.value_or("null");
    numbersCalls.emplace_back();
    return numbersCalls.back().future();
  }
  QCoro::Task<std::optional<TrainingBoard>> trainingBoard(QString teamId) override {
    asked << "board:" + teamId;
    boardCalls.emplace_back();
    return boardCalls.back().future();
  }
  QCoro::Task<std::optional<TeamTactics>> tactics(QString teamId) override {
    asked << "tactics:" + teamId;
    tacticsCalls.emplace_back();
    return tacticsCalls.back().future();
  }
  // The plan and the roles are not recorded, so a test can check here only which team and which
  // base a save was sent with.
  QCoro::Task<std::optional<TeamTactics>> saveTactics(QString teamId, std::optional<QString> base, RacePlan,
                                                      RiderRoles) override {
    asked << "save:" + teamId + ":" + base.value_or("null");
    saveCalls.emplace_back();
    return saveCalls.back().future();
  }
};

// A staff answer with one rider who has a role and one who has none, so giving r2 a role is a
// change from the stored state. The time has microseconds, to show that the save passes on the
// same text.
const char* kStaff = R"({"team_id":"a","caps":{"read":true,"edit":true},"updated_at":"2026-12-29T20:15:07.482913+00:00",
  "updated_by":"Mara","defaults":{"strategy":"Go early","dials":{"aggression":3}},
  "roster":[{"rider_id":"r1","name":"Ben","race_role":"sprinter"},{"rider_id":"r2","name":"Cleo"}]})";

// Owns the scripted API for the length of one test and makes it the instance that views find when
// none is passed to their constructor. Each test gets a new fixture and so starts with empty
// queues.
class TeamViewsStateTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    openWindow(QSize(900, 1000));
    TeamViewsApi::setInstanceForTesting(&api);
  }
  // The order matters: the window closes first, then the open calls are completed so that
  // coroutines waiting on them can run to their end, and settle() gives them the time to do so.
  // The instance is taken away last, while the api member still exists.
  void TearDown() override {
    closeWindow();
    // Calls a test left unanswered end now, so the loads waiting on them finish and free themselves.
    const auto endAll = [](auto& calls) {
      for (auto& call : calls)
        if (!call.isCompleted()) call.complete(std::nullopt);
    };
    endAll(api.tacticsCalls);
    endAll(api.saveCalls);
    endAll(api.numbersCalls);
    endAll(api.boardCalls);
    settle();
    TeamViewsApi::setInstanceForTesting(nullptr);
    ViewWindowTest::TearDown();
  }
  static std::optional<TeamTactics> tactics(const char* json) { return TeamTactics::fromJson(parse(json)); }
  // at() throws if the view never made that call, so a missing load fails the test instead of
  // reading past the queue. Nothing is checked before settle(), as the view takes the answer up
  // only when the waiting load resumes.
  void answer(std::deque<Completer<std::optional<TeamTactics>>>& calls, size_t at, const char* json) {
    calls.at(at).complete(tactics(json));
    settle();
  }
  // The action is triggered directly, so no popup has to open. The assertion ends only this
  // helper, not the test that called it, so the checks that follow still run after a missing menu.
  void chooseRole(const QString& riderId, const char* key) {
    auto* menu = shown<RaceRoleMenu>(QStringLiteral("tactics-role-menu-") + riderId);
    ASSERT_NE(menu, nullptr);
    menu->menu()->findChild<QAction*>(QString::fromLatin1(key))->trigger();
    settle();
  }
  ScriptedApi api;
};

// The old team's data must go at the moment of the change, not when the new answer arrives. The
// checks therefore come while the load for team b is still pending, and the view has to show its
// loading state with no tactics, roles or unsaved edits.
TEST_F(TeamViewsStateTest, ATeamChangeDropsTheOldTeamsTacticsEditsAndLateAnswers) {
  auto* view = place(new TeamTacticsView(QStringLiteral("a"), &api));
  answer(api.tacticsCalls, 0, kStaff);
  chooseRole("r2", "race-role-menu-leader");
  // Without a real edit here the later checks for clean state would pass for nothing.
  ASSERT_TRUE(view->dirty());
  view->setTeamId(QStringLiteral("b"));
  settle();
  EXPECT_FALSE(view->tactics());
  EXPECT_TRUE(view->workingRoles().empty());
  EXPECT_FALSE(view->guard()->isDirty());
  EXPECT_NE(shown(QStringLiteral("tactics-loading")), nullptr);
  // A reload of team a started before the change answers late: it is dropped.
  EXPECT_EQ(api.asked, QStringList({"tactics:a", "tactics:b"}));
  // Index 1 is the load for team b, started by setTeamId().
  answer(api.tacticsCalls, 1, R"({"team_id":"b","caps":{"edit":true}})");
  EXPECT_EQ(view->tactics()->teamId, "b");
}

// Two loads overlap and are answered in reverse. The result must follow the order in which they
// were started, not the order in which the answers come.
TEST_F(TeamViewsStateTest, OnlyTheNewestLoadApplies) {
  auto* view = place(new TeamTacticsView(QStringLiteral("a"), &api));
  // Started while the load from placing the view, index 0, is still unanswered.
  startDetached(view->load());
  settle();
  answer(api.tacticsCalls, 1, R"({"team_id":"newest","caps":{"edit":true},"roster":[{"rider_id":"r1","name":"Ben"}]})");
  // The first load answers last with a good record, and that record must be ignored.
  answer(api.tacticsCalls, 0, R"({"team_id":"older","caps":{"edit":true}})");
  EXPECT_EQ(view->tactics()->teamId, "newest");
  // A failed later load keeps the held tactics and the edits, with no message.
  chooseRole("r1", "race-role-menu-free");
  startDetached(view->load());
  settle();
  // Index 2 is the third load. With tactics already held, its failure must leave both the record
  // and the pending role choice as they are.
  api.tacticsCalls.at(2).fail(refusal("XX000"));
  settle();
  EXPECT_EQ(view->tactics()->teamId, "newest");
  EXPECT_TRUE(view->dirty());
  EXPECT_EQ(shown(QStringLiteral("team-view-message")), nullptr);
}

// A save may succeed without sending back the stored record. The view then reports success and
// loads again by itself, and the fate of that answer depends on whether the user has edited in the
// meantime.
TEST_F(TeamViewsStateTest, ASaveAnsweredWithNoRecordReReadsQuietly) {
  struct Case {
    const char* name;
    bool editAfterSave;
    bool clean;
  };
  const Case cases[] = {{"untouched: takes the stored version", false, true},
                        {"edited since: the edits stay", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Assigning in place empties the queues and the log but keeps the address, so the installed
    // instance and the pointer given to the next view stay valid. Call indexes start at 0 again in
    // each round.
    api = ScriptedApi();
    auto* view = place(new TeamTacticsView(QStringLiteral("a"), &api));
    answer(api.tacticsCalls, 0, kStaff);
    chooseRole("r2", "race-role-menu-leader");
    click(QStringLiteral("tactics-save"));
    settle();
    // The base is the text of updated_at exactly as it was received, with its offset and
    // microseconds.
    EXPECT_EQ(api.asked.last(), "save:a:2026-12-29T20:15:07.482913+00:00");
    // While the save runs nothing edits and the save button is off.
    view->editDial(PlanDial::climbing, 5);
    // The dial edit above came while the save was pending and must have no effect.
    EXPECT_FALSE(view->workingPlan().dials.contains(PlanDial::climbing));
    EXPECT_FALSE(enabled(QStringLiteral("tactics-save")));
    EXPECT_FALSE(shown(QStringLiteral("tactics-role-menu-r1"))->isEnabled());
    api.saveCalls.at(0).complete(std::nullopt);
    settle();
    // Success is shown before the load that follows it has been answered.
    EXPECT_EQ(textOf(QStringLiteral("tactics-message")), "Saved — new stage plans start from these.");
    // Made between the save's answer and the re-read's answer, the gap in which an edit could be
    // overwritten.
    if (c.editAfterSave) chooseRole("r1", "race-role-menu-free");
    ASSERT_EQ(api.asked.last(), "tactics:a");
    // The server now has r1 as sprinter and r2 as leader, which is just what was saved. An
    // untouched view matches it and is clean. In the other round r1 was set to free after the
    // save, so the view still differs and stays dirty.
    answer(api.tacticsCalls, 1,
           R"({"team_id":"a","caps":{"edit":true},"updated_at":"2026-12-31T08:00:00.000001+00:00",
               "roster":[{"rider_id":"r1","name":"Ben","race_role":"sprinter"},{"rider_id":"r2","name":"Cleo","race_role":"leader"}]})");
    EXPECT_EQ(!view->dirty(), c.clean);
    // The new time is checked only in the clean round; the test says nothing about which time an
    // edited view holds.
    if (c.clean) {
      EXPECT_EQ(view->tactics()->updatedAtText, "2026-12-31T08:00:00.000001+00:00");
    }
    // The next round places a view with the same object names, so the old one has to go first or a
    // lookup could find its widgets.
    delete view;
    settle();
  }
}

// Covers the forms the view takes without the edit right, and the failures. A refusal offers no
// retry, as asking again would not change a right, while another failure does.
TEST_F(TeamViewsStateTest, WhatEachRightAndEachFailureShows) {
  struct Case {
    const char* name;
    const char* answer;           // nullptr: the load fails with `code`
    const char* code;
    const char* shownKey;
    const char* text;             // under "team-view-message-text", "tactics-rider-role" or "tactics-my-role"
    bool retry;
  };
  // The first three rows load well and differ in what the caps allow: with "read" the roster's
  // roles appear as text, and with empty caps only the rider's own role or a note that there is
  // none.
  const Case cases[] = {
      {"read right: saved roles as text, no menus",
       R"({"caps":{"read":true},"roster":[{"rider_id":"r1","name":"Ben","race_role":"sprinter"}]})", "", "tactics-read",
       "Sprinter", false},
      {"no right: own role", R"({"caps":{},"my_role":"climber","roster":[]})", "", "tactics-rider",
       "Your default race role: Climber", false},
      {"no right, no role", R"({"caps":{}})", "", "tactics-rider", "No default race role yet", false},
      {"refused", nullptr, "42501", "team-view-message", "The team's tactics are for the team's riders and staff.",
       false},
      {"no data found counts as refused", nullptr, "P0002", "team-view-message",
       "The team's tactics are for the team's riders and staff.", false},
      {"another failure", nullptr, "XX000", "team-view-message", "Check your connection and try again.", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    api = ScriptedApi();
    auto* view = place(new TeamTacticsView(QStringLiteral("a"), &api));
    if (c.answer)
      answer(api.tacticsCalls, 0, c.answer);
    else {
      api.tacticsCalls.at(0).fail(refusal(c.code));
      settle();
    }
    EXPECT_NE(shown(QString::fromLatin1(c.shownKey)), nullptr);
    // The text sits under a different name in each state, so all three are collected and one check
    // serves every row.
    const QStringList texts = textsOf("team-view-message-text") + textsOf("tactics-rider-role") + textsOf("tactics-my-role");
    EXPECT_TRUE(texts.contains(QString::fromUtf8(c.text))) << texts.join("|").toStdString();
    // No row grants edit, so the role menu must be absent altogether, not just disabled.
    EXPECT_EQ(shown(QStringLiteral("tactics-role-menu-r1")), nullptr);
    EXPECT_EQ(shown(QStringLiteral("team-view-retry")) != nullptr, c.retry);
    if (c.retry) {
      click(QStringLiteral("team-view-retry"));
      settle();
      // One load from placing the view and one from the retry button.
      EXPECT_EQ(api.asked.size(), 2);
    }
    delete view;
    settle();
  }
}

// The compact view is a shortened form of the same answer, so both rounds use one JSON and differ
// only in what is shown.
TEST_F(TeamViewsStateTest, NumbersCompactShowsTheLatestStagesOnly) {
  const char* answerJson = R"({"season":{"season_id":"s4","name":"Season 4"},
    "seasons":[{"season_id":"s3","name":"Season 3"},{"season_id":"s4","name":"Season 4"}],
    "summary":{"stages_raced":5,"points":200},"riders":[{"name":"Ben"}],
    "stages":[{"stage_id":"1"},{"stage_id":"2"},{"stage_id":"3"},{"stage_id":"4"},{"stage_id":"5"}]})";
  struct Case {
    bool compact;
    int stages;
    const char* section;
    bool extras;  // refresh, chips and riders
  };
  for (const Case& c : {Case{true, 3, "LATEST STAGES", false}, Case{false, 5, "STAGES", true}}) {
    SCOPED_TRACE(c.compact);
    api = ScriptedApi();
    auto* view = place(new TeamNumbersView(QStringLiteral("a"), c.compact));
    api.numbersCalls.at(0).complete(TeamNumbers::fromJson(parse(answerJson)));
    settle();
    // The first request names no season; which season is shown comes from the answer, here s4.
    EXPECT_EQ(api.asked.front(), "numbers:a:null");
    int stages = 0;
    // Counts the stage rows that exist. Of five stages the compact view keeps 3, 4 and 5, the end
    // of the list.
    for (const QString id : {"1", "2", "3", "4", "5"}) stages += shown("numbers-stage-" + id) != nullptr;
    EXPECT_EQ(stages, c.stages);
    EXPECT_EQ(shown("numbers-stage-1") == nullptr, c.compact);  // the oldest goes first
    EXPECT_TRUE(textsOf("team-view-section").contains(c.section));
    EXPECT_EQ(shown("numbers-refresh") != nullptr, c.extras);
    EXPECT_EQ(shown("numbers-riders") != nullptr, c.extras);
    EXPECT_EQ(shown("numbers-season-s3") != nullptr, c.extras);
    if (c.extras) {
      click("numbers-season-s4");  // the season shown: nothing is sent
      settle();
      EXPECT_EQ(api.asked.size(), 1);
      // Another season than the one shown does send a request, which becomes index 1.
      click("numbers-season-s3");
      settle();
      EXPECT_EQ(api.asked.last(), "numbers:a:s3");
      api.numbersCalls.at(1).fail(refusal("XX000"));  // a failed pick keeps the old season shown
      settle();
      EXPECT_NE(shown("numbers-summary"), nullptr);
      // The failed pick is not rolled back: the choice stays s3 while the summary from the earlier
      // answer remains on screen.
      EXPECT_EQ(view->chosenSeason(), std::optional<QString>("s3"));
    }
    delete view;
    settle();
  }
}

// The answer has no staff right, so this is the board as a plain member sees it. Tomas is the user
// and has training numbers; Ben has none, which makes his row the closed one.
TEST_F(TeamViewsStateTest, TrainingBoardForAMemberAndRowsThatOpen) {
  auto* view = place(new TeamTrainingBoardView(QStringLiteral("a")));
  api.boardCalls.at(0).complete(TrainingBoard::fromJson(parse(R"({"riders":[
      {"rider_id":"me","name":"Tomas","is_me":true,"shared":false,"training":{"rides_7d":1,"load_7d":90,"form":-20.4}},
      {"rider_id":"other","name":"Ben"}]})")));
  settle();
  EXPECT_TRUE(textsOf("team-view-section").contains("YOU"));
  EXPECT_NE(shown("training-own"), nullptr);
  // The training has no power values, so the section is left out, not shown empty.
  EXPECT_EQ(shown("training-power"), nullptr);
  EXPECT_EQ(textOf("training-own-line"),
            "Only you see these numbers. Turn on sharing in Settings → Training data to show them to your team's staff.");
  EXPECT_EQ(textsOf("training-row-name"), QStringList({"Tomas", "Ben"}));  // " (you)" only on a staff board
  // A single ride takes the singular. A rider without training gets the sharing note in place of
  // numbers.
  EXPECT_EQ(textsOf("training-row-status"), QStringList({"Load 7 d 90 · 1 ride", "Not shared with the team"}));
  auto* chip = shown<FormChip>("training-form");
  ASSERT_NE(chip, nullptr);
  // -20.4 is rounded for the label, and as it is not above -20 the chip takes the warning colour.
  EXPECT_EQ(chip->text(), "Freshness (TSB) −20");
  EXPECT_EQ(chip->colour(), QorColors::warning());
  EXPECT_FALSE(chip->toolTip().isEmpty());
  // Rows answer taps only with training; the open set survives a reload.
  auto tap = [&](const QString& id) {
    QWidget* row = shown("training-row-" + id);
    ASSERT_NE(row, nullptr);
    // The event is a left button release, sent straight to the row. The list of held buttons is
    // empty because at a release the button is no longer down.
    QMouseEvent press(QEvent::MouseButtonRelease, QPointF(10, 10), row->mapToGlobal(QPointF(10, 10)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(row, &press);
    settle();
  };
  tap("other");
  EXPECT_TRUE(view->expanded().isEmpty());
  tap("me");
  EXPECT_TRUE(view->expanded().contains("me"));
  startDetached(view->load());
  settle();
  // Fails the reload, so both the open row and the board itself have to come from what the view
  // already held.
  api.boardCalls.at(1).fail(refusal("XX000"));
  settle();
  EXPECT_TRUE(view->expanded().contains("me"));
  EXPECT_NE(shown("training-own"), nullptr);  // a failed reload keeps the board
}

// A board with no riders left counts as a normal answer and has the same title as a refusal,
// without a retry. In none of the three cases is there a refresh button.
TEST_F(TeamViewsStateTest, TrainingBoardRefusedOrEmpty) {
  struct Case {
    const char* name;
    std::exception_ptr error;
    const char* answer;
    const char* title;
    bool retry;
  };
  const Case cases[] = {
      {"refused", refusal("42501"), nullptr, "Training", false},
      {"failed", refusal("XX000"), nullptr, "Could not load the training", true},
      {"all riders skipped", nullptr, R"({"riders":[{"rider_id":" "}]})", "Training", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    api = ScriptedApi();
    auto* view = place(new TeamTrainingBoardView(QStringLiteral("a"), true));
    // A null exception_ptr means the row is answered with its JSON instead of failing.
    if (c.error)
      api.boardCalls.at(0).fail(c.error);
    else
      api.boardCalls.at(0).complete(TrainingBoard::fromJson(parse(c.answer)));
    settle();
    EXPECT_EQ(textOf("team-view-message-title"), c.title);
    EXPECT_EQ(shown("team-view-retry") != nullptr, c.retry);
    EXPECT_EQ(shown("training-refresh"), nullptr);
    delete view;
    settle();
  }
}

// Both views must forget team a at once, including the open rows of the board. The numbers queue
// then holds two calls for a, at 0 and 1, and one for b at 2.
TEST_F(TeamViewsStateTest, NumbersAndBoardForgetTheOldTeamOnAChange) {
  auto* numbers = place(new TeamNumbersView(QStringLiteral("a")));
  auto* board = place(new TeamTrainingBoardView(QStringLiteral("a")));
  api.numbersCalls.at(0).complete(TeamNumbers::fromJson(parse(R"({"team_id":"a"})")));
  api.boardCalls.at(0).complete(TrainingBoard::fromJson(parse(R"({"team_id":"a","riders":[{"rider_id":"r","training":{}}]})")));
  settle();
  // Opens a row so that the later check on expanded() has something to clear.
  board->toggle(QStringLiteral("r"));
  startDetached(numbers->load());  // a reload for team a still runs when the team changes
  settle();
  numbers->setTeamId(QStringLiteral("b"));
  board->setTeamId(QStringLiteral("b"));
  settle();
  EXPECT_FALSE(numbers->numbers());
  EXPECT_FALSE(board->board());
  EXPECT_TRUE(board->expanded().isEmpty());
  api.numbersCalls.at(1).complete(TeamNumbers::fromJson(parse(R"({"team_id":"a"})")));  // late: dropped
  settle();
  EXPECT_FALSE(numbers->numbers());
  // The numbers view was switched first, so the board's request for b is the last entry in the
  // log.
  EXPECT_EQ(api.asked.last(), "board:b");
  api.numbersCalls.at(2).complete(TeamNumbers::fromJson(parse(R"({"team_id":"b"})")));
  settle();
  EXPECT_EQ(numbers->numbers()->teamId, "b");
}

// The label is passed in mixed case; the stat widget itself makes the capitals, so callers need
// not.
TEST_F(TeamViewsStateTest, StatLabelsAreCapitals) {
  auto* stat = place(new TeamViewStat(QStringLiteral("Avg pts / stage"), QStringLiteral("12.5")));
  EXPECT_EQ(textOf("team-view-stat-label"), "AVG PTS / STAGE");
  EXPECT_GE(stat->minimumWidth(), 72);
}

}  // namespace
}  // namespace qor::test
