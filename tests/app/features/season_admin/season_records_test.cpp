// The season records read from the backend's answers, and the rules and
// texts built on them.
#include "app/core/utils/record_format_error.h"
#include "app/features/season_admin/season_admin_api.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qor {
namespace {

// The check on the parse error does not stop the test: a malformed literal is reported with its
// text, and the test then goes on with an empty object. Valid JSON that is not an object, such as
// a list, also comes back empty but without a report.
QJsonObject obj(const char* text) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(text), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
  return doc.object();
}

// The text is wrapped in an object because the document parser takes an object or a list at the
// top level, not a bare value. It is spliced in unquoted, so 3.7 arrives as a number, and a case
// that wants text must bring its own escaped quotes.
QJsonValue value(const char* text) {
  const QByteArray json = QByteArray("{\"v\":") + text + "}";
  return obj(json.constData()).value("v");
}

TEST(SeasonRecords, TheLenientIntegerReaderTruncatesParsesTextAndRefusesWhatDoesNotFit) {
  // Numbers are cut toward zero, so -2.9 gives -2 and not -3. Text must hold a whole number once
  // its blanks are trimmed: the number 3.7 is read as 3, but the text "7.5" is refused. 2147483647
  // is the last value that fits; one more gives the default, not a wrapped number.
  struct Case {
    const char* json;
    int expected;
  } cases[] = {
      {"3.7", 3},  {"-2.9", -2}, {"\"7\"", 7},   {"\" 12 \"", 12}, {"\"7.5\"", -1}, {"\"seven\"", -1},
      {"true", -1}, {"null", -1}, {"[1]", -1},   {"1e20", -1},     {"-1e20", -1},   {"2147483647", 2147483647},
      {"2147483648", -1}, {"\"99999999999\"", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(readIntOrDefault(value(c.json), -1), c.expected) << c.json;
  // JSON text cannot spell an undefined value, so it is built directly. The default is 8 here, not
  // -1, which shows that the caller's own default comes back.
  EXPECT_EQ(readIntOrDefault(QJsonValue(QJsonValue::Undefined), 8), 8);
}

TEST(SeasonRecords, AnEmptyReadinessAnswerIsARegistrationSeasonWithNothingChecked) {
  const SeasonReadiness r = SeasonReadiness::fromMap({});
  EXPECT_EQ(r.status, "registration");
  EXPECT_FALSE(r.ready || r.canOpen || r.onHold || r.opened());
  EXPECT_TRUE(r.checks.isEmpty());
  EXPECT_EQ(r.stageTotal, 0);
  EXPECT_EQ(r.stagesCancelled, 0);
  EXPECT_TRUE(r.stepDone(BuilderStep::calendar)) << "a step without checks is done";
  // Text that spells true is not true, so a season is never ready by a loose conversion.
  EXPECT_FALSE(SeasonReadiness::fromMap(obj(R"({"ready": "true", "can_open": 1})")).ready);

  // A readable stage_total wins over the length of the stages list: "7" beside five stages gives
  // 7. When it cannot be read, as with "many", the five stages are counted, and with no list
  // either the total is 0.
  struct Case {
    const char* json;
    int total;
  } totals[] = {{R"({"stages": [1, 2, 3, 4, 5]})", 5},
                {R"({"stage_total": "7", "stages": [1, 2, 3, 4, 5]})", 7},
                {R"({"stage_total": "many", "stages": [1, 2, 3, 4, 5]})", 5},
                {R"({"stage_total": 1e30})", 0}};
  for (const Case& c : totals) EXPECT_EQ(SeasonReadiness::fromMap(obj(c.json)).stageTotal, c.total) << c.json;

  // A missing field takes its default, but these fields throw when present with the wrong type.
  // The list is checked down to its entries, so one bad check refuses the whole answer.
  for (const char* bad : {R"({"status": 3})", R"({"checks": {}})", R"({"checks": [3]})",
                          R"({"checks": [{"key": 5}]})", R"({"checks": [{"level": true}]})"})
    EXPECT_THROW(SeasonReadiness::fromMap(obj(bad)), RecordFormatError) << bad;
}

TEST(SeasonRecords, AChecksStepIsItsTruncatedNumberFromOneToSix) {
  struct Case {
    const char* step;
    std::optional<BuilderStep> expected;
  } cases[] = {{"4", BuilderStep::calendar}, {"4.9", BuilderStep::calendar}, {"1", BuilderStep::basics},
               {"6", BuilderStep::open},     {"7", std::nullopt},            {"0", std::nullopt},
               {"-1", std::nullopt},         {"\"4\"", std::nullopt},        {"null", std::nullopt}};
  for (const Case& c : cases) {
    // The step is spliced in without quotes, so 4.9 is a number and is cut to 4, the calendar
    // step, while the quoted "4" stays text and gives no step. This reader is stricter than the
    // one for stage_total, which accepts digits in text.
    const QByteArray json = QByteArray(QByteArray(R"({"key": "stages", "step": )") + c.step + "}");
    EXPECT_EQ(SeasonReadinessCheck::fromMap(obj(json.constData())).step, c.expected) << c.step;
  }
  // A check that says nothing counts as a failed error, so an incomplete answer holds the season
  // back rather than letting it through.
  const SeasonReadinessCheck bare = SeasonReadinessCheck::fromMap({});
  EXPECT_EQ(bare.level, "error");
  EXPECT_FALSE(bare.ok);
  EXPECT_FALSE(SeasonReadinessCheck::fromMap(obj(R"({"ok": "yes"})")).ok) << "only true is ok";
}

TEST(SeasonRecords, AStepIsDoneUnlessOneOfItsErrorsFails) {
  // Each entry covers a different case: a failing warning, a failing error beside a passing one in
  // the same step, and a failing error whose step is out of range.
  const SeasonReadiness r = SeasonReadiness::fromMap(obj(R"({"status": "registration", "checks": [
      {"key": "divisions", "ok": false, "level": "warning", "step": 2},
      {"key": "teams", "ok": false, "level": "error", "step": 3},
      {"key": "zwift_ids", "ok": true, "level": "error", "step": 3},
      {"key": "stages", "ok": false, "level": "error", "step": 7}]})"));
  EXPECT_TRUE(r.stepDone(BuilderStep::divisions)) << "a failing warning lets its step count as done";
  EXPECT_FALSE(r.stepDone(BuilderStep::teams));
  // Passing checks are returned along with failing ones, so a non-empty list does not mean that
  // the step has work left.
  EXPECT_EQ(r.forStep(BuilderStep::teams).size(), 2);
  EXPECT_TRUE(r.stepDone(BuilderStep::calendar)) << "step 7 belongs to no step";
  // No check names the open step, and a step without checks would otherwise be done. This one also
  // depends on the season's status, which is still registration.
  EXPECT_FALSE(r.stepDone(BuilderStep::open));
  // Only the status changes in the copy. The failing team check stays, so the status alone turns
  // the open step to done.
  SeasonReadiness open = r;
  open.status = QStringLiteral("pre_season");
  EXPECT_TRUE(open.stepDone(BuilderStep::open)) << "opened, whatever fails";
}

TEST(SeasonRecords, ChecksAreLabelledByKeyAndSummedUpInOneLine) {
  const auto label = [](const char* key) {
    const QByteArray json = QByteArray(R"({"key": ")") + key + "\"}";
    return SeasonReadinessCheck::fromMap(obj(json.constData())).label();
  };
  EXPECT_EQ(label("published"), "Calendar published");
  EXPECT_EQ(label("timezone"), "League time");
  EXPECT_EQ(label("no_teams"), "Teams");
  // A key without a label of its own is shown as it came, so a check added by the backend still
  // appears.
  EXPECT_EQ(label("something_new"), "something_new");

  // Only failing checks are counted. In the first case two errors give "2 to fix", one warning is
  // added, and the passing error is left out. In the second, two warnings and one info make "3
  // warnings", so a failure that is not an error counts as a warning. An opened season ignores its
  // failing checks altogether.
  struct Case {
    const char* json;
    const char* summary;
  } cases[] = {
      {R"({"checks": [{"ok": false, "level": "error"}, {"ok": false, "level": "error"},
                      {"ok": false, "level": "warning"}, {"ok": true, "level": "error"}]})",
       "2 to fix \u00b7 1 warning"},
      {R"({"ready": true, "on_hold": true, "checks": [{"ok": false, "level": "warning"},
          {"ok": false, "level": "warning"}, {"ok": false, "level": "info"}]})",
       "Ready \u2014 waiting for the hold \u00b7 3 warnings"},
      {R"({"status": "pre_season", "checks": [{"ok": false, "level": "error"}]})", "Pre-season is open"},
      {R"({"ready": true})", "Ready to open pre-season"},
  };
  for (const Case& c : cases) EXPECT_EQ(readinessSummary(SeasonReadiness::fromMap(obj(c.json))), QString::fromUtf8(c.summary));
}

