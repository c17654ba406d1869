// The ZRL round and season services over the real HTTP stack against the
// local backend's demo league: what each call sends, how its answer reads,
// and the refusals the backend gives.
#include "app/core/utils/record_format_error.h"
#include "app/core/zrl/zrl_api.h"
#include "app/core/zrl/zrl_season_api.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"
#include "tests/support/fake_backend/fake_procedures.h"

#include <QJsonArray>
#include <QTimeZone>

#include <functional>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// These ids must match rows of the demo league, and the tests lean on the state each round has
// there: kRaced has been run, kAsked has no line-up yet, and kStaffSet holds an answer that staff
// entered for kDario.
const QString kTeam = QStringLiteral("30000000-0000-4000-8000-000000000001");
const QString kDraftRound = QStringLiteral("70000000-0000-4000-8000-000000000003");
const QString kRegistered = QStringLiteral("70000000-0000-4000-8000-000000000004");
const QString kAsked = QStringLiteral("70000000-0000-4000-8000-000000000005");
const QString kStaffSet = QStringLiteral("70000000-0000-4000-8000-000000000006");
const QString kRaced = QStringLiteral("70000000-0000-4000-8000-000000000002");
const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
const QString kDario = QStringLiteral("50000000-0000-4000-8000-000000000003");

// Both services talk to the fixture's backend, so a write through one can be read back through the
// other. No account is chosen here; each test signs in before its first call.
class ZrlServicesTest : public DemoLeagueServiceTest {
 protected:
  // Returns the body of the newest recorded request for the procedure. With no such request it
  // returns an empty object, so a call that never went out fails the comparison instead of
  // crashing on last().
  QJsonObject lastSent(const QString& procedure) const {
    const auto sent = rpcRequests(procedure);
    return sent.isEmpty() ? QJsonObject() : sent.last().json().toObject();
  }
  // Reads one round back through the board, so checks after a write see what the backend holds and
  // not just what the write answered. The result is empty when the signed-in account's board
  // doesn't list the round; callers that dereference it directly rely on it being there.
  std::optional<ZrlRound> roundOf(const QString& eventId) {
    const ZrlBoard board = drive(api.board(eventId, 1));
    if (board.rounds.isEmpty()) return std::nullopt;
    return board.rounds.first();
  }
  SupabaseZrlApi api;
  SupabaseZrlSeasonApi season;
};

TEST_F(ZrlServicesTest, TheBoardReadsTheTeamsRoundsInEveryState) {
  asManager();
  const ZrlBoard board = drive(api.board(std::nullopt, 10));
  // A missing event travels as an explicit null. The comparison covers the whole object, so
  // dropping the key would fail just as a wrong value would.
  EXPECT_EQ(lastSent("fn_zrl_board"), (QJsonObject{{"p_event", QJsonValue()}, {"p_limit", 10}}));
  EXPECT_EQ(board.teamName, QStringLiteral("Harbour Flyers"));
  EXPECT_TRUE(board.caps.manage);
  EXPECT_EQ(board.teamWtrlUrl, QStringLiteral("https://www.wtrl.racing/zrl/teams/harbour-flyers"));
  QStringList ids;
  for (const ZrlRound& r : board.rounds) ids << r.eventId;
  // The order matters as well as the content, because the checks below pick rounds by index: 0 is
  // kDraftRound, 1 is kRegistered and 2 is kAsked.
  EXPECT_EQ(ids, (QStringList{kDraftRound, kRegistered, kAsked, kStaffSet})) << "the raced rounds are over";
  const ZrlRound& registered = board.rounds[1];
  EXPECT_EQ(registered.wtrlLine(clock.nowDateTime()), QStringLiteral("Registered on WTRL ✓ by Mara Lind"));
  EXPECT_EQ(registered.confirmedLine(), QStringLiteral("line-up 5 of 5 confirmed"));
  EXPECT_EQ(registered.categoryLine(), QStringLiteral("Open · Yellow · B2"));
  EXPECT_EQ(board.rounds[2].notAnsweredLine(), QStringLiteral("Not answered: Mara Lind, Tomas Reyes"));
  EXPECT_EQ(board.rounds[0].confirmedLine(), QStringLiteral("line-up not published yet"));

  // Without arguments the limit falls back to 3.
  drive(api.board());
  EXPECT_EQ(lastSent("fn_zrl_board"), (QJsonObject{{"p_event", QJsonValue()}, {"p_limit", 3}}));
}

