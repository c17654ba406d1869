// The calendar template's JSON form, its checks, how a season's first
// template is chosen, and the generation and route answers.
#include "app/core/utils/record_format_error.h"
#include "app/features/season_admin/season_admin_api.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace qor {
namespace {

// Text that does not parse is reported but does not stop the test: the caller then gets an empty
// object. The root has to be a JSON object, as an array would also come back empty.
QJsonObject obj(const char* text) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(text), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
  return doc.object();
}

// A template that passes validate(). Only the first race and the mix are set; the weekday, time,
// deadline and distance range are the type's defaults. A test changes one thing on it to see that
// thing's effect.
CalendarTemplate valid() {
  CalendarTemplate t;
  t.firstRace = QDate(2027, 3, 3);
  t.mix = CalendarTemplate::defaultMix();
  return t;
}

TEST(CalendarTemplate, WritesAMixOrAPlanSortedSoThatPickingOrderDoesNotMatter) {
  CalendarTemplate t = valid();
  // A type with count 0 is left out of the written mix, and "stages" is the sum, here 0 + 2.
  t.mix = {{QStringLiteral("flat"), 0}, {QStringLiteral("hilly"), 2}};
  t.weekdays = {5, 2};
  t.skipDates = {QDate(2027, 4, 1), QDate(2027, 3, 10)};
  const QJsonObject json = t.toJson();
  EXPECT_EQ(json, obj(R"({"first_race": "2027-03-03", "weekdays": [2, 5], "local_time": "20:00", "stages": 2,
      "skip_dates": ["2027-03-10", "2027-04-01"], "deadline_hours": 24, "plan": "auto", "mix": {"hilly": 2},
      "distance_km": [25, 45], "event_only_routes": false})"));
  CalendarTemplate same = t;
  same.weekdays = {2, 5};
  same.skipDates = {QDate(2027, 3, 10), QDate(2027, 4, 1)};
  EXPECT_EQ(same.toJson(), json);

  // The three entries cover what a plan may leave open: route and laps given, neither given, and
  // laps without a route. Missing values are left out of the JSON rather than written as null.
  CalendarTemplate planned = t.copyWith({.plan = QList<PlanEntry>{{QStringLiteral("hilly"), 9005, 2},
                                                                  {QStringLiteral("flat"), std::nullopt, std::nullopt},
                                                                  {QStringLiteral("hilly"), std::nullopt, 1}}});
  const QJsonObject written = planned.toJson();
  EXPECT_FALSE(written.contains("mix"));
  EXPECT_EQ(written.value("stages"), 3);
  // The list is wrapped in "p" because obj() can only return an object.
  EXPECT_EQ(written.value("plan"), obj(R"({"p": [{"type": "hilly", "route_id": 9005, "laps": 2}, {"type": "flat"},
      {"type": "hilly", "laps": 1}]})").value("p"));
  const CalendarTemplate back = CalendarTemplate::fromJson(written);
  EXPECT_EQ(back.plan, planned.plan);
  // The mix is not written beside a plan, so reading counts the plan's types instead: two hilly
  // and one flat.
  EXPECT_EQ(back.mix, (StageMix{{"hilly", 2}, {"flat", 1}})) << "leaving the plan starts from its type counts";
  // Dropping the plan takes a flag of its own, since a field left out of copyWith keeps its
  // present value.
  EXPECT_FALSE(back.copyWith({.clearPlan = true}).plan);
  EXPECT_EQ(back.copyWith({}).firstRace, t.firstRace) << "no copy removes the first race";
}

