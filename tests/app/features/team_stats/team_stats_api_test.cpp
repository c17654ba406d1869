// The team stats service over the real HTTP stack against the fake backend:
// the exact parameter objects each call sends, how answers read, and that
// refusals and wrong answer types reach the caller.
#include "app/core/utils/record_format_error.h"
#include "app/features/team_stats/team_stats_api.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

#include <QJsonArray>

#include <functional>
#include <limits>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// These tests run the team stats service against a fake backend that stores canned answers per
// procedure and records the requests it gets. One large table compares the JSON body of each call
// with the expected parameters; the smaller tests feed answers of many shapes and check what the
// caller receives. An answer must be set before the call that reads it is run. Calls return tasks
// of different types, so this helper waits for a task and drops its answer, which lets one table
// hold them all.
template <class T>
QCoro::Task<> discard(QCoro::Task<T> task) {
  co_await std::move(task);
}

// Tasks are run to their end on the fixture's clock: drive() is for calls that should succeed and
// hands back the answer, failure() for those where the error is of interest.
class TeamStatsApiTest : public FakeBackendServiceTest {
 protected:
  template <class T>
  T drive(QCoro::Task<T> task) {
    return run(std::move(task), &clock);
  }
  // The error code a call failed with; "" when it succeeded.
  template <class T>
  QString failure(QCoro::Task<T> task) {
    // Settling keeps the exception as a value, so a failed call can be examined here instead of
    // ending the test. A RecordFormatError gets a fixed text, another Error gives its own code,
    // and anything else reads as "?".
    Settled<T> settled = run(qor::settle(std::move(task)), &clock);
    if (!settled.failure) return {};
    if (withException<RecordFormatError>(settled.failure, [](const RecordFormatError&) { return true; }, false))
      return QStringLiteral("type error");
    return withException<Error>(settled.failure, [](const Error& e) { return e.code(); }, QStringLiteral("?"));
  }
  // With no request recorded this is an empty object, which looks just like a call without
  // parameters. Callers should therefore check the number of requests first.
  QJsonObject lastSent(const QString& procedure) const {
    const auto sent = rpcRequests(procedure);
    return sent.isEmpty() ? QJsonObject() : sent.last().json().toObject();
  }
  SupabaseTeamStatsApi api;
};

// Serves both as a parameter sent as JSON null and as a null answer from the backend.
const QJsonValue kNull(QJsonValue::Null);