TEST_F(ZrlServicesTest, ARiderAnswersAndSeesTheStaffSetAnswer) {
  asRider();
  const ZrlRound staffSet = *roundOf(kStaffSet);
  EXPECT_TRUE(staffSet.canAnswer);
  EXPECT_FALSE(staffSet.availability) << "a rider sees no team summary";
  const ZrlAnswer yes = drive(api.setAvailability(kAsked, QStringLiteral("yes")));
  EXPECT_EQ(yes.effective, QStringLiteral("yes"));
  EXPECT_EQ(roundOf(kAsked)->myAvailability, StageAvailability::yes);
  // Passing no status withdraws the answer: null goes out, the effective answer becomes "unknown",
  // and the round read back holds no answer at all.
  const ZrlAnswer cleared = drive(api.setAvailability(kAsked, std::nullopt));
  EXPECT_EQ(lastSent("fn_set_zrl_availability"), (QJsonObject{{"p_event", kAsked}, {"p_status", QJsonValue()}}));
  EXPECT_EQ(cleared.effective, QStringLiteral("unknown"));
  EXPECT_FALSE(roundOf(kAsked)->myAvailability);
  // The two refusals differ in kind: a valid answer to a round already run gives P0001, while a
  // word outside the accepted answers gives 22023.
  EXPECT_EQ(failureCode(api.setAvailability(kRaced, QStringLiteral("yes"))), QStringLiteral("P0001"));
  EXPECT_EQ(failureCode(api.setAvailability(kAsked, QStringLiteral("injured"))), QStringLiteral("22023"));
}

TEST_F(ZrlServicesTest, AnswerReadersOfOddShapes) {
  // An answer that isn't an object reads as "unknown", but an object whose status has the wrong
  // type throws, so a malformed record isn't mistaken for a missing answer.
  EXPECT_EQ(ZrlAnswer::fromResponse(QJsonValue()).effective, QStringLiteral("unknown"));
  EXPECT_EQ(ZrlAnswer::fromResponse(QJsonArray{}).effective, QStringLiteral("unknown"));
  EXPECT_THROW(ZrlAnswer::fromResponse(QJsonObject{{"status", 3}}), RecordFormatError);
  asRider();
  // The canned result replaces the backend's own, which shows that the reader's error also reaches
  // the caller through the whole request path.
  backend.setRpcResult("fn_set_zrl_availability", QJsonObject{{"status", true}});
  EXPECT_THROW(drive(api.setAvailability(kAsked, QStringLiteral("yes"))), RecordFormatError);
  // The string "true" is not taken for the boolean; it reads as false and raises no error.
  backend.setRpcResult("fn_my_zrl_eligibility", QJsonObject{{"women_categories", "true"}});
  SupabaseZrlEligibilityApi eligibility;
  EXPECT_FALSE(drive(eligibility.myWomenCategories()));
}