TEST(CalendarTemplate, ReadsAStoredTemplateLeniently) {
  const CalendarTemplate d = CalendarTemplate::fromJson(obj(R"({"plan": "auto"})"));
  EXPECT_EQ(d.stageCount(), 8);
  EXPECT_EQ(d.weekdays, QList<int>{3});
  EXPECT_EQ(d.localTime, "20:00");
  EXPECT_EQ(d.deadlineHours, 24);
  EXPECT_EQ(d.distanceMin, 25);
  EXPECT_EQ(d.distanceMax, 45);
  EXPECT_FALSE(d.plan);
  EXPECT_FALSE(d.firstRace);

  // A timestamp is accepted for its date part, but month and day need two digits: "2027-3-3" gives
  // no date.
  EXPECT_EQ(CalendarTemplate::fromJson(obj(R"({"first_race": "2027-03-03T19:00:00Z"})")).firstRace, QDate(2027, 3, 3));
  EXPECT_FALSE(CalendarTemplate::fromJson(obj(R"({"first_race": "2027-3-3"})")).firstRace);
  // The distance must be a list of exactly two numbers. Otherwise both values go back to 25 and
  // 45, so a half-read pair cannot arise.
  for (const char* distance : {R"({"distance_km": [30]})", R"({"distance_km": [20, 30, 40]})", R"({"distance_km": ["20", 30]})"}) {
    const CalendarTemplate t = CalendarTemplate::fromJson(obj(distance));
    EXPECT_EQ(t.distanceMin, 25) << distance;
    EXPECT_EQ(t.distanceMax, 45) << distance;
  }
  // Stored days outside Monday to Sunday and repeated days are dropped; counts held to 0-20.
  const CalendarTemplate odd = CalendarTemplate::fromJson(obj(R"({"weekdays": [0, 3, 3.7, 8, -1, 7, "2"],
      "mix": {"flat": -4, "hilly": 50, "time_trial": 2.5, "mountainous": "3", "hidly": 5e20},
      "skip_dates": ["2027-04-01", "soon", 5],
      "deadline_hours": "48"})"));
  EXPECT_EQ(odd.weekdays, (QList<int>{3, 7}));
  EXPECT_EQ(odd.mixCount("flat"), 0);
  EXPECT_EQ(odd.mixCount("hilly"), 20);
  EXPECT_EQ(odd.mixCount("time_trial"), 2);
  EXPECT_EQ(odd.mixCount("mountainous"), 0);
  EXPECT_EQ(odd.stageCount(), 22) << "a type the generator does not know counts no stage";
  EXPECT_EQ(odd.skipDates, QList<QDate>{QDate(2027, 4, 1)});
  EXPECT_EQ(odd.deadlineHours, 48);
  // What it writes back reads as itself from then on.
  const QJsonObject written = odd.toJson();
  // Reading may change a stored template, but only once: what is written after that must survive
  // another round unchanged, or a form that nobody touched would seem edited.
  EXPECT_EQ(CalendarTemplate::fromJson(written).toJson(), written);
  // Numbers too large for an integer are dropped: the route becomes unset and the deadline falls
  // back to 24. Laps of -2 are kept as read, and the entry 5 disappears because it is no object.
  const QJsonObject hostile = obj(R"({"first_race": "2027-03-03", "weekdays": [], "deadline_hours": "1e99",
      "plan": [{"type": "hilly", "route_id": 1e30, "laps": -2}, 5], "mix": {"flat": -1, "hilly": 1e20}})");
  const CalendarTemplate read = CalendarTemplate::fromJson(hostile);
  EXPECT_EQ(read.plan, (QList<PlanEntry>{{QStringLiteral("hilly"), std::nullopt, -2}}));
  EXPECT_EQ(read.deadlineHours, 24);
  EXPECT_EQ(CalendarTemplate::fromJson(read.toJson()).toJson(), read.toJson());
}