TEST(SeasonRecords, AMovementSummarisesItsStateAndFailsOnWrongTypes) {
  // A direction with a count of zero is left out, so 3 promoted and 0 relegated reads "3 up". A
  // pending movement without counts still says that teams move, while an empty answer means nobody
  // does. Once applied, the counts are no longer shown.
  struct Case {
    const char* json;
    const char* summary;
  } cases[] = {
      {R"({"state": "pending", "promoted": 3, "relegated": 0})",
       "Promotion / relegation: 3 up \u2014 apply or skip it before archiving"},
      {R"({"state": "pending", "promoted": 2.9, "relegated": 2})",
       "Promotion / relegation: 2 up \u00b7 2 down \u2014 apply or skip it before archiving"},
      {R"({"state": "pending"})", "Promotion / relegation: teams move \u2014 apply or skip it before archiving"},
      {R"({"state": "applied", "promoted": 1})", "Promotion / relegation applied"},
      {R"({"state": "skipped", "reason": "   "})", "Promotion / relegation skipped"},
      {R"({"state": "skipped", "reason": "Too few teams"})", "Promotion / relegation skipped: Too few teams"},
      {R"({})", "Promotion / relegation: nobody moves"},
  };
  for (const Case& c : cases) EXPECT_EQ(SeasonMovement::fromMap(obj(c.json)).summary(), QString::fromUtf8(c.summary)) << c.json;
  // A blank reason is dropped on reading, so code that tests for a reason need not trim it first.
  EXPECT_FALSE(SeasonMovement::fromMap(obj(R"({"state": "skipped", "reason": " "})")).reason);
  // Counts must be real numbers here: the text "3" throws, although the lenient integer reader
  // would take it.
  for (const char* bad : {R"({"state": 1})", R"({"promoted": "3"})", R"({"reason": 4})", R"({"stayed": "6"})",
                          R"({"archive_blockers": "none"})"})
    EXPECT_THROW(SeasonMovement::fromMap(obj(bad)), RecordFormatError) << bad;
}

