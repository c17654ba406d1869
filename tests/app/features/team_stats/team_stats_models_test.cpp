// The team stats records: how each answer reads, what degrades to a default,
// what is skipped, and which wrong JSON types fail the whole read.
#include "app/core/utils/record_format_error.h"
#include "app/features/team_stats/team_stats_api.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <functional>
#include <limits>

#include <gtest/gtest.h>

namespace qor {
namespace {

// Any JSON text, scalars included, as a decoded value.
QJsonValue J(const char* text) {
  // QJsonDocument holds only an array or an object at its top level, so the text is wrapped in
  // brackets and the first element handed back. That lets a bare null or "x" be read too.
  // Malformed text fails the expectation but doesn't stop the test: the array is then empty and
  // the value returned is undefined.
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray("[") + text + "]");
  EXPECT_TRUE(doc.isArray()) << text;
  return doc.array().at(0);
}

// Gives UTF-8 text that compares directly with the plain literals in the tables, middle dots
// included, and that gtest can print when a row fails.
std::string str(const QString& s) { return s.toStdString(); }

TEST(TeamStatsSquads, ANullAnswerIsAnEmptyTeamWithTheCallersId) {
  // Four ways to carry no team: null, the wrong container, a scalar and an object without keys.
  // None of them throws, and the id is the caller's because the answer has none to give.
  for (const char* answer : {"null", "[]", "\"x\"", "{}"}) {
    const TeamSquads t = TeamSquads::fromJson(QStringLiteral("team-1"), J(answer));
    EXPECT_EQ(t.teamId, QStringLiteral("team-1")) << answer;
    EXPECT_TRUE(t.squads.isEmpty() && t.leagues.isEmpty() && t.notOnSquad.isEmpty()) << answer;
    EXPECT_FALSE(t.canManage || t.canLink) << answer;
    EXPECT_FALSE(t.mySquadId.has_value()) << answer;
    EXPECT_FALSE(t.teamName.has_value()) << answer;
  }
}

TEST(TeamStatsSquads, SquadFieldsReadWithTheirDefaults) {
  struct Case {
    const char* json;
    // Each row brings its own checks, so a row looks only at the fields its JSON is about. The
    // loop at the end does the shared reading and then runs them.
    std::function<void(const Squad&)> check;
  };
  const Case cases[] = {
      {R"({"id":"s1"})",
       [](const Squad& s) {
         EXPECT_EQ(s.name, QStringLiteral("Squad"));
         EXPECT_EQ(s.shortName, QString());
         // A squad without a gender gets 2, which isOpen() counts as open. The rows below add that
         // 1 is open as well, 0 is not, and text that is no number falls back to 2.
         EXPECT_EQ(s.gender, 2);
         EXPECT_TRUE(s.isOpen());
         EXPECT_EQ(s.linkStatus, WtrlLinkStatus::none);
         EXPECT_EQ(s.size, 0);
         EXPECT_FALSE(s.leagueCode || s.divisionNo || s.category || s.shade);
       }},
      {R"({"id":7,"gender":0,"size":"6","league_code":3.9,"is_dev":"true"})",
       [](const Squad& s) {
         // Ids may arrive as numbers and are kept as text, so 7 becomes "7". The integer fields go
         // the other way: the text "6" reads as 6, and 3.9 is cut to 3, not rounded to 4.
         EXPECT_EQ(s.id, QStringLiteral("7"));
         EXPECT_FALSE(s.isOpen());
         EXPECT_EQ(s.size, 6);
         EXPECT_EQ(s.leagueCode, 3);
         EXPECT_FALSE(s.isDev);  // only JSON true sets a flag
       }},
      {R"({"id":"s","gender":1})", [](const Squad& s) { EXPECT_TRUE(s.isOpen()); }},
      {R"({"id":"s","gender":"open"})", [](const Squad& s) { EXPECT_EQ(s.gender, 2); }},
      {R"({"id":"s","link_status":"typed"})", [](const Squad& s) { EXPECT_EQ(s.linkStatus, WtrlLinkStatus::typed); }},
      {R"({"id":"s","link_status":"captain_confirmed"})",
       [](const Squad& s) { EXPECT_EQ(s.linkStatus, WtrlLinkStatus::captainConfirmed); }},
      {R"({"id":"s","link_status":"verified"})",
       [](const Squad& s) { EXPECT_EQ(s.linkStatus, WtrlLinkStatus::verified); }},
      {R"({"id":"s","link_status":"Verified"})", [](const Squad& s) { EXPECT_EQ(s.linkStatus, WtrlLinkStatus::none); }},
      {R"({"id":"s","members":[{"rider_id":12},"x",{"name":"Ann","kind":"loan"}]})",
       [](const Squad& s) {
         // Only the entry that isn't an object is dropped. A member without rider_id stays, with
         // an empty id, which is looser than the rule for squads. The size is asserted first
         // because the next lines index the list.
         ASSERT_EQ(s.members.size(), 2);
         EXPECT_EQ(s.members[0], (SquadMember{QStringLiteral("12"), QStringLiteral("Unknown rider"), QStringLiteral("primary")}));
         EXPECT_EQ(s.members[1], (SquadMember{QString(), QStringLiteral("Ann"), QStringLiteral("loan")}));
       }},
      // Beyond an int the count saturates; beyond any integer it is no count at all.
      {R"({"id":"s","size":3e9,"division_no":-3e9})",
       [](const Squad& s) {
         // 3e9 fits a 64-bit integer but not an int, whose top is 2147483647, so it stops at the
         // limit instead of wrapping to another number. 1e20 in the next row is beyond 64 bits as
         // well, and the default 0 is used.
         EXPECT_EQ(s.size, std::numeric_limits<int>::max());
         EXPECT_EQ(s.divisionNo, std::numeric_limits<int>::min());
       }},
      {R"({"id":"s","size":1e20})", [](const Squad& s) { EXPECT_EQ(s.size, 0); }},
  };
  for (const Case& c : cases) {
    // The checks inside the lambdas don't print their JSON, so the trace is what tells which row
    // failed.
    SCOPED_TRACE(c.json);
    const std::optional<Squad> squad = Squad::fromJson(J(c.json));
    // The optional is dereferenced on the next line, so a row that doesn't read has to end the
    // test here. Rows after it are then not run.
    ASSERT_TRUE(squad.has_value());
    c.check(*squad);
  }
  // An id is the one thing a squad can't do without. A null id counts as missing even when there
  // is a name, and a bare id text is not a squad.
  for (const char* none : {"null", "[]", "{}", R"({"id":null,"name":"A"})", "\"s1\""})
    EXPECT_FALSE(Squad::fromJson(J(none)).has_value()) << none;
}

TEST(TeamStatsSquads, DivisionLabelAndBadge) {
  struct Case {
    const char* json;
    const char* label;
    const char* badgeWithCode;
    const char* badgeWithout;
  };
  // The label is the shade, then the category with the division number: S, B and 2 give "S B2".
  // With is_dev and division 99, "Dev" stands where the number would, giving "A Dev". Parts that
  // are missing leave no gap, and an empty label leaves no trailing separator on the badge.
  const Case cases[] = {
      {R"({"id":"s","shade":"S","category":"B","division_no":2,"league_code":3})", "S B2", "ZRL · Open · 3 S B2",
       "ZRL · Open · S B2"},
      {R"({"id":"s","category":"A","is_dev":true,"division_no":99})", "A Dev", "ZRL · Open · A Dev", "ZRL · Open · A Dev"},
      {R"({"id":"s"})", "", "ZRL · Open", "ZRL · Open"},
      {R"({"id":"s","gender":0,"league_code":5})", "", "ZRL · Womens · 5", "ZRL · Womens"},
      {R"({"id":"s","shade":"Amber","division_no":1})", "Amber 1", "ZRL · Open · Amber 1", "ZRL · Open · Amber 1"},
      {R"({"id":"s","category":"C","division_no":99,"is_dev":true,"shade":"Blue"})", "Blue C Dev",
       "ZRL · Open · Blue C Dev", "ZRL · Open · Blue C Dev"},
  };
  for (const Case& c : cases) {
    // A squad is read only when it has an id, so every row needs one for this dereference to hold.
    // Keep that in mind when adding rows.
    const Squad s = *Squad::fromJson(J(c.json));
    EXPECT_EQ(str(s.divisionLabel()), c.label) << c.json;
    // The argument decides whether the league code is shown. Code 3 turns "ZRL · Open · S B2" into
    // "ZRL · Open · 3 S B2", and a squad without a code reads the same either way.
    EXPECT_EQ(str(s.badge(true)), c.badgeWithCode) << c.json;
    EXPECT_EQ(str(s.badge(false)), c.badgeWithout) << c.json;
  }
}

TEST(TeamStatsSquads, TeamAnswerListsLeaguesAndFindsSquadsById) {
  const TeamSquads t = TeamSquads::fromJson(QStringLiteral("t"), J(R"({
      "team_name":"Riders", "can_manage":true, "can_link":"yes", "my_squad_id":7,
      "squads":[{"id":"a","name":"First"},{"name":"no id"},5,{"id":"b"},{"id":"a","name":"Second"}],
      "not_on_squad":[{"rider_id":"r9","name":"Solo"}],
      "leagues":[{"code":"4"},{"shade":"Lime"},{"code":3,"shade":"S","hex":"#112233"},{"code":"x"}]})"));
  EXPECT_EQ(t.teamName, QStringLiteral("Riders"));
  EXPECT_TRUE(t.canManage);
  EXPECT_FALSE(t.canLink);
  EXPECT_EQ(t.mySquadId, QStringLiteral("7"));
  // Five entries give three squads: the one without an id and the bare 5 are skipped. The second
  // "a" is kept, so ids in the list are not necessarily unique.
  ASSERT_EQ(t.squads.size(), 3);
  ASSERT_EQ(t.notOnSquad.size(), 1);
  EXPECT_EQ(t.notOnSquad[0].name, QStringLiteral("Solo"));
  // A league needs a code that reads as a number. The entry with only a shade and the one with
  // code "x" are skipped without failing the answer.
  ASSERT_EQ(t.leagues.size(), 2);
  // Without a shade the code itself, as text, serves as the name. The code is accepted as the text
  // "4" and stored as the number 4.
  EXPECT_EQ(t.leagues[0], (ZrlSquadLeague{4, QStringLiteral("4"), std::nullopt}));
  EXPECT_EQ(t.leagues[1], (ZrlSquadLeague{3, QStringLiteral("S"), QStringLiteral("#112233")}));

  struct Case {
    std::optional<QString> id;
    std::optional<QString> name;
  };
  // Lookup is exact and case-sensitive: "A" does not find "a". Of the two squads with id "a" the
  // first in the list wins. An absent id and an empty one both find nothing.
  const Case lookups[] = {{std::nullopt, std::nullopt},
                          {QStringLiteral("a"), QStringLiteral("First")},
                          {QStringLiteral("b"), QStringLiteral("Squad")},
                          {QStringLiteral("A"), std::nullopt},
                          {QString(), std::nullopt}};
  for (const Case& c : lookups) {
    const std::optional<Squad> found = t.byId(c.id);
    // Comparing names, with no name for a miss, lets one expectation cover found and not found,
    // and also tells the two squads with the same id apart.
    EXPECT_EQ(found ? std::optional<QString>(found->name) : std::nullopt, c.name) << str(c.id.value_or("<none>"));
  }
}

// Text keys and the keys marked strict fail the read on a wrong JSON type;
// integer, real and flag keys never do.
TEST(TeamStatsStrictKeys, AWrongTypeFailsTheWholeRead) {
  struct Case {
    const char* what;
    // The read is held back in a closure so that it runs inside the throw checks below, not while
    // the table is being built. The records it returns are discarded.
    std::function<void()> read;
  };
  // Several rows put the bad value deep inside, such as a member's name within a squad within a
  // team. The whole team read must throw then; skipping only the bad entry, as is done for entries
  // that aren't objects, would not pass.
  const Case failing[] = {
      {"squad name", [] { Squad::fromJson(J(R"({"id":"s","name":5})")); }},
      {"squad shade", [] { Squad::fromJson(J(R"({"id":"s","shade":["S"]})")); }},
      {"member name in squads answer",
       [] { TeamSquads::fromJson("t", J(R"({"squads":[{"id":"s","members":[{"name":true}]}]})")); }},
      {"team name", [] { TeamSquads::fromJson("t", J(R"({"team_name":1})")); }},
      {"league shade", [] { TeamSquads::fromJson("t", J(R"({"leagues":[{"code":1,"shade":2}]})")); }},
      {"move rounds as text", [] { SquadMove::fromJson(J(R"({"id":"m","rounds":"1,2"})")); }},
      {"move rounds as object", [] { SquadMove::fromJson(J(R"({"id":"m","rounds":{}})")); }},
      {"move status", [] { SquadMove::fromJson(J(R"({"id":"m","status":false})")); }},
      {"attendance marks as text", [] { AttendanceRow::fromJson(J(R"({"marks":"RRY"})")); }},
      {"birth year as text", [] { CoverageRider::fromJson(J(R"({"birth_year":"1990"})")); }},
      {"rider name", [] { CoverageRider::fromJson(J(R"({"name":12})")); }},
      {"fits time as text", [] { RecruitCandidate::fromJson(J(R"({"fits_time":"yes"})")); }},
      {"signed up as number", [] { SignupTick::fromJson(J(R"({"signed_up":1})")); }},
      {"next round number as text",
       [] { NextRoundShape::fromJson(J(R"({"round":"3","races":[{"format":"ttt"}]})")); }},
      {"route world", [] { NextRoundShape::fromJson(J(R"({"races":[{"world":3,"route":"x"}]})")); }},
      {"recruit role as number", [] { RecruitIdea::fromJson(J(R"({"role":3})")); }},
      {"zone as number", [] { SquadStandings::fromJson(J(R"({"zone":1})")); }},
      {"club squad inside club", [] { ClubOverview::fromJson("t", J(R"({"squads":[{"id":"s","hex":0}]})")); }},
      {"race prefs zone", [] { RacePrefs::fromJson(J(R"({"time_zone":60})")); }},
      {"staff label", [] { StaffEntry::fromJson(J(R"({"label":{}})")); }},
  };
  // An exception of another type fails the row just as no exception does. The expectation is not
  // fatal, so the remaining rows still run.
  for (const Case& c : failing) EXPECT_THROW(c.read(), RecordFormatError) << c.what;

  const Case lenient[] = {
      {"integers and flags of another type",
       [] { Squad::fromJson(J(R"({"id":"s","gender":"x","size":true,"is_dev":1,"division_no":[]})")); }},
      {"reals as text", [] { SquadStandings::fromJson(J(R"({"points":"12.5","place":"x"})")); }},
      {"null text and strict keys", [] {
         // Null counts as absent, not as a wrong type, even for keys that reject text or numbers.
         // So birth_year may be null but not "1990".
         CoverageRider::fromJson(J(R"({"name":null,"birth_year":null})"));
         SquadMove::fromJson(J(R"({"id":"m","rounds":null,"note":null})"));
         RecruitCandidate::fromJson(J(R"({"fits_time":null})"));
       }},
      {"ids of any type", [] { SquadMember::fromJson(J(R"({"rider_id":{"a":1}})")); }},
  };
  for (const Case& c : lenient) EXPECT_NO_THROW(c.read()) << c.what;
}

TEST(TeamStatsAttendance, MarksReadByCode) {
  struct Case {
    std::optional<QString> code;
    AttendanceMark mark;
  };
  // Codes are case-sensitive: "R" is rode, but "r" falls to notAsked together with unknown, empty
  // and absent codes. An unexpected code therefore never fails the read.
  const Case cases[] = {{QStringLiteral("R"), AttendanceMark::rode},     {QStringLiteral("Y"), AttendanceMark::bench},
                        {QStringLiteral("X"), AttendanceMark::noShow},   {QStringLiteral("P"), AttendanceMark::pending},
                        {QStringLiteral("N"), AttendanceMark::no},       {QStringLiteral("Q"), AttendanceMark::noAnswer},
                        {QStringLiteral("r"), AttendanceMark::notAsked}, {QStringLiteral("Z"), AttendanceMark::notAsked},
                        {QString(), AttendanceMark::notAsked},           {std::nullopt, AttendanceMark::notAsked}};
  for (const Case& c : cases) EXPECT_EQ(markFrom(c.code), c.mark) << str(c.code.value_or("<none>"));

  const AttendanceRow row = AttendanceRow::fromJson(J(R"({"marks":["R",null,"Z","Q",1],"asked":"4","no_shows":2.9})"));
  // Five elements in, five marks out. Null, an unknown code and a number each become notAsked in
  // their own place; dropping them would shift the later marks, moving noAnswer from index 3 to 1.
  // Only a marks value that isn't a list at all throws, as the strict keys test shows.
  EXPECT_EQ(row.marks, (QList<AttendanceMark>{AttendanceMark::rode, AttendanceMark::notAsked, AttendanceMark::notAsked,
                                              AttendanceMark::noAnswer, AttendanceMark::notAsked}));
  EXPECT_EQ(row.name, QStringLiteral("Unknown rider"));
  EXPECT_EQ(row.asked, 4);
  EXPECT_EQ(row.noShows, 2);
  EXPECT_EQ(row.answered, 0);
}

TEST(TeamStatsAttendance, SquadAndOwnAttendanceRead) {
  const SquadAttendance a = SquadAttendance::fromJson(J(R"({
      "full":true,
      "races":[{"round":2,"race_number":1,"picked":5,"rode":4,"results_in":true,"signed":7},{"kind":"stage"},3],
      "riders":[{"rider_id":1,"name":"Ann","marks":["R"]}],
      "summary":{"races":6,"starts":"28","rode_when_picked":93.6,"answered":null,"no_shows":1},
      "next":{"yes":4}})"));
  EXPECT_TRUE(a.full);
  // An entry needs only to be an object to count as a race. The bare 3 is skipped, while the one
  // holding nothing but a kind is kept.
  ASSERT_EQ(a.races.size(), 2);
  EXPECT_EQ(a.races[0].kind, QStringLiteral("zrl"));
  EXPECT_EQ(a.races[0].round, 2);
  // The JSON key is "signed", not the field's name. When it is missing the field stays empty
  // instead of 0, as the second race shows.
  EXPECT_EQ(a.races[0].signedUp, 7);
  EXPECT_TRUE(a.races[0].resultsIn);
  EXPECT_EQ(a.races[1].kind, QStringLiteral("stage"));
  EXPECT_FALSE(a.races[1].signedUp.has_value());
  ASSERT_EQ(a.riders.size(), 1);
  EXPECT_EQ(a.riders[0].riderId, QStringLiteral("1"));
  EXPECT_EQ(a.summary.races, 6);
  EXPECT_EQ(a.summary.starts, 28);
  // 93.6 is cut to 93, not rounded up to 94.
  EXPECT_EQ(a.summary.rodeWhenPicked, 93);
  // Null and a missing key both leave the figure empty, so "no figure" stays distinct from a real
  // 0. The pending results further down have no such state and start at 0.
  EXPECT_FALSE(a.summary.answered.has_value());
  EXPECT_FALSE(a.summary.previousRodeWhenPicked.has_value());
  EXPECT_EQ(a.summary.resultsPending, 0);
  EXPECT_EQ(a.next.yes, 4);
  EXPECT_FALSE(a.next.picked.has_value());

  EXPECT_FALSE(MyAttendance::fromJson(J("null")).row.has_value());
  // Races alone don't make a row: a null row stays absent whatever else the answer holds.
  EXPECT_FALSE(MyAttendance::fromJson(J(R"({"row":null,"races":[{}]})")).row.has_value());
  const MyAttendance mine = MyAttendance::fromJson(J(R"({"row":{"name":"Me","rode":3},"races":[{},{}]})"));
  ASSERT_TRUE(mine.row.has_value());
  EXPECT_EQ(mine.row->name, QStringLiteral("Me"));
  EXPECT_EQ(mine.row->rode, 3);
  EXPECT_EQ(mine.races.size(), 2);
}

TEST(TeamStatsMoves, MovesReadKindsRoundsAndApplied) {
  struct Case {
    const char* json;
    MoveKind kind;
    QList<int> rounds;
    bool applied;
  };
  // Applied means applied_at is there and not null; its content isn't looked at, so even false
  // counts. In the rounds, "2" is parsed, 2.7 is cut to 2 and the rest is dropped, giving 1, 2, 2
  // with the duplicate kept. Any kind but the exact words loan and swap reads as move.
  const Case cases[] = {
      {R"({"id":"m"})", MoveKind::move, {}, false},
      {R"({"id":"m","kind":"loan","rounds":[1,"2",2.7,"x",null,{}]})", MoveKind::loan, {1, 2, 2}, false},
      {R"({"id":"m","kind":"LOAN","rounds":[3]})", MoveKind::move, {3}, false},
      {R"({"id":"m","kind":"swap","applied_at":"2027-01-01T10:00:00Z"})", MoveKind::swap, {}, true},
      {R"({"id":"m","kind":"transfer","applied_at":false})", MoveKind::move, {}, true},
      {R"({"id":"m","applied_at":null})", MoveKind::move, {}, false},
  };
  for (const Case& c : cases) {
    const std::optional<SquadMove> m = SquadMove::fromJson(J(c.json));
    ASSERT_TRUE(m.has_value()) << c.json;
    EXPECT_EQ(m->kind, c.kind) << c.json;
    EXPECT_EQ(m->rounds, c.rounds) << c.json;
    EXPECT_EQ(m->applied, c.applied) << c.json;
    // None of the rows gives a status, so the default is pending even for the moves that have been
    // applied.
    EXPECT_EQ(m->status, QStringLiteral("pending")) << c.json;
  }
  for (const char* none : {"null", "[]", "{}", R"({"id":null,"kind":"loan"})"})
    EXPECT_FALSE(SquadMove::fromJson(J(none)).has_value()) << none;
}

TEST(TeamStatsMoves, TeamMovesSkipMovesWithoutIdAndReadLoans) {
  const TeamSquadMoves t = TeamSquadMoves::fromJson(J(R"({
      "can_manage":true, "next":{"from_round":"4"},
      "moves":[{"id":1,"rider_name":"Ann","from_round":2},{"rider_name":"No id"},{"id":"m2","status":"declined"}],
      "loans":[{"rider_id":5,"name":"Bea","squad_name":"Dev"},{},"x"]})"));
  EXPECT_TRUE(t.canManage);
  // The round comes from the nested "next" object, not from the top level, and may be numeric
  // text.
  EXPECT_EQ(t.fromRound, 4);
  ASSERT_EQ(t.moves.size(), 2);
  EXPECT_EQ(t.moves[0].id, QStringLiteral("1"));
  EXPECT_EQ(t.moves[0].fromRound, 2);
  EXPECT_EQ(t.moves[1].status, QStringLiteral("declined"));
  // Loans don't need an id as moves do. The empty object becomes a blank loan and only the bare
  // text is skipped.
  EXPECT_EQ(t.loans, (QList<SquadLoan>{{QStringLiteral("5"), QStringLiteral("Bea"), QStringLiteral("Dev")}, {}}));
  EXPECT_FALSE(TeamSquadMoves::fromJson(J("null")).fromRound.has_value());
}

TEST(TeamStatsRiders, CoverageRiderNamesRolesAndAttributes) {
  const CoverageRider r = CoverageRider::fromJson(J(R"({
      "rider_id":42, "name":"  Ann Ray ", "birth_year":1990.7, "attrs":{"sprint":71,"climbing":64},
      "race_roles":{"sprinter":3,"climber":"2","domestique":1.9,"leader":null}})"));
  EXPECT_EQ(r.riderId, QStringLiteral("42"));
  EXPECT_EQ(r.name, QStringLiteral("Ann Ray"));
  // The year must be a JSON number, but not a whole one: 1990.7 is cut to 1990, while the text
  // "1990" throws.
  EXPECT_EQ(r.birthYear, 1990);
  ASSERT_TRUE(r.attrs.has_value());
  EXPECT_EQ(r.attrs->sprint, 71);
  EXPECT_EQ(r.attrs->climbing, 64);
  // Role counts take JSON numbers only. The "2" for climber is left out, although plain integer
  // fields accept numeric text, and so is the null for leader. 1.9 is cut to 1.
  EXPECT_EQ(r.raceRoles, (QMap<QString, int>{{QStringLiteral("sprinter"), 3}, {QStringLiteral("domestique"), 1}}));

  // The name is trimmed before it is judged, so one made of spaces ends up with the same default
  // as an empty, null or missing one.
  for (const char* json : {R"({"name":"   "})", R"({"name":""})", "{}", R"({"name":null})"}) {
    const CoverageRider unnamed = CoverageRider::fromJson(J(json));
    EXPECT_EQ(unnamed.name, QStringLiteral("Unknown rider")) << json;
    EXPECT_FALSE(unnamed.attrs.has_value()) << json;
    EXPECT_TRUE(unnamed.raceRoles.isEmpty()) << json;
  }
}

TEST(TeamStatsStandings, ZoneLabels) {
  struct Case {
    const char* json;
    std::optional<QString> label;
  };
  // For "clear", a drop count above zero decides first: down 2 gives "Clear of the drop zone" even
  // in the top division. With down 0 or missing, the top division flag picks its own text, and
  // otherwise the squad is mid-table. A promotion or drop zone whose count is missing prints "?",
  // and an absent or unknown zone has no label.
  const Case cases[] = {
      {R"({})", std::nullopt},
      {R"({"zone":"relegation","rule":{"up":2}})", std::nullopt},
      {R"({"zone":"promotion","rule":{"up":2,"down":3}})", QStringLiteral("Promotion zone · top 2 go up")},
      {R"({"zone":"promotion"})", QStringLiteral("Promotion zone · top ? go up")},
      {R"({"zone":"clear","rule":{"down":2,"top_division":true}})", QStringLiteral("Clear of the drop zone")},
      {R"({"zone":"clear","rule":{"down":0,"top_division":true}})", QStringLiteral("Top division: no promotion")},
      {R"({"zone":"clear","rule":{"top_division":true}})", QStringLiteral("Top division: no promotion")},
      {R"({"zone":"clear","rule":{"down":0}})", QStringLiteral("Mid-table")},
      {R"({"zone":"clear"})", QStringLiteral("Mid-table")},
      {R"({"zone":"drop","rule":{"down":"3"}})", QStringLiteral("Bottom 3 · drop zone")},
      {R"({"zone":"drop"})", QStringLiteral("Bottom ? · drop zone")},
  };
  for (const Case& c : cases) EXPECT_EQ(SquadStandings::fromJson(J(c.json)).zoneLabel(), c.label) << c.json;
}

TEST(TeamStatsStandings, StandingsRacesAndPastRoundsRead) {
  const SquadStandings s = SquadStandings::fromJson(J(R"({
      "squad":{"id":"s1"}, "round":3, "place":"2", "of":8, "points":"41.5", "zone":"promotion", "can_enter":true,
      "league_time":"18:30",
      "races":[{"event_id":99,"at":"2027-02-02T18:30:00Z","race_points":12.5,"place_after":2,"started":true},{}],
      "past_rounds":[{"season":"S4","round":1,"division_no":2,"move":"up"}]})"));
  ASSERT_TRUE(s.squad.has_value());
  EXPECT_EQ(s.place, 2);
  // 41.5 has an exact binary form, so comparing the doubles for equality is sound here.
  EXPECT_EQ(s.points, 41.5);
  EXPECT_TRUE(s.canEnter);
  EXPECT_EQ(s.leagueTime, QStringLiteral("18:30"));
  ASSERT_EQ(s.races.size(), 2);
  EXPECT_EQ(s.races[0].eventId, QStringLiteral("99"));
  ASSERT_TRUE(s.races[0].at.has_value());
  // Comparing in UTC checks the instant and holds in whatever time zone the machine runs. It would
  // also pass if the time had been left in UTC, so the next line checks separately that it is
  // handed out as local time.
  EXPECT_EQ(s.races[0].at->toUTC(), QDateTime(QDate(2027, 2, 2), QTime(18, 30), Qt::UTC));
  EXPECT_EQ(s.races[0].at->timeSpec(), Qt::LocalTime);
  EXPECT_TRUE(s.races[0].started);
  EXPECT_FALSE(s.races[1].started);
  // An empty object is kept as a race, with an empty id and not started, so a race here may have
  // no event to refer to.
  EXPECT_EQ(s.races[1].eventId, QString());
  ASSERT_EQ(s.pastRounds.size(), 1);
  EXPECT_EQ(s.pastRounds[0].move, QStringLiteral("up"));
  EXPECT_FALSE(s.pastRounds[0].place.has_value());
}

TEST(TeamStatsClub, ClubSquadsCarryStandingsAttendanceAndPower) {
  const ClubOverview club = ClubOverview::fromJson(QStringLiteral("t"), J(R"({
      "riders":"14", "open_places":6, "owner_name":"Oli", "caps":{"staff":true},
      "staff":[{"rider_id":3,"label":"Coach"},{}],
      "squads":[
        {"id":"a","standings":{"place":1,"of":8,"zone":"promotion","rule":{"up":2},"league_time":"19:00"},
         "attendance":{"rode_when_picked":90,"answered":"75"},"riders":[{"name":"Ann"}],"radar":{"sprint":60},
         "power":{"sharing":3}},
        {"id":"b","power":null,"radar":"x"},
        {"name":"no id"}]})"));
  EXPECT_EQ(club.riders, 14);
  EXPECT_EQ(club.openPlaces, 6);
  EXPECT_TRUE(club.caps.staff);
  EXPECT_FALSE(club.caps.manage);
  ASSERT_EQ(club.staff.size(), 2);
  // Staff entries without a name are kept as "Unknown", a different default from the "Unknown
  // rider" used for riders.
  EXPECT_EQ(club.staff[1].name, QStringLiteral("Unknown"));
  EXPECT_EQ(club.staff[1].label, QString());
  ASSERT_EQ(club.squads.size(), 2);
  const ClubSquad& a = club.squads[0];
  EXPECT_EQ(a.place, 1);
  EXPECT_EQ(a.of, 8);
  EXPECT_EQ(a.zone, StandingsZone::promotion);
  // The nested standings object is flattened into the club squad, and its label is worked out
  // during the read: zone promotion with up 2 gives the same text as zoneLabel() on the full
  // standings.
  EXPECT_EQ(a.zoneLabel, QStringLiteral("Promotion zone · top 2 go up"));
  EXPECT_EQ(a.leagueTime, QStringLiteral("19:00"));
  EXPECT_EQ(a.rodeWhenPicked, 90);
  EXPECT_EQ(a.answered, 75);
  ASSERT_EQ(a.riders.size(), 1);
  ASSERT_TRUE(a.radar.has_value());
  EXPECT_EQ(a.radar->sprint, 60);
  ASSERT_TRUE(a.power.has_value());
  // Power is carried as the raw JSON object, so its keys are looked up by name and keep their JSON
  // type.
  EXPECT_EQ(a.power->raw.value(u"sharing"), QJsonValue(3));
  const ClubSquad& b = club.squads[1];
  // A null power, a radar that is text, and missing standings and attendance all leave their
  // fields empty, and none of them fails the squad or the club.
  EXPECT_FALSE(b.place || b.zone || b.zoneLabel || b.radar || b.power || b.rodeWhenPicked);
}

TEST(TeamStatsClub, CompareNeedsBothSquads) {
  struct Case {
    const char* json;
    bool reads;
  };
  // Both sides must read as squads, so a missing side, one without an id or a bare "2" gives no
  // comparison at all, not half of one.
  const Case cases[] = {
      {R"({"a":{"id":"1"},"b":{"id":"2"},"can_manage":true})", true},
      {R"({"a":{"id":"1"}})", false},
      {R"({"b":{"id":"2"}})", false},
      {R"({"a":{"id":"1"},"b":{"name":"no id"}})", false},
      {R"({"a":{"id":"1"},"b":"2"})", false},
      {"null", false},
  };
  for (const Case& c : cases) {
    const std::optional<SquadCompare> compare = SquadCompare::fromJson(J(c.json));
    EXPECT_EQ(compare.has_value(), c.reads) << c.json;
    // The expectation above doesn't stop the loop, so the content is looked at only when there is
    // some.
    if (compare) {
      EXPECT_EQ(compare->a.squad.id, QStringLiteral("1"));
      EXPECT_EQ(compare->b.squad.id, QStringLiteral("2"));
      EXPECT_TRUE(compare->canManage);
    }
  }
}

TEST(TeamStatsOverviewShape, NextRoundCountsRaceCharacters) {
  struct Case {
    const char* json;
    bool present;
    // The last number is how many flat start times are expected, not the times themselves.
    int races, flat, hilly, punchy, ttt, flatStarts;
    std::optional<int> round;
  };
  // Without a non-empty list of races there is no shape. In the last row all seven entries count
  // as races, even the plain text, but the characters add up to only 2 + 2 + 1 = 5. Names match
  // whatever their letter case.
  const Case cases[] = {
      {"null", false, 0, 0, 0, 0, 0, 0, std::nullopt},
      {R"({"races":[]})", false, 0, 0, 0, 0, 0, 0, std::nullopt},
      {R"({"races":{"0":{}}})", false, 0, 0, 0, 0, 0, 0, std::nullopt},
      // An unknown route counts as a race, and as a team time trial when it is one, only.
      {R"({"round":2.8,"races":[{"world":"Watopia","route":"Nowhere Loop","format":"ttt"}]})", true, 1, 0, 0, 0, 1, 0, 2},
      {R"({"races":[
          {"world":"Watopia","route":"Tempus Fugit","starts_at":"2027-03-01T18:00:00Z"},
          {"world":"watopia","route":"road to ruins","starts_at":"not a time"},
          {"world":"Watopia","route":"Hilly Route"},
          {"world":"Watopia","route":"Road to Sky","format":"ttt"},
          {"world":"Watopia","route":"Tour Of Fire And Ice"},
          "not an object",
          {"route":"Tempus Fugit"}]})",
       true, 7, 2, 2, 1, 1, 1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const std::optional<NextRoundShape> shape = NextRoundShape::fromJson(J(c.json));
    ASSERT_EQ(shape.has_value(), c.present);
    if (!shape) continue;
    EXPECT_EQ(shape->races, c.races);
    EXPECT_EQ(shape->flatRaces, c.flat);
    EXPECT_EQ(shape->hillyRaces, c.hilly);
    EXPECT_EQ(shape->punchyRaces, c.punchy);
    EXPECT_EQ(shape->tttRaces, c.ttt);
    // Start times can be fewer than flat races. Two entries in the last row carry a starts_at, but
    // "not a time" can't be parsed, so two flat races give one start.
    EXPECT_EQ(shape->flatStarts.size(), c.flatStarts);
    EXPECT_EQ(shape->round, c.round);
  }
}