TEST(CalendarTemplate, ValidatesInOrder) {
  ASSERT_FALSE(valid().validate());
  // Applies one change to a new valid template and returns the message, or "ok" if there is none,
  // so the cases cannot influence each other.
  const auto with = [](auto change) {
    CalendarTemplate t = valid();
    change(t);
    return t.validate().value_or(QStringLiteral("ok"));
  };
  // Two faults at once, where only the first in the order of checks is reported.
  EXPECT_EQ(with([](CalendarTemplate& t) { t.firstRace.reset(); t.weekdays.clear(); }), "Pick the date of the first race");
  EXPECT_EQ(with([](CalendarTemplate& t) { t.weekdays.clear(); }), "Pick at least one race day");
  // The whole text has to match: a trailing line break or a leading letter is refused, and minutes
  // need two digits. The hour may have one, as "7:05" below shows.
  for (const char* time : {"24:00", "7:5", "19:45\n", "x19:45", ""})
    EXPECT_EQ(with([&](CalendarTemplate& t) { t.localTime = QString::fromUtf8(time); }), "The start time must be HH:MM") << time;
  EXPECT_EQ(with([](CalendarTemplate& t) { t.localTime = QStringLiteral("7:05"); }), "ok");
  const QString count = QStringLiteral("A calendar has 1\u201340 stages");
  EXPECT_EQ(with([](CalendarTemplate& t) { t.mix = {{QStringLiteral("flat"), 0}}; }), count);
  // 20 + 20 = 40 is the highest total that passes; the next case, 21 + 20 = 41, is one too many.
  EXPECT_EQ(with([](CalendarTemplate& t) { t.mix = {{QStringLiteral("flat"), 20}, {QStringLiteral("hilly"), 20}}; }), "ok");
  EXPECT_EQ(with([](CalendarTemplate& t) { t.mix = {{QStringLiteral("flat"), 21}, {QStringLiteral("hilly"), 20}}; }), count);
  // The sum is 12 - 2 = 10, within the limit, so only a check of the single counts can find the
  // negative one.
  EXPECT_EQ(with([](CalendarTemplate& t) { t.mix = {{QStringLiteral("flat"), 12}, {QStringLiteral("hilly"), -2}}; }),
            "A stage count cannot be below 0")
      << "a negative count must not pass by lowering the sum";
  // A minimum of 0 is refused with the same message, although 0 is below the maximum of 45. The
  // next case has a real reversal, with 20 below the default minimum of 25.
  EXPECT_EQ(with([](CalendarTemplate& t) { t.distanceMin = 0; }), QString::fromUtf8("The distance range must be min \u2264 max"));
  EXPECT_EQ(with([](CalendarTemplate& t) { t.distanceMax = 20; }), QString::fromUtf8("The distance range must be min \u2264 max"));
  EXPECT_EQ(with([](CalendarTemplate& t) { t.deadlineHours = 0; }),
            "The line-up deadline must be 1\u2013336 hours before the race");
}

TEST(CalendarTemplate, ASeasonStartsFromItsOwnTemplateAnotherSeasonsOrTheLeagueClock) {
  CalendarTemplate stored = valid();
  // The dates lie before, on and after the season's start of 1 March 2028, to show where the cut
  // is made.
  stored.skipDates = {QDate(2028, 2, 28), QDate(2028, 3, 1), QDate(2028, 4, 2)};
  stored.plan = QList<PlanEntry>{{QStringLiteral("mountainous"), 9008, std::nullopt}};
  SeasonBasics own = SeasonBasics::fromRow(QJsonObject{{"config", QJsonObject{{"calendar_template", stored.toJson()}}}});
  SeasonBasics other = own;
  SeasonBasics season;
  season.startDate = QDate(2028, 3, 1);
  season.deadlineHours = 12;
  LeagueClock clock;
  clock.defaultWeekday = 2;
  clock.defaultLocalTime = QStringLiteral("19:00");

  // A season's own template comes first and keeps its own first race.
  EXPECT_EQ(initialCalendarTemplate(own, {}, clock).firstRace, stored.firstRace);
  // The empty season in the list has no template and is passed over for the next one. The reused
  // template takes this season's start as its first race and loses the skip date of 28 February;
  // the one on the start day itself stays.
  const CalendarTemplate reused = initialCalendarTemplate(season, {SeasonBasics{}, other}, clock);
  EXPECT_EQ(reused.firstRace, QDate(2028, 3, 1));
  EXPECT_EQ(reused.skipDates, (QList<QDate>{QDate(2028, 3, 1), QDate(2028, 4, 2)}));
  EXPECT_EQ(reused.plan, stored.plan) << "route ids included";
  // Without a start date there is nothing to compare with, so no skip date is carried over.
  EXPECT_TRUE(stored.reusedFor(std::nullopt).skipDates.isEmpty());

  // No season has a template, so the form is put together: weekday and time from the league clock,
  // first race and the 12-hour deadline from the season, and the default mix of 8 stages.
  const CalendarTemplate fresh = initialCalendarTemplate(season, {SeasonBasics{}}, clock);
  EXPECT_EQ(fresh.firstRace, QDate(2028, 3, 1));
  EXPECT_EQ(fresh.weekdays, QList<int>{2});
  EXPECT_EQ(fresh.localTime, "19:00");
  EXPECT_EQ(fresh.deadlineHours, 12);
  EXPECT_EQ(fresh.stageCount(), 8);
  EXPECT_FALSE(fresh.plan);
}