TEST(SeasonRecords, SeasonBasicsReadTheirRowWithDefaults) {
  // Each fragment starts with its own comma, so the empty one leaves the key out entirely. A
  // config that is missing, null or plain text reads as an empty one, and every setting falls back
  // to its default.
  for (const char* config : {"", R"(, "config": null)", R"(, "config": "x")"}) {
    const QByteArray json = QByteArray(R"({"id": "s1")") + config + "}";
    const SeasonBasics s = SeasonBasics::fromRow(obj(json.constData()));
    EXPECT_TRUE(s.config.isEmpty());
    EXPECT_EQ(s.timezone, "Europe/Copenhagen");
    EXPECT_EQ(s.reserves, 2);
    EXPECT_EQ(s.deadlineHours, 24);
    EXPECT_EQ(s.lineupSize, 8);
    EXPECT_FALSE(s.lineupScoring);
    EXPECT_EQ(s.status, "registration");
  }
  // The line-up size comes from the row itself and may be text, while the reserves, deadline and
  // scoring come from the config. Reserves of 3.5 are cut to 3, but a deadline of 1e40 is replaced
  // by 24, not clamped to the largest integer.
  const SeasonBasics s = SeasonBasics::fromRow(obj(R"({"id": "s1", "name": "Season 5",
      "start_date": "2027-03-01T00:00:00+00:00", "end_date": "2027-06", "max_race_lineup": "6",
      "setup_at": "2026-12-25T12:00:00Z",
      "config": {"timezone": "Europe/Oslo", "lineup_reserves": 3.5, "lineup_deadline_hours": 1e40,
                 "lineup_scoring": true, "calendar_template": {"plan": "auto"}}})"));
  EXPECT_EQ(s.startDate, QDate(2027, 3, 1));
  EXPECT_FALSE(s.endDate) << "shorter than a date";
  EXPECT_EQ(s.timezone, "Europe/Oslo");
  EXPECT_EQ(s.lineupSize, 6);
  EXPECT_EQ(s.reserves, 3);
  EXPECT_EQ(s.deadlineHours, 24) << "a number beyond the range takes the default";
  EXPECT_TRUE(s.lineupScoring);
  ASSERT_TRUE(s.setupAt);
  EXPECT_EQ(s.setupAt->toUTC(), QDateTime(QDate(2026, 12, 25), QTime(12, 0), Qt::UTC));
  EXPECT_TRUE(s.calendarTemplate());
  EXPECT_EQ(SeasonBasics::fromRow(obj(R"({"config": {"timezone": "  "}})")).timezone, "Europe/Copenhagen");
  // A config of the wrong type is tolerated, but a wrong type for the time zone inside a proper
  // config throws.
  for (const char* bad : {R"({"id": 5})", R"({"name": []})", R"({"status": false})", R"({"config": {"timezone": 3}})"})
    EXPECT_THROW(SeasonBasics::fromRow(obj(bad)), RecordFormatError) << bad;
}