TEST_F(TeamStatsApiTest, EveryCallSendsExactlyItsParameters) {
  struct Case {
    const char* procedure;
    // The lambdas take the service by reference, so the table is built first and nothing is sent
    // until the loop invokes an entry.
    std::function<QCoro::Task<>(SupabaseTeamStatsApi&)> call;
    QJsonObject sent;
  };
  // Both are handed over as finished JSON and must arrive unchanged. The lambdas capture them by
  // value.
  const QJsonObject fields{{"gender", 2}, {"league_code", 3}, {"category", "B"}};
  const QJsonArray rows{QJsonObject{{"gender", 0}, {"category", "A"}, {"division_no", 1}}};
  // The table also fixes how arguments are prepared. An absent optional is sent as null, and an
  // absent, blank or space-only link is null too, while other links are trimmed. Roles, windows
  // and move kinds go out as texts, such as "time_trial" or "5". The recruiting limit of 5 is
  // added by the service. The rounds of a loan are sorted and freed of duplicates, so {4, 2, 3, 2}
  // is sent as [2, 3, 4].
  const Case cases[] = {
      {"fn_team_squads", [](auto& a) { return discard(a.squads("t1")); }, {{"p_team", "t1"}}},
      {"fn_club_overview", [](auto& a) { return discard(a.club("t1")); }, {{"p_team", "t1"}}},
      {"fn_compare_squads", [](auto& a) { return discard(a.compare("t1", "sa", "sb")); },
       {{"p_team", "t1"}, {"p_a", "sa"}, {"p_b", "sb"}}},
      {"fn_squad_standings_history", [](auto& a) { return discard(a.standings("t1", "s1")); },
       {{"p_team", "t1"}, {"p_squad", "s1"}}},
      {"fn_team_stats_overview", [](auto& a) { return discard(a.overview("t1", std::nullopt)); },
       {{"p_team", "t1"}, {"p_squad", kNull}}},
      {"fn_team_stats_overview", [](auto& a) { return discard(a.overview("t1", QStringLiteral("s1"))); },
       {{"p_team", "t1"}, {"p_squad", "s1"}}},
      {"fn_squad_power_profile", [](auto& a) { return discard(a.power("t1", std::nullopt)); },
       {{"p_team", "t1"}, {"p_squad", kNull}}},
      {"fn_squad_recruit_ideas",
       [](auto& a) { return discard(a.recruitIdeas("t1", std::nullopt, {SquadRole::sprinter, SquadRole::timeTrial})); },
       {{"p_team", "t1"}, {"p_squad", kNull}, {"p_roles", QJsonArray{"sprinter", "time_trial"}}, {"p_limit", 5}}},
      {"fn_squad_recruit_ideas", [](auto& a) { return discard(a.recruitIdeas("t1", QStringLiteral("s2"), {})); },
       {{"p_team", "t1"}, {"p_squad", "s2"}, {"p_roles", QJsonArray{}}, {"p_limit", 5}}},
      {"fn_zrl_competition_config", [](auto& a) { return discard(a.competitionConfig("Season 5")); },
       {{"p_season", "Season 5"}}},
      {"fn_zrl_signup_ticks", [](auto& a) { return discard(a.signupTicks("e1")); }, {{"p_event", "e1"}}},
      {"fn_squad_attendance", [](auto& a) { return discard(a.attendance("t1", std::nullopt, AttendanceWindow::last5)); },
       {{"p_team", "t1"}, {"p_squad", kNull}, {"p_window", "5"}}},
      {"fn_squad_attendance",
       [](auto& a) { return discard(a.attendance("t1", QStringLiteral("s1"), AttendanceWindow::last10)); },
       {{"p_team", "t1"}, {"p_squad", "s1"}, {"p_window", "10"}}},
      {"fn_squad_attendance", [](auto& a) { return discard(a.attendance("t1", std::nullopt, AttendanceWindow::season)); },
       {{"p_team", "t1"}, {"p_squad", kNull}, {"p_window", "season"}}},
      {"fn_my_attendance", [](auto& a) { return discard(a.myAttendance()); }, {}},
      {"fn_my_squad_moves", [](auto& a) { return discard(a.mySquadMoves()); }, {}},
      {"fn_team_squad_moves", [](auto& a) { return discard(a.teamSquadMoves("t1")); }, {{"p_team", "t1"}}},
      {"fn_my_race_prefs", [](auto& a) { return discard(a.myRacePrefs()); }, {}},
      {"fn_set_my_race_prefs", [](auto& a) { return discard(a.setMyRacePrefs(QStringLiteral("Europe/Oslo"), 17, 21)); },
       {{"p_time_zone", "Europe/Oslo"}, {"p_from_utc", 17}, {"p_to_utc", 21}}},
      {"fn_set_my_race_prefs", [](auto& a) { return discard(a.setMyRacePrefs(std::nullopt, std::nullopt, std::nullopt)); },
       {{"p_time_zone", kNull}, {"p_from_utc", kNull}, {"p_to_utc", kNull}}},
      {"fn_set_zrl_signup_ticks",
       [](auto& a) { return discard(a.setSignupTicks("e1", {{QStringLiteral("r1"), true}, {QStringLiteral("r2"), false}})); },
       {{"p_event", "e1"}, {"p_ticks", QJsonObject{{"r1", true}, {"r2", false}}}}},
      {"fn_link_wtrl_team",
       [fields](auto& a) { return discard(a.linkWtrl("s1", QStringLiteral("  https://www.wtrl.racing/t/1 "), fields, true)); },
       {{"p_squad", "s1"}, {"p_url", "https://www.wtrl.racing/t/1"}, {"p_fields", fields}, {"p_i_am_captain", true}}},
      {"fn_link_wtrl_team", [](auto& a) { return discard(a.linkWtrl("s1", std::nullopt, {}, false)); },
       {{"p_squad", "s1"}, {"p_url", kNull}, {"p_fields", QJsonObject{}}, {"p_i_am_captain", false}}},
      {"fn_link_wtrl_team", [](auto& a) { return discard(a.linkWtrl("s1", QStringLiteral("   "), {}, false)); },
       {{"p_squad", "s1"}, {"p_url", kNull}, {"p_fields", QJsonObject{}}, {"p_i_am_captain", false}}},
      {"fn_set_zrl_division_place", [](auto& a) { return discard(a.setDivisionPlace("e1", 3, 8, 41.5)); },
       {{"p_event", "e1"}, {"p_place", 3}, {"p_of", 8}, {"p_points", 41.5}}},
      {"fn_set_zrl_division_place", [](auto& a) { return discard(a.setDivisionPlace("e1", 1, std::nullopt, std::nullopt)); },
       {{"p_event", "e1"}, {"p_place", 1}, {"p_of", kNull}, {"p_points", kNull}}},
      {"fn_save_zrl_move_rule", [](auto& a) { return discard(a.saveMoveRule("S5", MoveRuleEarliest::nextRace)); },
       {{"p_season", "S5"}, {"p_earliest", "next_race"}, {"p_note", kNull}}},
      {"fn_save_zrl_move_rule", [](auto& a) { return discard(a.saveMoveRule("S5", MoveRuleEarliest::nextRound)); },
       {{"p_season", "S5"}, {"p_earliest", "next_round"}, {"p_note", kNull}}},
      {"fn_save_zrl_division_rules", [rows](auto& a) { return discard(a.saveDivisionRules("S5", rows)); },
       {{"p_season", "S5"}, {"p_rows", rows}}},
      {"fn_save_zrl_league_times", [rows](auto& a) { return discard(a.saveLeagueTimes("S5", 0, rows)); },
       {{"p_season", "S5"}, {"p_round", 0}, {"p_rows", rows}}},
      {"fn_propose_squad_move",
       [](auto& a) { return discard(a.proposeMove("t1", "r1", "s2", MoveKind::loan, std::nullopt, {4, 2, 3, 2}, std::nullopt)); },
       {{"p_team", "t1"}, {"p_rider", "r1"}, {"p_to_squad", "s2"}, {"p_kind", "loan"},
        {"p_rounds", QJsonArray{2, 3, 4}}, {"p_swap_rider", kNull}, {"p_note", kNull}}},
      {"fn_propose_squad_move",
       [](auto& a) {
         // Rounds belong to loans only, so the 5 given here is sent as null. A swap keeps its
         // second rider, and the note loses its outer spaces.
         return discard(a.proposeMove("t1", "r1", "s2", MoveKind::swap, QStringLiteral(" for the TTT "), {5},
                                      QStringLiteral("r7")));
       },
       {{"p_team", "t1"}, {"p_rider", "r1"}, {"p_to_squad", "s2"}, {"p_kind", "swap"},
        {"p_rounds", kNull}, {"p_swap_rider", "r7"}, {"p_note", "for the TTT"}}},
      {"fn_propose_squad_move",
       [](auto& a) {
         // A plain move has no second rider, so r7 is sent as null although the caller passed it.
         // The blank note becomes null as well.
         return discard(a.proposeMove("t1", "r1", "s2", MoveKind::move, QStringLiteral("  "), {}, QStringLiteral("r7")));
       },
       {{"p_team", "t1"}, {"p_rider", "r1"}, {"p_to_squad", "s2"}, {"p_kind", "move"},
        {"p_rounds", kNull}, {"p_swap_rider", kNull}, {"p_note", kNull}}},
      {"fn_respond_squad_move", [](auto& a) { return discard(a.respondMove("m1", false)); },
       {{"p_proposal", "m1"}, {"p_accept", false}}},
      {"fn_withdraw_squad_move", [](auto& a) { return discard(a.withdrawMove("m1")); }, {{"p_proposal", "m1"}}},
      {"fn_end_squad_loan", [](auto& a) { return discard(a.endLoan("t1", "r1")); }, {{"p_team", "t1"}, {"p_rider", "r1"}}},
      {"fn_save_team_squad", [fields](auto& a) { return discard(a.saveSquad("t1", std::nullopt, fields)); },
       {{"p_team", "t1"}, {"p_squad", kNull}, {"p_fields", fields}}},
      {"fn_save_team_squad", [](auto& a) { return discard(a.saveSquad("t1", QStringLiteral("s1"), {})); },
       {{"p_team", "t1"}, {"p_squad", "s1"}, {"p_fields", QJsonObject{}}}},
      {"fn_archive_team_squad", [](auto& a) { return discard(a.archiveSquad("s1")); }, {{"p_squad", "s1"}}},
  };
  // Each procedure answers null, so the table also shows that none of these calls fails on a null
  // answer. Procedures listed more than once just get the same answer set again.
  for (const Case& c : cases) backend.setRpcResult(QString::fromLatin1(c.procedure), kNull);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.procedure);
    // Some procedures appear several times in the table, fn_propose_squad_move three times for
    // instance, so the count is compared with the one just before the call. Exactly one new
    // request also means that lastSent() reads this call and not an earlier one.
    const qsizetype before = rpcRequests(QString::fromLatin1(c.procedure)).size();
    EXPECT_EQ(failure(c.call(api)), QString());
    ASSERT_EQ(rpcRequests(QString::fromLatin1(c.procedure)).size(), before + 1);
    const QJsonObject sent = lastSent(QString::fromLatin1(c.procedure));
    EXPECT_EQ(sent, c.sent) << QJsonDocument(sent).toJson(QJsonDocument::Compact).toStdString();
    // Null values are sent, not left out.
    EXPECT_EQ(sent.keys(), c.sent.keys());
    // Procedures without parameters get an empty parameter object.
    if (c.sent.isEmpty()) {
      // The raw body is compared because lastSent() would give an empty object for a body without
      // any JSON too.
      EXPECT_EQ(rpcRequests(QString::fromLatin1(c.procedure)).last().body.trimmed(), QByteArray("{}"));
    }
  }
}