TEST(TeamStatsOverviewShape, OverviewReadsRadarCapsAndSquad) {
  const TeamStatsOverview o = TeamStatsOverview::fromJson(QStringLiteral("t9"), J(R"({
      "team_name":"Riders","roster_count":11,"radar":{"climbing":70,"rider_count":"8"},
      "riders":[{"name":"Ann"}],"watchlist_count":0,"caps":{"staff":true,"zrl_lineup":true,"offer":"true"},
      "next_round":{"races":[{}]}})"));
  EXPECT_EQ(o.teamId, QStringLiteral("t9"));
  EXPECT_FALSE(o.squad.has_value());
  EXPECT_EQ(o.rosterCount, 11);
  ASSERT_TRUE(o.radar.has_value());
  EXPECT_EQ(o.radar->climbing, 70);
  // The count comes from rider_count inside the radar, here the text "8". It is neither the roster
  // count of 11 nor the length of the riders list, which is 1.
  EXPECT_EQ(o.riderCount, 8);
  EXPECT_EQ(o.watchlistCount, 0);
  EXPECT_TRUE(o.caps.staff && o.caps.zrlLineup);
  // The text "true" does not switch a capability on, and those the answer doesn't mention stay
  // off.
  EXPECT_FALSE(o.caps.offer || o.caps.manage || o.caps.attendance);
  ASSERT_TRUE(o.nextRound.has_value());
  // One empty object in the list is enough for a next round to exist, with one race.
  EXPECT_EQ(o.nextRound->races, 1);

  const TeamStatsOverview empty = TeamStatsOverview::fromJson(QStringLiteral("t9"), J("null"));
  EXPECT_FALSE(empty.radar || empty.nextRound || empty.watchlistCount);
  EXPECT_EQ(empty.riderCount, 0);
}