TEST(CalendarTemplate, ReadsTheGenerationAnswerAndFailsOnWrongShapes) {
  // "slot" stands in for a missing "stage_number", so the first row is stage 2, while the second
  // has both and is 4, not 9. Numbers written as text are read, null laps become 1, and an empty
  // row is still a row, with stage 0 and type flat.
  const CalendarPreview p = CalendarPreview::fromMap(obj(R"({"stages": [
      {"slot": 2, "name": "Alpe", "stage_type": "mountainous", "route_id": "9008", "laps": null, "distance_km": 12.2,
       "local_date": "2027-03-03", "race_date": "2027-03-03T19:00:00Z", "in_range": false, "source": "plan"},
      {"stage_number": 4, "slot": 9}, {}],
      "warnings": ["short", 3], "replaced": "2", "replace_blockers": [{"stage_number": 1, "detail": "raced"}]})"));
  // An answer that does not say counts as a dry run, so a creation is only taken as one when
  // "dry_run" is false.
  EXPECT_TRUE(p.dryRun);
  ASSERT_EQ(p.rows.size(), 3);
  EXPECT_EQ(p.rows[0].stageNumber, 2);
  EXPECT_EQ(p.rows[0].routeId, 9008);
  EXPECT_EQ(p.rows[0].laps, 1);
  EXPECT_FALSE(p.rows[0].inRange);
  EXPECT_EQ(p.rows[0].localDate, QDate(2027, 3, 3));
  ASSERT_TRUE(p.rows[0].raceDate);
  EXPECT_EQ(p.rows[0].raceDate->toUTC().time(), QTime(19, 0));
  EXPECT_EQ(p.rows[1].stageNumber, 4);
  EXPECT_EQ(p.rows[2].stageNumber, 0);
  EXPECT_EQ(p.rows[2].stageType, "flat");
  EXPECT_TRUE(p.rows[2].inRange);
  EXPECT_EQ(p.warnings, (QStringList{"short", "3"}));
  EXPECT_EQ(p.replaced, 2);
  EXPECT_EQ(p.blockers[0].detail, "raced");
  EXPECT_EQ(p.timezone, "Europe/Copenhagen");
  // The plan takes the laps as read, so the null in the answer has become 1.
  EXPECT_EQ(p.asPlan()[0], (PlanEntry{QStringLiteral("mountainous"), 9008, 1}));
  EXPECT_FALSE(CalendarPreview::fromMap(obj(R"({"dry_run": false})")).dryRun);
  // Missing values have defaults, but a value of the wrong kind throws: an object where a list
  // belongs, a number as a list entry, or a number as a name or time zone.
  for (const char* bad : {R"({"stages": {}})", R"({"stages": [1]})", R"({"warnings": "x"})",
                          R"({"replace_blockers": [2]})", R"({"stages": [{"name": 5}]})", R"({"timezone": 1})"})
    EXPECT_THROW(CalendarPreview::fromMap(obj(bad)), RecordFormatError) << bad;

  const RouteOption bare = RouteOption::fromMap({});
  EXPECT_EQ(bare.laps, 1);
  EXPECT_TRUE(bare.inRange);
  EXPECT_FALSE(bare.lap || bare.eventOnly);
  // "event_only" has to be a real true, so the text "yes" reads as false, and an elevation of 30.9
  // is cut to 30 rather than rounded.
  const RouteOption r = RouteOption::fromMap(obj(R"({"route_id": 9001, "laps": 7, "total_km": 28.7, "lap": true,
      "event_only": "yes", "in_range": false, "elevation_m": 30.9})"));
  EXPECT_EQ(r.laps, 7);
  EXPECT_TRUE(r.lap);
  EXPECT_FALSE(r.eventOnly);
  EXPECT_FALSE(r.inRange);
  EXPECT_EQ(r.elevationM, 30);
  EXPECT_THROW(RouteOption::fromMap(obj(R"({"name": 3})")), RecordFormatError);
  EXPECT_EQ(calendarTypeLabel("mountainous"), "Mountain");
  // An unknown type is shown under its own key instead of an empty label.
  EXPECT_EQ(calendarTypeLabel("gravel"), "gravel");
  EXPECT_EQ(mixOf({"hilly", "flat", "hilly"}), (StageMix{{"hilly", 2}, {"flat", 1}}));
}

}  // namespace
}  // namespace qor