TEST_F(TeamStatsApiTest, RespondMoveNamesTheStateOrApplied) {
  struct Case {
    const char* answer;
    const char* state;
  };
  // Only a text under "state" in an object is passed on, even an empty one. Null, a list, an
  // object without a state or with a null state, and a bare text all read as "applied". The
  // answers are JSON source, which is why the bare text carries its own quotes.
  const Case cases[] = {{"null", "applied"},           {"[1,2]", "applied"},
                        {R"({"ok":true})", "applied"}, {R"({"state":null})", "applied"},
                        {"\"declined\"", "applied"},  {R"({"state":"declined"})", "declined"},
                        {R"({"state":""})", ""}};
  for (const Case& c : cases) {
    backend.setRpcResult(QStringLiteral("fn_respond_squad_move"), json(c.answer));
    EXPECT_EQ(drive(api.respondMove(QStringLiteral("m1"), true)).toStdString(), c.state) << c.answer;
  }
  // A state that is present but not a text is an error and doesn't fall back to "applied".
  backend.setRpcResult(QStringLiteral("fn_respond_squad_move"), json(R"({"state":3})"));
  EXPECT_EQ(failure(api.respondMove(QStringLiteral("m1"), true)), QStringLiteral("type error"));
}

TEST_F(TeamStatsApiTest, SavedRuleCountsAreTruncatedNumbers) {
  struct Case {
    const char* answer;
    std::optional<int> count;  // none: the call fails with a type error
  };
  // Fractions are cut towards zero: 3.9 gives 3 and -1.5 gives -1, where rounding down would give
  // -2. A number too large for an int, such as 1e20, ends at the largest int. Null counts as 0,
  // but a text is refused even when it holds a number, and so are objects and lists.
  const Case cases[] = {{"null", 0},        {"3.9", 3},          {"2", 2},          {"-1.5", -1},
                        {"1e20", std::numeric_limits<int>::max()}, {"\"3\"", std::nullopt},
                        {R"({"count":3})", std::nullopt},          {"[3]", std::nullopt}};
  for (const Case& c : cases) {
    // Both procedures answer with a count and must read it by the same rules.
    for (const char* procedure : {"fn_save_zrl_division_rules", "fn_save_zrl_league_times"}) {
      SCOPED_TRACE(std::string(procedure) + " " + c.answer);
      backend.setRpcResult(QString::fromLatin1(procedure), json(c.answer));
      // Makes the call only when invoked, after the answer has been set. Both calls return the
      // same task type, so one conditional can choose between them.
      auto start = [&] {
        return QString::fromLatin1(procedure) == u"fn_save_zrl_division_rules"
                   ? api.saveDivisionRules(QStringLiteral("S5"), {})
                   : api.saveLeagueTimes(QStringLiteral("S5"), 2, {});
      };
      if (c.count)
        EXPECT_EQ(drive(start()), *c.count);
      else
        EXPECT_EQ(failure(start()), QStringLiteral("type error"));
    }
  }
}