TEST(TeamStatsRecruiting, IdeasNeedAKnownRoleAndCandidatesTakeDefaults) {
  const RecruitIdeas r = RecruitIdeas::fromJson(J(R"({
      "squad":{"id":"s"}, "open_places":"3", "can_offer":true,
      "ideas":[{"role":"time_trial","matches":4,"candidates":[{"rider_id":8,"fits_time":false},{"pool":"club","fits_time":true}]},
               {"role":"leader"},{"role":"Climber"},{},{"role":"domestique"}]})"));
  ASSERT_TRUE(r.squad.has_value());
  EXPECT_EQ(r.openPlaces, 3);
  EXPECT_TRUE(r.canOffer);
  // Five ideas give two. An unknown role, one in the wrong case and a missing one skip just that
  // idea, whereas a role of the wrong JSON type throws, as the strict keys test shows.
  ASSERT_EQ(r.ideas.size(), 2);
  EXPECT_EQ(r.ideas[0].role, SquadRole::timeTrial);
  EXPECT_EQ(r.ideas[0].matches, 4);
  EXPECT_EQ(r.ideas[0].inClub, 0);
  ASSERT_EQ(r.ideas[0].candidates.size(), 2);
  const RecruitCandidate& first = r.ideas[0].candidates[0];
  EXPECT_EQ(first.riderId, QStringLiteral("8"));
  EXPECT_EQ(first.name, QStringLiteral("Unknown rider"));
  EXPECT_EQ(first.pool, QStringLiteral("free_agent"));
  // The answer false is kept as a value of its own. An empty optional would not equal false, so
  // the line also proves that something was read; the bare {} below leaves it empty.
  EXPECT_EQ(first.fitsTime, false);
  EXPECT_EQ(r.ideas[0].candidates[1].pool, QStringLiteral("club"));
  EXPECT_EQ(r.ideas[0].candidates[1].fitsTime, true);
  EXPECT_FALSE(RecruitCandidate::fromJson(J("{}")).fitsTime.has_value());
  EXPECT_EQ(r.ideas[1].role, SquadRole::domestique);
}