TEST_F(ZrlServicesTest, SavingARoundSendsTheSevenParametersAndEditsKeepTheEventsOwnFields) {
  asManager();
  ZrlRoundDraft draft;
  draft.startsAt = QDateTime::fromString("2027-01-12T18:45:00Z", Qt::ISODate);
  // The padding is deliberate: the season must go out, and come back, without the outer spaces.
  draft.season = QStringLiteral(" ZRL Season 19 ");
  draft.round = 1;
  draft.squad = QStringLiteral("A");
  draft.answerBy = draft.startsAt.addDays(-2);
  draft.league = ZrlLeague::open;
  draft.category = QStringLiteral("B");
  const QString id = drive(api.saveRound(draft, std::nullopt));
  QJsonObject sent = lastSent("fn_save_zrl_round");
  // keys() returns the names sorted, so the expected list is alphabetical. All seven are present
  // even though the draft sets no title, end, place or description.
  EXPECT_EQ(sent.keys(), (QStringList{"p_description", "p_ends_at", "p_event", "p_location", "p_starts_at",
                                      "p_title", "p_zrl"}));
  EXPECT_EQ(sent.value("p_starts_at").toString(), QStringLiteral("2027-01-12T18:45:00.000Z"));
  EXPECT_EQ(sent.value("p_zrl").toObject().value("season").toString(), QStringLiteral("ZRL Season 19"));
  EXPECT_TRUE(sent.value("p_title").isNull());
  const ZrlRound created = *roundOf(id);
  EXPECT_EQ(created.season, QStringLiteral("ZRL Season 19"));
  EXPECT_EQ(created.squad, QStringLiteral("A"));

  // An edit sends the round's title, end, place and description back.
  ZrlRoundDraft edit = draft;
  edit.title = QStringLiteral("Season opener");
  edit.location = QStringLiteral("Watopia");
  edit.description = QStringLiteral("Bring the TT bike");
  // 3600 seconds after 18:45 gives the 19:45 expected below.
  edit.endsAt = draft.startsAt.addSecs(3600);
  // Passing the id turns the save into an edit of that round; std::nullopt above created a new
  // one.
  drive(api.saveRound(edit, id));
  sent = lastSent("fn_save_zrl_round");
  EXPECT_EQ(sent.value("p_event").toString(), id);
  EXPECT_EQ(sent.value("p_title").toString(), QStringLiteral("Season opener"));
  EXPECT_EQ(sent.value("p_ends_at").toString(), QStringLiteral("2027-01-12T19:45:00.000Z"));
  const ZrlRound edited = *roundOf(id);
  EXPECT_EQ(edited.title, QStringLiteral("Season opener"));
  EXPECT_EQ(edited.description, QStringLiteral("Bring the TT bike"));

  // The answer to a save has to be the bare id. An object wrapping it is rejected as a format
  // error.
  backend.setRpcResult("fn_save_zrl_round", QJsonObject{{"id", id}});
  EXPECT_THROW(drive(api.saveRound(draft, std::nullopt)), RecordFormatError);
}

// This and the next three wrappers drop the call's result, so that every row of the refusal table
// has the same task type. The draft is taken by value because a coroutine keeps its own copy of
// such a parameter across suspension, where a reference could dangle.
QCoro::Task<void> saveNewRound(SupabaseZrlApi* api, ZrlRoundDraft draft) {
  co_await api->saveRound(std::move(draft), std::nullopt);
}

QCoro::Task<void> saveResultOf(SupabaseZrlSeasonApi* season, qint64 position) {
  co_await season->saveResult(kRaced, position, std::nullopt, std::nullopt);
}

// The single race is left empty because the row using this expects a refusal over the rider's
// role, not over the contents.
QCoro::Task<void> bulkCreateOne(SupabaseZrlSeasonApi* season) {
  QJsonObject shared{{"season", "S"}};
  QJsonArray races{QJsonObject{}};
  co_await season->bulkCreate(kTeam, std::move(shared), std::move(races));
}

QCoro::Task<void> readBoard(SupabaseZrlApi* api) {
  co_await api->board();
}