TEST_F(TeamStatsApiTest, MySquadMovesReadsAListOrNothing) {
  backend.setRpcResult(QStringLiteral("fn_my_squad_moves"), kNull);
  EXPECT_TRUE(drive(api.mySquadMoves()).isEmpty());

  // Two of the four entries survive. The swap has no id and the 7 is no object, so both are
  // skipped without failing the call; the numeric id 3 is kept as the text "3".
  backend.setRpcResult(QStringLiteral("fn_my_squad_moves"),
                       json(R"([{"id":"m2","kind":"loan"},{"kind":"swap"},7,{"id":3}])"));
  const QList<SquadMove> moves = drive(api.mySquadMoves());
  ASSERT_EQ(moves.size(), 2);
  EXPECT_EQ(moves[0].id, QStringLiteral("m2"));
  EXPECT_EQ(moves[0].kind, MoveKind::loan);
  EXPECT_EQ(moves[1].id, QStringLiteral("3"));

  // Bad entries inside a list are skipped, but an answer that is no list at all fails the call.
  // Only null stands for an empty list.
  for (const char* wrong : {R"({"moves":[]})", "\"m1\"", "3"}) {
    backend.setRpcResult(QStringLiteral("fn_my_squad_moves"), json(wrong));
    EXPECT_EQ(failure(api.mySquadMoves()), QStringLiteral("type error")) << wrong;
  }
}

