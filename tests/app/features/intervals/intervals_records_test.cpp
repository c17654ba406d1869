/*
 * Feeds hand-written JSON to the training records and checks what they keep, what they drop and
 * what they refuse with RecordFormatError. The parsed values then go on to the helpers that word,
 * sort, scale and draw them. Most of the tests are plain value checks; the sync texts need a
 * virtual clock, and the curve tests paint into images to show that uneven lists can be drawn. How
 * strict the reading is differs by record and field, so a case for one says nothing about another.
 */
#include "app/core/rider/intervals_records.h"
#include "app/core/rider/power_profile.h"
#include "app/core/utils/record_format_error.h"
#include "app/features/intervals/views/training_charts.h"
#include "tests/support/harness/test_helpers.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// Text that is not a JSON object gives an empty object and no error, so a typo in a test row would
// be read as {}.
QJsonObject obj(const char* json) {
  return QJsonDocument::fromJson(QByteArray(json)).object();
}

TEST(IntervalsStatusTest, ReadsTheLinkAndFailsOnAWrongType) {
  // A name of nothing but spaces counts as no name. The fields left out fall back to defaults,
  // with the status "active" and sharing off.
  const IntervalsStatus blank = IntervalsStatus::fromJson(obj(R"({"athlete_name": "   "})"));
  EXPECT_FALSE(blank.athleteName.has_value());
  EXPECT_EQ(blank.status, QStringLiteral("active"));
  EXPECT_EQ(blank.athleteId, QString());
  EXPECT_EQ(blank.days, 0);
  EXPECT_FALSE(blank.shareFitness);

  // A numeric id becomes text, the name is trimmed and 90.7 days are cut to 90, not rounded to 91.
  const IntervalsStatus full = IntervalsStatus::fromJson(
      obj(R"({"athlete_id": 204518, "athlete_name": " Tomas ", "status": "needs_reconnect", "share_fitness": "true",
              "days": 90.7, "activities": 41, "last_sync_at": "2026-12-30T05:10:00Z", "power_profiles": 3})"));
  EXPECT_EQ(full.athleteId, QStringLiteral("204518"));
  EXPECT_EQ(full.athleteName, QStringLiteral("Tomas"));
  EXPECT_TRUE(full.needsReconnect());
  EXPECT_FALSE(full.shareFitness);  // only the value true counts
  EXPECT_EQ(full.days, 90);
  ASSERT_TRUE(full.lastSyncAt.has_value());

  // Days given as the text "3" throw, although a numeric athlete_id is accepted above: the
  // conversion goes one way.
  for (const char* bad : {R"({"athlete_name": 5})", R"({"days": "3"})", R"({"status": true})"})
    EXPECT_THROW(IntervalsStatus::fromJson(obj(bad)), RecordFormatError) << bad;
}

TEST(IntervalsExceptionTest, TheRefusalsReadAsTheRidersTexts) {
  struct Case {
    QJsonValue answer;
    QString error;
    QString message;
  };
  // The answer may be an object, a string that holds JSON, plain text or null. Without a readable
  // error code it becomes intervals_unavailable. For bad_request the reason picks the message,
  // with a general text when there is none, and an unknown code is shown inside the fallback text.
  const QList<Case> cases = {
      {obj(R"({"ok": false})"), QStringLiteral("intervals_unavailable"),
       QStringLiteral("Couldn't reach Intervals.icu. Try again later.")},
      {obj(R"({"ok": false, "error": "rate_limited"})"), QStringLiteral("rate_limited"),
       QStringLiteral("Too many tries — wait an hour and try again.")},
      {QJsonValue(QStringLiteral(R"(  {"error":"bad_request","reason":"consent"})")), QStringLiteral("bad_request"),
       QStringLiteral("Tick the consent box first.")},
      {QJsonValue(QStringLiteral("Bad gateway")), QStringLiteral("intervals_unavailable"),
       QStringLiteral("Couldn't reach Intervals.icu. Try again later.")},
      {obj(R"({"error": "bad_request", "reason": "key_shape"})"), QStringLiteral("bad_request"),
       QStringLiteral("That doesn't look like an Intervals API key.")},
      {obj(R"({"error": "bad_request"})"), QStringLiteral("bad_request"), QStringLiteral("Something was missing in the request.")},
      {obj(R"({"error": "invalid_key"})"), QStringLiteral("invalid_key"),
       QStringLiteral("Intervals.icu didn't accept that key. Copy it again from Settings → Developer settings.")},
      {obj(R"({"error": "quantum_flux"})"), QStringLiteral("quantum_flux"), QStringLiteral("Something went wrong (quantum_flux).")},
      {QJsonValue(), QStringLiteral("intervals_unavailable"), QStringLiteral("Couldn't reach Intervals.icu. Try again later.")},
  };
  for (const Case& c : cases) {
    const IntervalsException e = IntervalsException::fromResponse(c.answer);
    EXPECT_EQ(e.error(), c.error);
    EXPECT_EQ(e.message(), c.message);
    EXPECT_EQ(e.toString(), c.message);
  }
}

