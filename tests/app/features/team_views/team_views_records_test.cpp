/*
 * Checks, without a window or an API, how the team view records read JSON and turn it into labels,
 * save bodies and comparison prints. Most tests walk a table: each row's JSON literal goes through
 * parse() and a record's fromJson, and the fields or labels are compared, with SCOPED_TRACE often
 * naming the failing row. Reading is lenient inside a record, where a wrong or missing field is
 * converted, dropped or given a default, but a value that is not an object gives no record at all.
 * The tests share no state, so they can run in any order.
 */
#include "app/features/team_views/models/team_numbers.h"
#include "app/features/team_views/models/team_tactics.h"
#include "app/features/team_views/models/training_board.h"
#include "app/features/team_views/services/team_views_api.h"
#include "app/core/utils/stale_save_error.h"
#include "lib/backend/backend_errors.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace qor {
namespace {

// Text that is not valid JSON gives a null document, whose object() is empty. A typo in a literal
// therefore reads like {} and shows up as defaults, not as a parse error.
QJsonValue parse(const char* json) { return QJsonDocument::fromJson(json).object(); }

// Rights are the strict part of the reading: the text "true" and the number 1 both leave the right
// off. Bad roster entries cost only themselves, never the record.
TEST(TeamTacticsRecordTest, ReadsRightsRosterAndRolesStrictly) {
  struct Case {
    const char* name;
    const char* json;
    bool read, edit;
    // Keeps a missing roster apart from an empty one, which would give 0.
    int roster;  // -1: none
    // The pairs are joined in the order roles() yields them, so a change of order fails the test
    // as well as a wrong role.
    QString roles;
  };
  // In the roster row five entries go in. The blank id and the missing id are dropped, which
  // leaves a, b and c, so 3. The role "boss" is not a known one, so b stays in the roster but gets
  // no entry in roles().
  const Case cases[] = {
      {"only JSON true grants", R"({"caps":{"read":true,"edit":"true"}})", true, false, -1, ""},
      {"1 grants nothing", R"({"caps":{"read":1,"edit":1}})", false, false, -1, ""},
      {"caps not an object", R"({"caps":[true]})", false, false, -1, ""},
      {"blank and missing ids are dropped, riders without a role have no entry",
       R"({"roster":[{"rider_id":"a","race_role":"leader"},{"rider_id":" "},{"name":"x"},
                     {"rider_id":"b","race_role":"boss"},{"rider_id":"c","race_role":"climber"}]})",
       false, false, 3, "a=leader,c=climber"},
      {"roster not a list", R"({"roster":{"rider_id":"a"}})", false, false, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<TeamTactics> t = TeamTactics::fromJson(parse(c.json));
    // Must be fatal, as the lines below dereference the optional.
    ASSERT_TRUE(t);
    EXPECT_EQ(t->canRead, c.read);
    EXPECT_EQ(t->canEdit, c.edit);
    EXPECT_EQ(t->roster ? int(t->roster->size()) : -1, c.roster);
    QStringList roles;
    for (const auto& [id, role] : t->roles()) roles << id + "=" + raceRoleKey(role);
    EXPECT_EQ(roles.join(","), c.roles);
  }
  // parse() can only return objects, so the values that are refused whole have to be passed in
  // directly.
  EXPECT_FALSE(TeamTactics::fromJson(QJsonArray{}));
  EXPECT_FALSE(TeamTactics::fromJson(QJsonValue(QStringLiteral("x"))));
  // A blank name does not drop the rider as a blank id does; it is replaced by a fallback text.
  const std::optional<TeamTactics> named = TeamTactics::fromJson(parse(R"({"roster":[{"rider_id":"a","name":"  "}]})"));
  EXPECT_EQ(named->roster->front().name, "Rider");
}