TEST_F(TeamStatsApiTest, AnswersThatHoldNoSquadReadAsNothing) {
  struct Case {
    const char* answer;
    bool compareReads;
    bool linkReads;
  };
  // A comparison needs an id in both "a" and "b"; a link needs an id at the top level. The first
  // answer satisfies both. In the third, "b" and the top level have only a name, which isn't
  // enough. Null and an empty list give no value rather than an error.
  const Case cases[] = {
      {R"({"a":{"id":"s1"},"b":{"id":"s2"},"id":"s1"})", true, true},
      {R"({"a":{"id":"s1"}})", false, false},
      {R"({"a":{"id":"s1"},"b":{"name":"B"},"name":"Link"})", false, false},
      {"null", false, false},
      {"[]", false, false},
  };
  for (const Case& c : cases) {
    // Both procedures get the same answer, so one row tests both readers.
    backend.setRpcResult(QStringLiteral("fn_compare_squads"), json(c.answer));
    backend.setRpcResult(QStringLiteral("fn_link_wtrl_team"), json(c.answer));
    EXPECT_EQ(drive(api.compare(QStringLiteral("t"), QStringLiteral("s1"), QStringLiteral("s2"))).has_value(),
              c.compareReads)
        << c.answer;
    EXPECT_EQ(drive(api.linkWtrl(QStringLiteral("s1"), std::nullopt, {}, false)).has_value(), c.linkReads) << c.answer;
  }
}