// The virtual clock stands still between building a time and wording it, so cases one second
// either side of a limit are exact.
class LastSyncedTextTest : public VirtualTimeTest {};

// "last synced" counts whole units down from the clock: minutes, hours under
// 48, then days; a time a little ahead of the clock is "just now".
TEST_F(LastSyncedTextTest, CountsMinutesHoursUnderTwoDaysThenDays) {
  const QDateTime now = clock.nowDateTime().toLocalTime();
  struct Case {
    QDateTime time;
    const char* text;
  };
  // Units are cut, not rounded: 47 h 59 min is 172740 s and still reads 47 h, while 172800 s is
  // the first value told in days. Likewise 59 s is "just now" and 60 s is 1 min.
  for (const Case& c : {Case{now.addSecs(30), "last synced just now"}, Case{now.addSecs(-59), "last synced just now"},
                        Case{now.addSecs(-60), "last synced 1 min ago"}, Case{now.addSecs(-59 * 60), "last synced 59 min ago"},
                        Case{now.addSecs(-3600), "last synced 1 h ago"},
                        Case{now.addDays(-1), "last synced 24 h ago"},
                        Case{now.addSecs(-(47 * 3600 + 59 * 60)), "last synced 47 h ago"},
                        Case{now.addSecs(-48 * 3600), "last synced 2 days ago"},
                        Case{now.addDays(-4), "last synced 4 days ago"}, Case{now.addDays(-40), "last synced 40 days ago"}})
    EXPECT_EQ(lastSyncedText(c.time), QString::fromUtf8(c.text)) << c.text;
  // agoText gives the bare age without "last synced"; 5400 s is one and a half hours and reads 1
  // h.
  EXPECT_EQ(training::agoText(now.addSecs(-90 * 60)), QStringLiteral("1 h ago"));
}

TEST(TrainingDayTest, TheDayIsRequiredAndTheLoadsAreNumbersOrNothing) {
  // The text "40" is not taken as a number, so atl stays empty without an error. Form needs both
  // loads and is therefore empty too.
  const TrainingDay d = TrainingDay::fromJson(obj(R"({"day": "2026-12-01", "ctl": 50.5, "atl": "40", "ramp_rate": 1})"));
  EXPECT_EQ(d.ctl, 50.5);
  EXPECT_FALSE(d.atl.has_value());
  EXPECT_FALSE(d.form().has_value());
  // A missing day, a text that is no date and a number in the shape of a date all throw, since a
  // row without its day has no place on the chart.
  for (const char* bad : {R"({"ctl": 1})", R"({"day": "yesterday"})", R"({"day": 20261201})"})
    EXPECT_THROW(TrainingDay::fromJson(obj(bad)), RecordFormatError) << bad;
}

TEST(PowerProfileTest, ACurveOfNullWattsIsEmptyAndRowsWithoutListsFail) {
  // Two durations with no watts behind them count as an empty curve, and the peak is 0 instead of
  // a value read from nothing.
  const training::PowerProfile none =
      training::PowerProfile::fromJson(obj(R"({"window": "90d", "secs": [5, 60], "watts": [null, null]})"));
  EXPECT_TRUE(none.isEmpty());
  EXPECT_EQ(none.maxWatts(), 0);
  // Seconds are cut to whole numbers, 5.9 to 5, but watts keep their fraction. The null at 60 s is
  // passed over when the peak is taken.
  const training::PowerProfile some = training::PowerProfile::fromJson(
      obj(R"({"window": "all", "secs": [5.9, 60], "watts": [900.5, null], "sampled_at": "2026-12-01T03:00:00Z"})"));
  EXPECT_EQ(some.secs.first(), 5);
  EXPECT_EQ(some.maxWatts(), 900.5);
  EXPECT_TRUE(some.sampledAt.has_value());
  // The window name and both lists are required, and a null list is refused where null entries
  // inside a list are not.
  for (const char* bad : {R"({"secs": [], "watts": []})", R"({"window": "90d", "secs": 5, "watts": []})",
                          R"({"window": "90d", "secs": [], "watts": null})"})
    EXPECT_THROW(training::PowerProfile::fromJson(obj(bad)), RecordFormatError) << bad;
}