TEST(TeamStatsEnumerations, KeysLabelsAndWireWords) {
  struct RoleCase {
    SquadRole role;
    const char* key;
    const char* label;
  };
  // The rows stand in the order expected from allSquadRoles(), since the loop compares the two by
  // index. Changing that order means changing both.
  const RoleCase roles[] = {{SquadRole::climber, "climber", "Climber"},       {SquadRole::sprinter, "sprinter", "Sprinter"},
                            {SquadRole::timeTrial, "time_trial", "Time trial"}, {SquadRole::puncheur, "puncheur", "Puncheur"},
                            {SquadRole::rouleur, "rouleur", "Rouleur"},       {SquadRole::domestique, "domestique", "Domestique"}};
  ASSERT_EQ(allSquadRoles().size(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(allSquadRoles()[i], roles[i].role);
    EXPECT_EQ(str(squadRoleKey(roles[i].role)), roles[i].key);
    EXPECT_EQ(str(squadRoleLabel(roles[i].role)), roles[i].label);
    EXPECT_EQ(squadRoleFromKey(QString::fromLatin1(roles[i].key)), roles[i].role);
  }
  // Neither the C++ spelling, the label's capital, an empty text nor a shortened word is accepted;
  // a key must match exactly.
  for (const char* unknown : {"timeTrial", "Climber", "", "sprint"})
    EXPECT_FALSE(squadRoleFromKey(QString::fromLatin1(unknown)).has_value()) << unknown;

  EXPECT_EQ(str(moveKindKey(MoveKind::move)) + str(moveKindKey(MoveKind::loan)) + str(moveKindKey(MoveKind::swap)),
            "moveloanswap");
  EXPECT_EQ(str(roleVerdictLabel(RoleVerdict::strong)), "Strong");
  EXPECT_EQ(str(roleVerdictLabel(RoleVerdict::gap)), "Gap");
  EXPECT_EQ(str(clubGroupingLabel(ClubGrouping::division)), "By division");
  // Pins the number behind the enumerator, so a change to the list that moves it shows up here.
  EXPECT_EQ(int(StatsSource::wtrlLocked), 5);
}

TEST(TeamStatsSettings, ConfigTicksAndPreferencesRead) {
  const CompetitionConfig config = CompetitionConfig::fromJson(
      J(R"({"can_edit":true,"league_times":[{"code":3,"starts_utc":"18:30"},7],"division_rules":{"gender":2}})"));
  EXPECT_TRUE(config.canEdit);
  ASSERT_EQ(config.leagueTimes.size(), 1);
  EXPECT_EQ(config.leagueTimes[0].value(u"starts_utc"), QJsonValue("18:30"));
  // The rules are expected as a list. An object in their place reads as no rules and doesn't
  // throw, and the bare 7 among the league times is skipped in the same quiet way.
  EXPECT_TRUE(config.divisionRules.isEmpty());

  const SignupTicks ticks =
      SignupTicks::fromJson(J(R"({"riders":[{"rider_id":1,"picked":true,"signed_up":true},{"picked":"yes"}]})"));
  EXPECT_FALSE(ticks.canEdit);
  ASSERT_EQ(ticks.riders.size(), 2);
  EXPECT_TRUE(ticks.riders[0].picked);
  // Signed up has three states: yes, no and not said. The second rider leaves it out and must stay
  // empty, while picked has only two states and falls to false on the text "yes".
  EXPECT_EQ(ticks.riders[0].signedUp, true);
  EXPECT_FALSE(ticks.riders[1].picked);
  EXPECT_FALSE(ticks.riders[1].signedUp.has_value());
  EXPECT_EQ(ticks.riders[1].name, QStringLiteral("Unknown rider"));

  const RacePrefs prefs = RacePrefs::fromJson(J(R"({"time_zone":"Europe/Oslo","from_utc":"17","to_utc":21.5})"));
  EXPECT_EQ(prefs.timeZone, QStringLiteral("Europe/Oslo"));
  // The hours are whole numbers: "17" is parsed from text and 21.5 is cut to 21.
  EXPECT_EQ(prefs.fromUtc, 17);
  EXPECT_EQ(prefs.toUtc, 21);
}

TEST(TeamStatsReaders, MapListKeepsObjectsInOrder) {
  EXPECT_TRUE(readMapList(J("null")).isEmpty());
  EXPECT_TRUE(readMapList(J(R"({"a":{}})")).isEmpty());
  // Of the six elements only the two objects survive; an empty array is not an object either. The
  // n values then show that the survivors keep their order.
  const QList<QJsonObject> list = readMapList(J(R"([{"n":1},2,null,"x",[],{"n":2}])"));
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(list[0].value(u"n"), QJsonValue(1));
  EXPECT_EQ(list[1].value(u"n"), QJsonValue(2));
}

}  // namespace
}  // namespace qor