TEST(SeasonRecords, SeasonBasicsValidateInOrderCountingWhatAReaderSees) {
  // Only the name and dates need setting, as the other defaults already pass. The assertion is
  // fatal because every case below changes one field of this valid season.
  SeasonBasics ok;
  ok.name = QStringLiteral("Season 5");
  ok.startDate = QDate(2027, 3, 1);
  ok.endDate = QDate(2027, 6, 1);
  ASSERT_FALSE(ok.validate());
  // Each change is made to a fresh copy, so cases cannot affect one another. Validation returns a
  // message or nothing, and nothing is turned into "ok" for comparison.
  const auto with = [&](auto change) {
    SeasonBasics s = ok;
    change(s);
    return s.validate().value_or(QStringLiteral("ok"));
  };
  const QString name = QStringLiteral("The season needs a name (1\u201360 characters)");
  EXPECT_EQ(with([](SeasonBasics& s) { s.name = QStringLiteral("   "); }), name);
  EXPECT_EQ(with([](SeasonBasics& s) { s.name = QStringLiteral("  ") + QString(61, 'x') + QStringLiteral(" "); }), name);
  EXPECT_EQ(with([](SeasonBasics& s) { s.name = QString(60, 'x'); }), "ok");
  // Sixty flags are 120 code points and 240 UTF-16 units, but sixty characters.
  EXPECT_EQ(with([](SeasonBasics& s) { s.name = QString::fromUtf8("\U0001F1F3\U0001F1F1").repeated(60); }), "ok");
  EXPECT_EQ(with([](SeasonBasics& s) { s.endDate.reset(); }), "Pick a start and an end date");
  // Equal dates are refused: the end must fall strictly after the start.
  EXPECT_EQ(with([](SeasonBasics& s) { s.endDate = s.startDate; }), "The season must start before it ends");
  EXPECT_EQ(with([](SeasonBasics& s) { s.lineupSize = 0; }), "The line-up size must be 1\u201320 riders");
  EXPECT_EQ(with([](SeasonBasics& s) { s.lineupSize = 21; }), "The line-up size must be 1\u201320 riders");
  // Zero reserves are allowed, unlike a line-up size of zero.
  EXPECT_EQ(with([](SeasonBasics& s) { s.reserves = 0; }), "ok");
  EXPECT_EQ(with([](SeasonBasics& s) { s.reserves = 11; }), "Reserves must be 0\u201310");
  EXPECT_EQ(with([](SeasonBasics& s) { s.deadlineHours = 336; }), "ok");
  EXPECT_EQ(with([](SeasonBasics& s) { s.deadlineHours = 337; }),
            "The line-up deadline must be 1\u2013336 hours before the race");
}