TEST_F(TeamStatsApiTest, ReadsCarryTheCallersTeamAndTheAnswer) {
  // The answer doesn't name the team, so the t42 checked below can only come from the caller's
  // argument. The numeric squad id 7 is read as text.
  backend.setRpcResult(QStringLiteral("fn_team_squads"),
                       json(R"({"squads":[{"id":"s1","name":"Alpha"}],"my_squad_id":7,"can_manage":true})"));
  const TeamSquads squads = drive(api.squads(QStringLiteral("t42")));
  EXPECT_EQ(squads.teamId, QStringLiteral("t42"));
  EXPECT_EQ(squads.mySquadId, QStringLiteral("7"));
  ASSERT_EQ(squads.squads.size(), 1);

  // Even a null answer gives an overview that knows its team.
  backend.setRpcResult(QStringLiteral("fn_club_overview"), kNull);
  EXPECT_EQ(drive(api.club(QStringLiteral("t42"))).teamId, QStringLiteral("t42"));
  backend.setRpcResult(QStringLiteral("fn_team_stats_overview"), json(R"({"roster_count":9})"));
  const TeamStatsOverview overview = drive(api.overview(QStringLiteral("t42"), std::nullopt));
  EXPECT_EQ(overview.teamId, QStringLiteral("t42"));
  EXPECT_EQ(overview.rosterCount, 9);

  // The hours are read from the backend's answer, so the caller gets what was stored.
  backend.setRpcResult(QStringLiteral("fn_set_my_race_prefs"), json(R"({"time_zone":"UTC","from_utc":18,"to_utc":22})"));
  const RacePrefs stored = drive(api.setMyRacePrefs(QStringLiteral("UTC"), 18, 22));
  EXPECT_EQ(stored.fromUtc, 18);
  EXPECT_EQ(stored.toUtc, 22);

  struct SaveCase {
    const char* answer;
    const char* id;
  };
  // The saved squad's id is returned as text whatever simple value the backend sends: the number
  // 12 becomes "12", and null becomes the word "null".
  for (const SaveCase& c : {SaveCase{"\"s9\"", "s9"}, SaveCase{"12", "12"}, SaveCase{"null", "null"}}) {
    backend.setRpcResult(QStringLiteral("fn_save_team_squad"), json(c.answer));
    EXPECT_EQ(drive(api.saveSquad(QStringLiteral("t42"), std::nullopt, {})).toStdString(), c.id) << c.answer;
  }

  // A wrong text type anywhere in a record fails the call.
  backend.setRpcResult(QStringLiteral("fn_squad_standings_history"), json(R"({"league_time":1830})"));
  // The time is a number where a text is expected. Ids are more lenient, as the squad id 7 above
  // shows.
  EXPECT_EQ(failure(api.standings(QStringLiteral("t42"), QStringLiteral("s1"))), QStringLiteral("type error"));
}

TEST_F(TeamStatsApiTest, RefusalsReachTheCallerUnchanged) {
  // The caller sees the backend's own code, P0001 or 42501, and not the HTTP status 400 or 403.
  // One refusal is for a write and one for a read, so both paths are covered.
  backend.rpcError(QStringLiteral("fn_archive_team_squad"), 400, QStringLiteral("P0001"), QStringLiteral("not allowed"));
  backend.rpcError(QStringLiteral("fn_team_squads"), 403, QStringLiteral("42501"), QStringLiteral("permission denied"));
  EXPECT_EQ(failure(api.archiveSquad(QStringLiteral("s1"))), QStringLiteral("P0001"));
  EXPECT_EQ(failure(api.squads(QStringLiteral("t1"))), QStringLiteral("42501"));
}

TEST_F(TeamStatsApiTest, TheSharedInstanceCanBeReplaced) {
  SupabaseTeamStatsApi other;
  TeamStatsApi::setInstanceForTesting(&other);
  EXPECT_EQ(&TeamStatsApi::instance(), &other);
  // The replacement is a local object, so it has to be taken out before the test ends; otherwise
  // the shared pointer would outlive it. Null brings back the default service, which is the same
  // object on each call.
  TeamStatsApi::setInstanceForTesting(nullptr);
  EXPECT_NE(&TeamStatsApi::instance(), &other);
  EXPECT_EQ(&TeamStatsApi::instance(), &TeamStatsApi::instance());
}

}  // namespace
}  // namespace qor::test