TEST_F(ZrlServicesTest, RefusalsOfTheRoundWrites) {
  ZrlRoundDraft draft;
  draft.startsAt = clock.nowDateTime().addDays(3);
  draft.season = QStringLiteral("ZRL Season 18");
  // Differs from the accepted shape in one point only: the answer deadline equals the start.
  ZrlRoundDraft dueAtStart = draft;
  dueAtStart.answerBy = draft.startsAt;
  // The lambdas capture by copy, so they take these pointers; naming the members inside them would
  // capture this implicitly, which C++20 deprecates for [=].
  SupabaseZrlApi* a = &api;
  SupabaseZrlSeasonApi* s = &season;
  struct Case {
    const char* name;
    const char* account;  // none: signed out
    // A callable and not a task, because a QCoro task starts running when it is created. Stored
    // tasks would send their requests while the table is built, before the row's account is signed
    // in.
    std::function<QCoro::Task<void>()> call;
    const char* code;
  };
  // The codes follow the reason: 42501 for a missing role or session, 22023 for a value out of
  // bounds, P0001 for a round whose state forbids the step. The reason "  ok  " has six characters
  // as typed but counts as two once trimmed.
  const Case cases[] = {
      {"a rider adds a round", "rider@demo.qorvane.test", [=] { return saveNewRound(a, draft); }, "42501"},
      {"answers due at the start", "manager@demo.qorvane.test", [=] { return saveNewRound(a, dueAtStart); }, "22023"},
      {"a rider publishes", "rider@demo.qorvane.test", [=] { return a->publishLineup(kDraftRound); }, "42501"},
      {"publishing a raced round", "manager@demo.qorvane.test", [=] { return a->publishLineup(kRaced); }, "P0001"},
      {"publishing without a line-up", "manager@demo.qorvane.test", [=] { return a->publishLineup(kAsked); }, "P0001"},
      {"a rider marks WTRL", "rider@demo.qorvane.test", [=] { return s->markRegistered(kAsked, true); }, "42501"},
      {"a staff reason of two characters", "manager@demo.qorvane.test",
       [=] { return s->staffSet(kAsked, kTomas, "yes", "  ok  "); }, "22023"},
      {"a staff answer of injured", "manager@demo.qorvane.test",
       [=] { return s->staffSet(kAsked, kTomas, "injured", "hurt his knee"); }, "22023"},
      {"a result of 61st", "manager@demo.qorvane.test", [=] { return saveResultOf(s, 61); }, "22023"},
      {"a rider bulk-creates", "rider@demo.qorvane.test", [=] { return bulkCreateOne(s); }, "42501"},
      {"signed out", nullptr, [=] { return readBoard(a); }, "42501"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Ends the previous row's session first. Without this the row with no account would run as the
    // rider of the row before it.
    run(SupabaseService::client().auth().signOut());
    if (c.account) signInAs(c.account);
    EXPECT_EQ(failureCode(c.call()), QString::fromLatin1(c.code));
  }
}

TEST_F(ZrlServicesTest, LineupSavePublishAndTheWtrlTick) {
  asManager();
  const std::optional<QJsonObject> context = drive(api.lineupContext(kAsked));
  EXPECT_EQ(lastSent("fn_lineup_board_context"), (QJsonObject{{"p_kind", "zrl"}, {"p_target", kAsked}}));
  ASSERT_TRUE(context);
  EXPECT_EQ(context->value("riders").toArray().size(), 7);
  // An empty line-up goes out as an empty array, not as null.
  drive(api.setLineupV2(kAsked, QJsonArray{}));
  EXPECT_EQ(lastSent("fn_set_zrl_lineup_v2").value("p_riders"), QJsonValue(QJsonArray{}));
  // The starter names a slot and the reserve doesn't; the reserve comes back with rank 1. Saving
  // has to come before publishing, since kAsked without a line-up is refused.
  drive(api.setLineupV2(kAsked, QJsonArray{QJsonObject{{"rider_id", kTomas}, {"reserve", false}, {"slot", 1}},
                                           QJsonObject{{"rider_id", kDario}, {"reserve", true}}}));
  drive(api.publishLineup(kAsked));
  drive(season.markRegistered(kAsked, true));
  EXPECT_EQ(lastSent("fn_mark_zrl_registered"), (QJsonObject{{"p_event", kAsked}, {"p_done", true}}));
  const ZrlRound round = *roundOf(kAsked);
  EXPECT_TRUE(round.published);
  EXPECT_EQ(round.lineup->starters.first().name, QStringLiteral("Tomas Reyes"));
  EXPECT_EQ(round.lineup->reserves.first().rank, 1);
  EXPECT_TRUE(round.wtrlRegistered);
  EXPECT_EQ(round.wtrlRegisteredByName, QStringLiteral("Mara Lind"));
  // The same call with false takes the tick back.
  drive(season.markRegistered(kAsked, false));
  EXPECT_FALSE(roundOf(kAsked)->wtrlRegistered);
}

TEST_F(ZrlServicesTest, SeasonBoardAnswersInBulkAndStaffSetAnswers) {
  asRider();
  ZrlSeasonBoard board = drive(season.seasonBoard());
  EXPECT_EQ(lastSent("fn_zrl_season_board"), (QJsonObject{{"p_team", QJsonValue()}, {"p_label", QJsonValue()}}));
  // The season board counts rounds already run, so it has six races where the round board lists
  // four. The indexes used below follow its order: 3 is kRegistered, 4 is kAsked and 5 is
  // kStaffSet.
  EXPECT_EQ(board.races.size(), 6);
  EXPECT_EQ(board.seasons, QStringList{"ZRL Season 18"});
  EXPECT_TRUE(board.riders.isEmpty()) << "the rider list is the staff's";
  const ZrlSeasonRace raced = board.races[1];
  EXPECT_EQ(raced.result->line(), QStringLiteral("2nd · 51 pts"));
  EXPECT_TRUE(raced.started);
  EXPECT_EQ(board.races[5].member(kDario)->answer.setByLine(), QStringLiteral("set by Mara Lind · told me on Discord"));

  // One request carries all three answers in the order given. The entry without a status is sent
  // with a null, which clears that answer instead of leaving it alone.
  drive(season.setMany({{kAsked, QStringLiteral("yes")}, {kStaffSet, QStringLiteral("maybe")}, {kRegistered, std::nullopt}}));
  EXPECT_EQ(lastSent("fn_set_zrl_availability_many").value("p_answers"),
            QJsonValue(QJsonArray{QJsonObject{{"event_id", kAsked}, {"status", "yes"}},
                                  QJsonObject{{"event_id", kStaffSet}, {"status", "maybe"}},
                                  QJsonObject{{"event_id", kRegistered}, {"status", QJsonValue()}}}));
  board = drive(season.seasonBoard(kTeam, QStringLiteral("ZRL Season 18")));
  EXPECT_EQ(board.races[4].my->status, StageAvailability::yes);
  EXPECT_EQ(board.races[5].my->effective, StageAvailability::maybe);
  EXPECT_FALSE(board.races[3].my->status);

  // Answering for another rider is a staff action, so the session switches from rider to manager
  // here.
  run(SupabaseService::client().auth().signOut());
  asManager();
  // Only the outer spaces go; the inner ones and the emoji must survive the trip unchanged.
  drive(season.staffSet(kStaffSet, kTomas, QStringLiteral("no"), QStringLiteral("  away that week 🏖️  ")));
  EXPECT_EQ(lastSent("fn_staff_set_zrl_availability"),
            (QJsonObject{{"p_event", kStaffSet}, {"p_rider", kTomas}, {"p_status", "no"},
                         {"p_reason", QStringLiteral("away that week 🏖️")}}));
  board = drive(season.seasonBoard(kTeam));
  EXPECT_EQ(board.races[5].member(kTomas)->answer.setByLine(), QStringLiteral("set by Mara Lind · away that week 🏖️"));
}

TEST_F(ZrlServicesTest, BulkCreateCountsAndResultsRoundTrip) {
  asManager();
  const QJsonObject shared{{"season", "ZRL Season 19"}, {"squad", "A"}, {"starters_wanted", 5}, {"reserves_max", 2}};
  // Both deadlines count back from the start: a race 40 days ahead wants answers by day 38 and has
  // its WTRL deadline on day 39.
  const auto race = [&](int round, int days) {
    const QDateTime start = clock.nowDateTime().addDays(days);
    return QJsonObject{{"round", round},
                       {"race_number", QJsonValue()},
                       {"starts_at", start.toUTC().toString(Qt::ISODateWithMs)},
                       {"answer_by", start.addDays(-2).toUTC().toString(Qt::ISODateWithMs)},
                       {"wtrl_deadline", start.addDays(-1).toUTC().toString(Qt::ISODateWithMs)}};
  };
  EXPECT_EQ(drive(season.bulkCreate(kTeam, shared, QJsonArray{race(1, 40), race(2, 47)})), 2);
  EXPECT_EQ(drive(season.seasonBoard(kTeam, QStringLiteral("ZRL Season 19"))).races.size(), 2);
  // The count in the answer wins over the number of races sent: one race goes out and 12 comes
  // back.
  backend.setRpcResult("fn_save_zrl_rounds_bulk", QJsonObject{{"count", 12.0}});
  EXPECT_EQ(drive(season.bulkCreate(kTeam, shared, QJsonArray{race(3, 54)})), 12);
  // With a null answer the count falls back to the races sent, here three.
  backend.setRpcResult("fn_save_zrl_rounds_bulk", QJsonValue());
  EXPECT_EQ(drive(season.bulkCreate(kTeam, shared, QJsonArray{race(3, 54), race(4, 61), race(5, 68)})), 3);

  const std::optional<ZrlResult> saved =
      drive(season.saveResult(kRaced, 3, 42.5, QStringLiteral("https://www.wtrl.racing/zrl/results/18")));
  // Fractional points keep their decimal in the line, while whole ones print without it, as in "51
  // pts".
  EXPECT_EQ(saved->line(), QStringLiteral("3rd · 42.5 pts"));
  EXPECT_EQ(saved->enteredByName, QStringLiteral("Mara Lind"));
  EXPECT_EQ(drive(season.result(kRaced))->wtrlResultUrl, QStringLiteral("https://www.wtrl.racing/zrl/results/18"));
  // Saving again with no points or link sends both as nulls rather than leaving the keys out.
  drive(season.saveResult(kRaced, 4, std::nullopt, std::nullopt));
  EXPECT_EQ(lastSent("fn_save_zrl_result"),
            (QJsonObject{{"p_event", kRaced}, {"p_position", 4}, {"p_points", QJsonValue()}, {"p_url", QJsonValue()}}));
  // A round with no result gives an empty value, not an error.
  EXPECT_FALSE(drive(season.result(kAsked)));
}

TEST_F(ZrlServicesTest, DuplicatingSendsTheNewStartInUtc) {
  asManager();
  // The start is given at two hours ahead of UTC, so 19:00 must go out as 17:00.
  const QDateTime start(QDate(2027, 3, 2), QTime(19, 0), QTimeZone(2 * 3600));
  const QString copy = drive(season.duplicateRound(kRegistered, start));
  EXPECT_EQ(lastSent("fn_duplicate_zrl_round").value("p_new_start").toString(), QStringLiteral("2027-03-02T17:00:00.000Z"));
  // The source round is registered on WTRL, yet the copy starts neither registered nor published.
  // Course details such as the route do carry over.
  const ZrlRound r = *roundOf(copy);
  EXPECT_FALSE(r.wtrlRegistered);
  EXPECT_FALSE(r.published);
  EXPECT_EQ(r.route, QStringLiteral("Castle to Castle"));
}

TEST_F(ZrlServicesTest, EligibilityRoundTrip) {
  asRider();
  SupabaseZrlEligibilityApi eligibility;
  EXPECT_FALSE(drive(eligibility.myWomenCategories()));
  EXPECT_TRUE(drive(eligibility.setMyWomenCategories(true)));
  EXPECT_EQ(lastSent("fn_set_my_zrl_eligibility"), (QJsonObject{{"p_women_categories", true}}));
  // Reading again proves the backend kept the choice, beyond the setter's own reply.
  EXPECT_TRUE(drive(eligibility.myWomenCategories()));
}

}  // namespace
}  // namespace qor::test