TEST(SeasonRecords, SeasonBasicsSendOnlyTheLineupSettingsOfTheirConfig) {
  // The row has no id and no dates, and its config holds two keys that must not be sent. The name
  // carries blanks to show where trimming happens.
  SeasonBasics s = SeasonBasics::fromRow(obj(R"({"name": " Season 6 ", "max_race_lineup": 6,
      "config": {"calendar_template": {"plan": "auto"}, "lineup_reserves": 1, "other": 1}})"));
  // Missing values are sent as explicit nulls, and unset line-up settings are sent with their
  // defaults. The calendar template and the unknown key stay behind, and the line-up size travels
  // beside the config, not in it.
  EXPECT_EQ(s.toParams(), obj(R"({"p_id": null, "p_name": "Season 6", "p_start": null, "p_end": null,
      "p_config": {"timezone": "Europe/Copenhagen", "lineup_reserves": 1, "lineup_deadline_hours": 24,
                   "lineup_scoring": false}, "p_max_race_lineup": 6})"));
  // The name and start date are set here only to prove that they are not copied.
  SeasonBasics other;
  other.name = QStringLiteral("Other");
  other.startDate = QDate(2020, 1, 1);
  other.timezone = QStringLiteral("Europe/London");
  other.lineupSize = 5;
  other.lineupScoring = true;
  const SeasonBasics copied = s.copySettingsFrom(other);
  // The blanks are still there: trimming happens while the parameters are built and leaves the
  // season itself unchanged.
  EXPECT_EQ(copied.name, " Season 6 ");
  EXPECT_FALSE(copied.startDate);
  EXPECT_EQ(copied.timezone, "Europe/London");
  EXPECT_EQ(copied.lineupSize, 5);
  EXPECT_TRUE(copied.lineupScoring);
  // The config is kept whole, so copying settings does not bring over or erase a calendar
  // template.
  EXPECT_EQ(copied.config, s.config);
}

TEST(SeasonRecords, PickerDaysAreCalendarDaysAcrossAClockChange) {
  SeasonBasics s;
  // 60 days from 1 March cross the spring clock change: still the 30 April.
  EXPECT_EQ(basicsPickerFirstDate(true, s, QDate(2027, 3, 1)), QDate(2027, 4, 30));
  // Without a start date the start picker opens on the given day, with no offset.
  EXPECT_EQ(basicsPickerFirstDate(false, s, QDate(2027, 3, 1)), QDate(2027, 3, 1));
  s.startDate = QDate(2027, 9, 1);
  // A known start date replaces the given day as the base: 30 days from 1 September is 1 October,
  // and 30 more is 31 October.
  EXPECT_EQ(basicsPickerFirstDate(true, s, QDate(2027, 3, 1)), QDate(2027, 10, 31));
  s.endDate = QDate(2027, 12, 1);
  // An end date already chosen wins over the 60-day suggestion.
  EXPECT_EQ(basicsPickerFirstDate(true, s, QDate(2027, 3, 1)), QDate(2027, 12, 1));
  EXPECT_EQ(restartFirstSelectableDay(QDate(2027, 3, 27)), QDate(2027, 3, 28));
}

TEST(SeasonRecords, ADivisionReadsItsRowAndSummarisesItsRules) {
  // Missing limits have their own wording: a range with neither end is "open", a missing cap is
  // "none", and a missing roster range reads 1–999.
  const AdminDivision bare = AdminDivision::fromRow(obj(R"({"id": "d1", "name": "Pro"})"));
  EXPECT_EQ(bare.summary(), QString::fromUtf8("\u21910 \u21930 \u00b7 roster 1\u2013999 \u00b7 rider ZRS open \u00b7 "
                                              "team ZRS open \u00b7 cap none \u00b7 prize 0"));
  // The tier is cut from 2.9 to 2. A range with only an upper end uses the "at most" sign, and a
  // whole number such as 1500.0 is shown without decimals while 550.5 keeps its own.
  const AdminDivision d = AdminDivision::fromRow(obj(R"({"tier": 2.9, "promotion_spots": 1, "relegation_spots": 2,
      "min_rider_zrs": 300, "max_rider_zrs": 550.5, "max_team_zrs_total": 2000, "salary_cap_credits": 15000,
      "prize_pool": 1500.0})"));
  EXPECT_EQ(d.tier, 2);
  EXPECT_EQ(d.summary(), QString::fromUtf8("\u21911 \u21932 \u00b7 roster 1\u2013999 \u00b7 rider ZRS 300\u2013550.5 \u00b7 "
                                           "team ZRS \u2264 2000 \u00b7 cap 15000 \u00b7 prize 1500"));
  EXPECT_EQ(AdminDivision::range(250.0, std::nullopt), QString::fromUtf8("\u2265 250"));
  EXPECT_EQ(AdminDivision::num(5.5), "5.5");
  // Negative zero must not show its sign.
  EXPECT_EQ(AdminDivision::num(-0.0), "0");
  // Integer fields outside the 32-bit range throw instead of wrapping or taking a default:
  // 4294967296 is 2 to the power 32 and would become 0 if its upper bits were dropped.
  for (const char* bad : {R"({"tier": "1"})", R"({"name": 3})", R"({"prize_pool": "5"})", R"({"tier": 4294967296})",
                          R"({"max_roster_size": -3e9})", R"({"salary_cap_credits": 1e30})", R"({"min_rider_zrs": true})"})
    EXPECT_THROW(AdminDivision::fromRow(obj(bad)), RecordFormatError) << bad;
  // JSON has no way to write infinity, so the field is set directly, as a form could leave it.
  AdminDivision formed;
  formed.maxRiderZrs = std::numeric_limits<double>::infinity();
  EXPECT_FALSE(formed.numbersFinite());
}