// A row whose lists differ in length keeps the points both hold, and it
// draws without reading past the shorter list.
TEST(PowerProfileTest, AMismatchedCurveIsCutToTheShorterListAndDraws) {
  // The first row has six durations and two watts, the second two durations and five watts, so the
  // cut is tried from both sides; both end with two points.
  for (const char* row : {R"({"window": "90d", "secs": [1, 5, 60, 300, 1200, 3600], "watts": [950, 800]})",
                          R"({"window": "season", "secs": [5, 60], "watts": [800, 500, 420, 300, 260]})"}) {
    const training::PowerProfile p = training::PowerProfile::fromJson(obj(row));
    EXPECT_EQ(p.secs.size(), 2) << row;
    EXPECT_EQ(p.watts.size(), 2) << row;
    EXPECT_EQ(p.size(), 2);
    QImage image(400, 150, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintPowerCurve(painter, image.size(), p);
    // The painter lets go of the image here, before the chart widget does its own painting.
    painter.end();
    PowerProfileChart chart({p});
    chart.resize(400, 240);
    EXPECT_FALSE(chart.grab().isNull());
  }
  // A record built by hand with lists of different lengths is read as far as both go.
  training::PowerProfile hand;
  // Filling the fields directly skips the cut made by fromJson. Four durations stand against one
  // value, so the readers themselves have to stop after the first point.
  hand.window = QStringLiteral("all");
  hand.secs = {1, 5, 60, 300};
  hand.watts = {1000.0};
  EXPECT_EQ(hand.maxWatts(), 1000.0);
  QImage image(300, 120, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  // Nothing looks at the pixels; the check is that painting returns.
  paintPowerCurve(painter, image.size(), hand);
}

TEST(PowerProfileTest, TicksAndWindows) {
  struct Case {
    int secs;
    const char* label;
  };
  // Labels are cut to the whole unit, so 90 s reads 1m just as 60 s does.
  for (const Case& c : {Case{5, "5s"}, Case{60, "1m"}, Case{90, "1m"}, Case{300, "5m"}, Case{1200, "20m"}, Case{3600, "1h"}})
    EXPECT_EQ(powerTickLabel(c.secs), QString::fromLatin1(c.label));
  // The axis runs from 1 s at 0 to 3600 s at 1, and a longer duration such as 7200 s is held at
  // the right edge.
  EXPECT_EQ(powerFraction(1), 0);
  EXPECT_EQ(powerFraction(3600), 1);
  EXPECT_EQ(powerFraction(7200), 1);
  const auto profile = [](const char* window) {
    training::PowerProfile p;
    p.window = QString::fromLatin1(window);
    p.secs = {5};
    p.watts = {700.0};
    return p;
  };
  // The input order is not kept: a window name outside the known ones comes before "90d", which
  // leaves "all" for the last place.
  const QList<training::PowerProfile> usable = usablePowerProfiles({profile("all"), profile("90d"), profile("custom")});
  ASSERT_EQ(usable.size(), 3);
  EXPECT_EQ(usable[0].window, QStringLiteral("custom"));
  EXPECT_EQ(usable[1].window, QStringLiteral("90d"));
  EXPECT_EQ(powerWindowLabel(QStringLiteral("all")), QStringLiteral("All time"));
}

TEST(FormCurveScaleTest, WidensBelowZeroOnlyForNegativeForm) {
  const auto day = [](double ctl, double atl) {
    TrainingDay d;
    d.ctl = ctl;
    d.atl = atl;
    return d;
  };
  // Form is ctl minus atl, here 10 and 5, so the floor stays at 0. The span is the highest load,
  // 50, with 5 percent of headroom: 52.5.
  const FormCurveScale positive = formCurveScale({day(40, 30), day(50, 45)});
  EXPECT_EQ(positive.lo, 0);
  EXPECT_DOUBLE_EQ(positive.span, 50 * 1.05);
  // 40 minus 60 is a form of -20, and the same 5 percent puts the floor at -21.
  const FormCurveScale negative = formCurveScale({day(40, 60)});
  EXPECT_DOUBLE_EQ(negative.lo, -20 * 1.05);
  // A day without loads has nothing to plot and is dropped.
  EXPECT_EQ(usableTrainingDays({day(1, 2), TrainingDay{}}).size(), 1);
}

TEST(SquadPowerProfileTest, ReadsCountsDurationsAndTheTwentyMinuteValue) {
  // This PowerProfile is the squad's record, a different type from training::PowerProfile above. A
  // null answer reads as zero counts and no durations.
  const PowerProfile none = PowerProfile::fromJson(QJsonValue(QJsonValue::Null));
  EXPECT_EQ(none.sharing, 0);
  EXPECT_EQ(none.of, 0);
  EXPECT_TRUE(none.durations.isEmpty());
  // Numbers written as text are accepted here, so "3" gives 3 and "4.1" gives 4.1, and 6.9 is cut
  // to 6. The bare 7 among the durations is dropped, leaving two, and "n/a" becomes no value
  // instead of an error.
  const PowerProfile p = PowerProfile::fromJson(obj(R"({"sharing": "3", "of": 6.9, "division_sample": 40,
      "durations": [7, {"label": "20 min", "secs": "1200", "ours": "4.1", "division": "n/a"}, {"secs": 300, "division": 5.2}]})"));
  EXPECT_EQ(p.sharing, 3);
  EXPECT_EQ(p.of, 6);
  ASSERT_EQ(p.durations.size(), 2);
  EXPECT_EQ(p.twentyMin(), 4.1);
  EXPECT_FALSE(p.durations[0].division.has_value());
  EXPECT_TRUE(p.hasDivision());
}

}  // namespace
}  // namespace qor::test