// A start exists only if the defaults hold something besides phases and key moments, and texts
// made of blanks do not count. Without one, stagePlanStart() gives nullopt, not an empty plan.
TEST(TeamTacticsRecordTest, StagePlanStartLeavesOutEmptyDefaults) {
  struct Case {
    const char* name;
    const char* json;
    bool start;
  };
  const Case cases[] = {
      {"no defaults", R"({})", false},
      {"only phases and key moments", R"({"defaults":{"phases":[{"name":"Start"}],"key_moments":[{"km":3}]}})", false},
      {"only blank texts", R"({"defaults":{"strategy":"  ","notes":"","role_instructions":{"leader":" "}}})", false},
      {"a dial", R"({"defaults":{"dials":{"aggression":4},"phases":[{"name":"Start"}]}})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<RacePlan> start = TeamTactics::fromJson(parse(c.json))->stagePlanStart();
    EXPECT_EQ(start.has_value(), c.start);
    // The dial row also carries a phase named "Start". It must be gone from the result, so phases
    // are neither a reason for a start nor copied into one.
    if (start) {
      EXPECT_TRUE(start->phases.isEmpty());
    }
  }
}

// The base time is rewritten to UTC without losing digits. QDateTime holds milliseconds only, so a
// plain round trip would turn .482913 into .482, a different instant from the one the server gave.
TEST(TeamTacticsRecordTest, SaveBodyKeepsTheServersMicrosecondsInUtc) {
  struct Case {
    QString base;
    QString sent;
  };
  // The offset is taken out: 21:15 at +01:00 becomes 20:15Z, and 20:15 at -02:30 becomes 22:45Z.
  // Six fraction digits are written only when there is something below the millisecond; otherwise
  // there are three, so .48 gives .480, .482000 gives .482 and no fraction gives .000. Text that
  // is no time passes through unchanged.
  const Case cases[] = {
      {"2026-12-29T20:15:07.482913+00:00", "2026-12-29T20:15:07.482913Z"},
      {"2026-12-29T21:15:07.482913+01:00", "2026-12-29T20:15:07.482913Z"},
      {"2026-12-29T20:15:07.48+00:00", "2026-12-29T20:15:07.480Z"},
      {"2026-12-29T20:15:07.482000Z", "2026-12-29T20:15:07.482Z"},
      {"2026-12-29T20:15:07-02:30", "2026-12-29T22:45:07.000Z"},
      {"not a time", "not a time"},
  };
  RacePlan plan;
  plan.strategy = QStringLiteral("  Ride as a block  ");
  // A phase is put in so that the missing "phases" key below proves phases are left out even when
  // the plan has some.
  plan.phases.append(PlanPhase());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base.toStdString());
    const QJsonObject body = TeamTactics::saveJson(c.base, plan, {{"b", RaceRole::leader}});
    EXPECT_EQ(body.value("base_updated_at").toString(), c.sent);
    EXPECT_EQ(body.value("strategy").toString(), "Ride as a block");
    EXPECT_FALSE(body.contains("phases"));
    EXPECT_FALSE(body.contains("key_moments"));
    EXPECT_EQ(body.value("rider_roles").toObject().value("b").toString(), "leader");
  }
  // The key has to be sent with an explicit null: value() of an absent key is undefined, and
  // isNull() is false for that.
  EXPECT_TRUE(TeamTactics::saveJson(std::nullopt, plan, {}).value("base_updated_at").isNull());
  // The held text is the server's own, not QDateTime's milliseconds.
  const std::optional<TeamTactics> t =
      TeamTactics::fromJson(parse(R"({"updated_at":"2026-12-29T20:15:07.482913+00:00"})"));
  EXPECT_EQ(t->updatedAtText, "2026-12-29T20:15:07.482913+00:00");
}

// Two states get the same print when a save would send the same thing, so trimmed blanks and
// unsent parts must not alter it.
TEST(TeamTacticsRecordTest, FingerprintCountsOnlyWhatASaveSends) {
  RacePlan base;
  base.strategy = QStringLiteral("Go early");
  const RiderRoles roles{{"a", RaceRole::leader}, {"b", RaceRole::climber}};
  const QString print = tacticsFingerprint(base, roles);
  RacePlan blanks = base;
  blanks.strategy = QStringLiteral("  Go early ");
  blanks.keyMoments.append(KeyMoment());
  EXPECT_EQ(tacticsFingerprint(blanks, roles), print);  // surrounding blanks and key moments are no change
  // The same two pairs in another order. RiderRoles keeps the order of insertion, and that order
  // is part of the print.
  const RiderRoles reordered{{"b", RaceRole::climber}, {"a", RaceRole::leader}};
  EXPECT_NE(tacticsFingerprint(base, reordered), print);  // cleared and given back: moved to the end
}