TEST(SeasonRecords, TheLeagueClockTakesWhatItCanReadAndSaysWhenItReadNothing) {
  // Each field falls back by itself, so one bad value does not discard the others. Weekdays 0 and
  // 8 both give 3, while the text "6" is accepted. Times are normalised: "7:05" gains a zero and "
  // 19:45:00" loses its blank and seconds, but "24:00" is refused. Even a time zone of the wrong
  // type gives the default here and does not throw.
  struct Case {
    const char* json;
    const char* zone;
    int weekday;
    const char* time;
  } cases[] = {
      {R"({})", "Europe/Copenhagen", 3, "20:00"},
      {R"({"timezone": " Europe/London ", "default_weekday": 5, "default_local_time": "7:05"})", "Europe/London", 5, "07:05"},
      {R"({"timezone": "  ", "default_weekday": 0, "default_local_time": "24:00"})", "Europe/Copenhagen", 3, "20:00"},
      {R"({"default_weekday": 8, "default_local_time": "noon"})", "Europe/Copenhagen", 3, "20:00"},
      {R"({"default_weekday": "6", "default_local_time": " 19:45:00"})", "Europe/Copenhagen", 6, "19:45"},
      {R"({"timezone": 4, "default_weekday": 1e12})", "Europe/Copenhagen", 3, "20:00"},
  };
  for (const Case& c : cases) {
    const LeagueClock clock = LeagueClock::fromRow(obj(c.json));
    EXPECT_EQ(clock.timezone, c.zone) << c.json;
    EXPECT_EQ(clock.defaultWeekday, c.weekday) << c.json;
    EXPECT_EQ(clock.defaultLocalTime, c.time) << c.json;
    // Falling back to defaults is not reported as a problem.
    EXPECT_FALSE(clock.problem());
  }
  EXPECT_EQ(LeagueClock::fromRow(std::nullopt), LeagueClock());
  // The values alone could not tell a failed read from an empty row, so the failed one carries a
  // message.
  EXPECT_EQ(LeagueClock::unread().problem(), "League time could not be read: check the time zone and start time.");
}

TEST(SeasonRecords, StageTicksHoldsAndUnfinishedStagesReadTheirAnswers) {
  EXPECT_EQ(StageTickResult::fromJson(obj(R"({"changed": 1})")).message(), "1 stage change");
  EXPECT_EQ(StageTickResult::fromJson(obj(R"({"changed": 3.2})")).message(), "3 stage changes");
  EXPECT_EQ(StageTickResult::fromJson(obj(R"({})")).message(), "All stage statuses already up to date");
  // Four entries give three failures: the bare text is not an object and is skipped, while the
  // empty object is kept as "Tick (unknown)". An entry with a stage number is named by it,
  // otherwise by its phase, and a missing error text becomes "failed".
  const StageTickResult failed = StageTickResult::fromJson(obj(R"({"changed": 2, "errors": [
      {"stage_number": 4, "error": "no route"}, {"phase": "lock"}, "bare text", {}]})"));
  EXPECT_EQ(failed.message(), QString::fromUtf8("2 stage changes \u2014 3 failed: Stage 4: no route; Tick (lock): failed; "
                                                "Tick (unknown): failed"));
  EXPECT_TRUE(failed.hasErrors());
  EXPECT_THROW(StageTickResult::fromJson(obj(R"({"changed": "2"})")), RecordFormatError);
  EXPECT_EQ(SeasonHoldResult::fromMap({}).overdueStages, 0);
  EXPECT_EQ(SeasonHoldResult::fromMap(obj(R"({"overdue_stages": 4})")).overdueStages, 4);

  // Completed stages, stages marked as having no results and cancelled stages are left out,
  // whatever status the cancelled one still shows. Stages 6 and 5 remain and come back in stage
  // order, not in the order of the answer.
  const QList<UnfinishedStage> open = UnfinishedStage::fromRows(obj(R"({"rows": [
      {"stage_number": 6, "status": "lineup_open"},
      {"stage_number": 2, "name": "Flat", "status": "completed"},
      {"stage_number": 3, "status": "results_pending", "no_results": true},
      {"stage_number": 4, "status": "upcoming", "cancelled_at": "2026-01-01T00:00:00Z"},
      {"stage_number": 5, "name": "Crit", "status": "racing"}]})").value("rows").toArray());
  ASSERT_EQ(open.size(), 2);
  EXPECT_EQ(open[0].label(), QString::fromUtf8("Stage 5 \u00b7 Crit \u2014 racing"));
  // Without a name the label drops the separator too, and the underscore in the status becomes a
  // space.
  EXPECT_EQ(open[1].label(), QString::fromUtf8("Stage 6 \u2014 lineup open"));
}