// The two checks look at the code of a RestError. The last row has both codes in its message but
// is another exception type, so it must match neither.
TEST(TeamViewErrorsTest, RefusedAndStaleByCodeOnly) {
  struct Case {
    const char* name;
    std::exception_ptr error;
    bool refused, stale;
  };
  // Every error gets the same message and status 400, which leaves the code as the only thing that
  // can tell the rows apart.
  auto rest = [](const char* code) {
    return std::make_exception_ptr(backend::RestError(QStringLiteral("x"), QString::fromLatin1(code), {}, {}, 400));
  };
  const Case cases[] = {
      {"42501", rest("42501"), true, false},
      {"P0002", rest("P0002"), true, false},
      {"40001", rest("40001"), false, true},
      {"other", rest("22023"), false, false},
      {"a dropped connection naming the code", std::make_exception_ptr(std::runtime_error("42501 40001")), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(isTeamViewRefused(c.error), c.refused);
    EXPECT_EQ(isStaleTacticsError(c.error), c.stale);
  }
}

// Numbers ending in 11, 12 or 13 take "th", also above 100 (111th, 112th), while 21, 101 and 121
// go by their last digit. No place is a dash, which differs from place 0.
TEST(TeamNumbersRecordTest, PlacesStageLinesAndLenientReads) {
  const std::pair<std::optional<qint64>, const char*> places[] = {
      {std::nullopt, "—"}, {0, "0th"}, {1, "1st"}, {2, "2nd"}, {3, "3rd"}, {11, "11th"}, {12, "12th"}, {13, "13th"},
      {21, "21st"}, {22, "22nd"}, {101, "101st"}, {103, "103rd"}, {111, "111th"}, {112, "112th"}, {121, "121st"}};
  for (const auto& [place, label] : places) EXPECT_EQ(placeLabel(place), QString::fromUtf8(label)) << label;

  struct Case {
    const char* json;
    const char* label;
    const char* line;
  };
  // Row one has everything: rank 3 of 14, position 5, two places up. In row two the number comes
  // as text and is still read as 2, the missing rank becomes a dash, and -3 shows as a down arrow
  // with 3. In row three a missing number reads as 0, a missing field size drops "of N", and no
  // arrow appears.
  const Case cases[] = {
      {R"({"stage_id":"s","stage_number":4,"name":"Alpe","stage_rank":3,"teams_ranked":14,"position":5,"position_change":2})",
       "Stage 4 · Alpe", "3rd of 14 on the stage · standings 5th (↑2)"},
      {R"({"stage_id":"s","stage_number":"2","position_change":-3,"position":7})", "Stage 2",
       "— on the stage · standings 7th (↓3)"},
      {R"({"stage_id":"s","stage_rank":1,"position_change":0})", "Stage 0", "1st on the stage · standings —"},
  };
  for (const Case& c : cases) {
    const std::optional<NumbersStage> stage = NumbersStage::fromJson(parse(c.json));
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->label(), QString::fromUtf8(c.label));
    EXPECT_EQ(numbersStageLine(*stage), QString::fromUtf8(c.line));
  }
  // Each list holds one entry to drop and one to keep: stages and seasons need an id, and a rider
  // must be an object but may lack a name. The summary is text here, so it reads as an empty one.
  const std::optional<TeamNumbers> n = TeamNumbers::fromJson(
      parse(R"({"summary":"x","stages":[{"name":"no id"},{"stage_id":"a"}],"riders":[1,{"name":""}],
                "seasons":[{"name":"no id"},{"season_id":"s"}]})"));
  ASSERT_TRUE(n);
  EXPECT_EQ(n->summary.stagesRaced, 0);
  // Points stay unset where the stage count falls back to 0, so "unknown" and "none" remain
  // distinct.
  EXPECT_FALSE(n->summary.points);
  EXPECT_EQ(n->stages.size(), 1);
  EXPECT_EQ(n->riders.size(), 1);
  EXPECT_EQ(n->riders.front().name, "Rider");
  EXPECT_EQ(n->seasons.front().name, "Season");
  EXPECT_FALSE(TeamNumbers::fromJson(QJsonArray{}));
}

TEST(TrainingBoardRecordTest, RoundsFreshnessAndReadsRiders) {
  struct Case {
    std::optional<double> value;
    const char* number;
    const char* form;
    bool tired;
  };
  // Halves round up, so 2.5 gives 3, and -0.4 gives a plain 0 without a sign. The form label adds
  // a plus and uses the true minus sign, where trainingNumber has a hyphen. Tiredness goes by the
  // unrounded value with -20 included: -19.6 is shown as −20 but is not tired.
  const Case cases[] = {{-20.4, "-20", "−20", true},  {-19.6, "-20", "−20", false}, {-20.0, "-20", "−20", true},
                        {0.4, "0", "0", false},        {0.6, "1", "+1", false},      {-0.4, "0", "0", false},
                        {2.5, "3", "+3", false},       {std::nullopt, "—", "—", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(trainingNumber(c.value), QString::fromUtf8(c.number));
    EXPECT_EQ(formLabel(c.value), QString::fromUtf8(c.form));
    EXPECT_EQ(formIsTired(c.value), c.tired);
  }
  // Two of the three riders lack a usable id and are dropped. Counts given as text are converted,
  // and 12.9 is cut to 12, not rounded to 13.
  const std::optional<TrainingBoard> b = TrainingBoard::fromJson(parse(
      R"({"riders":[{"rider_id":""},{"name":"x"},{"rider_id":"a","is_me":true,
          "training":{"rides_7d":"3","load_7d":12.9,"power":{"w5s":null,"w1m":null,"w5m":null,"w20m":null}}}]})"));
  ASSERT_TRUE(b);
  EXPECT_FALSE(b->canViewTraining);
  ASSERT_EQ(b->riders.size(), 1);
  EXPECT_EQ(b->me()->riderId, "a");
  EXPECT_EQ(b->riders.front().training->rides7d, 3);
  EXPECT_EQ(b->riders.front().training->load7d, 12);
  EXPECT_FALSE(b->riders.front().training->power);  // all four null: no power record
}

}  // namespace
}  // namespace qor