TEST(SeasonRecords, StatusLinesCountWordsAndPickTheirTone) {
  // The slates are missing from the answer and count as 0, which still appears in the line. A
  // count of one takes the singular.
  const SeasonSetupCounts partial = SeasonSetupCounts::fromAnswer(obj(R"({"divisions": 2, "teams_placed": 1})"));
  EXPECT_EQ(partial.text(), QString::fromUtf8("Setup \u00b7 2 divisions \u00b7 1 team \u00b7 0 slates"));
  EXPECT_EQ(partial.tone(), SeasonLineTone::warning);
  const SeasonSetupCounts full = SeasonSetupCounts::fromAnswer(obj(R"({"divisions": 2, "teams_placed": 14, "slates": 14})"));
  EXPECT_EQ(full.text(), QString::fromUtf8("Setup \u00b7 2 divisions \u00b7 14 teams \u00b7 14 slates"));
  EXPECT_EQ(full.tone(), SeasonLineTone::muted);

  const SeasonReadinessLineText held = SeasonReadinessLineText::of(SeasonReadiness::fromMap(obj(R"({"ready": true, "on_hold": true})")));
  EXPECT_EQ(held.text, QString::fromUtf8("Readiness: Ready \u2014 waiting for the hold"));
  // A season that is ready but on hold still gets the warning tone.
  EXPECT_EQ(held.tone, SeasonLineTone::warning);
  const SeasonReadinessLineText missing =
      SeasonReadinessLineText::of(SeasonReadiness::fromMap(obj(R"({"checks": [{"ok": false}]})")));
  EXPECT_EQ(missing.text, QString::fromUtf8("Readiness: 1 to fix \u2014 continue building"));
  // The accessible text uses a full stop where the visible line has a dash.
  EXPECT_EQ(missing.accessible, "Readiness: 1 to fix. Continue building");
  EXPECT_EQ(missing.tone, SeasonLineTone::error);

  const SeasonMovement pending = SeasonMovement::fromMap(obj(R"({"state": "pending", "promoted": 1, "relegated": 1})"));
  // The flag is tested before the movement: when it is set, the button shows even though a pending
  // movement is at hand.
  EXPECT_EQ(seasonMovementShows(false, std::nullopt), SeasonMovementShows::nothing);
  EXPECT_EQ(seasonMovementShows(true, pending), SeasonMovementShows::promoRelButton) << "a failed reload hides the old line";
  EXPECT_EQ(seasonMovementShows(false, pending), SeasonMovementShows::movementLine);
  EXPECT_EQ(movementTone(pending), SeasonLineTone::warning);
  EXPECT_EQ(movementTone(SeasonMovement{}), SeasonLineTone::muted);
  EXPECT_EQ(movementFirstText(pending, QStringLiteral("Season 3")),
            QString::fromUtf8("Season 3 can be archived once promotion / relegation is decided (1 up \u00b7 1 down): apply "
                              "the moves, or skip them with a reason so every team keeps its division."));
  // With no counts the brackets are left out as well, so the colon follows "decided" directly.
  EXPECT_TRUE(movementFirstText(SeasonMovement{}, QStringLiteral("S")).startsWith("S can be archived once promotion / relegation is decided: "));
}

}  // namespace
}  // namespace qor
