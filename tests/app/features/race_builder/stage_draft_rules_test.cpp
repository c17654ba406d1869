// The checks a stage draft passes before it is saved, the reading of Zwift
// event fields and the route and deadline helpers of the stage editor.
#include "app/features/race_builder/models/race_builder_models.h"

#include <gtest/gtest.h>

#include <functional>

namespace qor {
namespace {

// Checks plain functions on drafts, links, routes and dates, with no window or event loop. Most of
// it is table driven: a case starts from a draft that passes, or from one input, and names the
// exact result, where an empty optional means that a draft is accepted or that a link yields no
// id. The start time is shared, so the deadline cases can be written as offsets from it.
const QDateTime kStart(QDate(2026, 3, 4), QTime(19, 0));

// Has to pass every rule, so that a case fails for its own change alone. The categories differ,
// and the first mapping has Zwift event id 123 while the second has none, which leaves room for
// the mismatch and bad-link cases.
StageDraft validDraft() {
  StageDraft d;
  d.seasonId = QStringLiteral("season");
  d.name = QStringLiteral("Volcano Circuit");
  d.raceStart = kStart;
  d.laps = 2;
  d.mappings = {StageMapping{"d1", "A", std::nullopt, QStringLiteral("123"), std::nullopt},
                StageMapping{"d2", "B", std::nullopt, std::nullopt, std::nullopt}};
  return d;
}

QString zwiftLink(const QString& tail) {
  return QStringLiteral("https://www.zwift.com/") + tail;
}

// The order of the rules is part of what is tested, since the user sees one message at a time:
// name, start, deadline and laps come before the mappings. Categories are compared without outer
// spaces but with case, so "B " clashes with "B" and "b" does not. The deadline must be strictly
// earlier: 18:59 passes for a 19:00 start, 19:00 does not.
TEST(StageDraftRules, TheFirstBrokenRuleIsReported) {
  const QString duplicate = QStringLiteral("Category B is used by two divisions");
  const QString linkMessage = QStringLiteral("The Zwift event link must look like https://www.zwift.com/events/view/<id>");
  const struct {
    const char* name;
    std::function<void(StageDraft&)> change;
    std::optional<QString> message;
  } cases[] = {
      {"valid", [](StageDraft&) {}, std::nullopt},
      {"name only spaces, everything else wrong too",
       [](StageDraft& d) {
         // Three rules are broken at once, and the name is the one that must be reported.
         d.name = QStringLiteral("   ");
         d.raceStart.reset();
         d.laps = 0;
       },
       QStringLiteral("Stage name is required")},
      {"no start but a deadline",
       [](StageDraft& d) {
         // There is nothing to compare the deadline with, so the missing start has to be caught
         // before the deadline rule.
         d.raceStart.reset();
         d.lineupDeadline = kStart;
       },
       QStringLiteral("Race date is required")},
      {"deadline a minute before", [](StageDraft& d) { d.lineupDeadline = kStart.addSecs(-60); }, std::nullopt},
      {"deadline at the start", [](StageDraft& d) { d.lineupDeadline = kStart; },
       QStringLiteral("Lineup deadline must be before the race start")},
      {"no laps", [](StageDraft& d) { d.laps = 0; }, QStringLiteral("Laps must be at least 1")},
      {"B and B with a space", [](StageDraft& d) { d.mappings[0].zpCategory = QStringLiteral("B "); }, duplicate},
      {"B and b", [](StageDraft& d) { d.mappings[0].zpCategory = QStringLiteral("b"); }, std::nullopt},
      {"empty category before its duplicate and Zwift checks",
       [](StageDraft& d) {
         // Both categories are blank, which would also make them duplicates, and the event id is
         // bad. The blank category must win over both.
         d.mappings[0].zpCategory = QStringLiteral(" ");
         d.mappings[0].zwiftEventId = QStringLiteral("x");
         d.mappings[1].zpCategory = QStringLiteral(" ");
       },
       QStringLiteral("Every mapped division needs a ZwiftPower category")},
      {"an earlier mapping's problem first",
       [](StageDraft& d) {
         // Mappings are checked one after another, each completely: the first one's bad id is
         // reported although the second has no category, a rule that comes earlier within a single
         // mapping.
         d.mappings[0].zwiftEventId = QStringLiteral("12a");
         d.mappings[1].zpCategory = QString();
       },
       QStringLiteral("The Zwift event id must be a number")},
      {"19 digits", [](StageDraft& d) { d.mappings[0].zwiftEventId = QStringLiteral("1234567890123456789"); },
       QStringLiteral("The Zwift event id must be a number")},
      {"id 123, link to 124", [](StageDraft& d) { d.mappings[0].zwiftEventUrl = zwiftLink("events/view/124"); },
       QStringLiteral("The Zwift event id and link point at different events")},
      {"id 123, link to 123", [](StageDraft& d) { d.mappings[0].zwiftEventUrl = zwiftLink("events/view/123"); }, std::nullopt},
      {"id 007, link to 7",
       [](StageDraft& d) {
         // Leading zeros do not matter when id and link are compared, so 007 and 7 are the same
         // event.
         d.mappings[0].zwiftEventId = QStringLiteral("007");
         d.mappings[0].zwiftEventUrl = zwiftLink("events/view/7");
       },
       std::nullopt},
      {"a link that is no event", [](StageDraft& d) { d.mappings[1].zwiftEventUrl = zwiftLink("events/123"); }, linkMessage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh draft for each case, since the change is made in place.
    StageDraft d = validDraft();
    c.change(d);
    EXPECT_EQ(validateDraft(d), c.message);
  }
}

// The whole text must match, apart from outer spaces. Letter case is ignored, and a language part
// such as de or en-gb, a closing slash, a query or a fragment may be present. A three-letter
// language, a host that merely begins with the right name, an id of 19 digits or a second line
// after the link gives no id.
TEST(StageDraftRules, OnlyZwiftEventPageLinksOverHttpsAreTaken) {
  const struct {
    const char* link;
    std::optional<QString> id;
  } links[] = {
      {"https://www.zwift.com/events/view/4512345", QStringLiteral("4512345")},
      {"https://zwift.com/events/view/4512345", QStringLiteral("4512345")},
      {"https://www.zwift.com/de/events/view/42", QStringLiteral("42")},
      {"https://www.zwift.com/en-gb/events/view/42/", QStringLiteral("42")},
      {"  HTTPS://WWW.ZWIFT.COM/EVENTS/VIEW/42?ref=x  ", QStringLiteral("42")},
      {"https://www.zwift.com/events/view/42#top", QStringLiteral("42")},
      {"www.zwift.com/events/view/42", std::nullopt},
      {"http://www.zwift.com/events/view/42", std::nullopt},
      {"https://www.zwift.com/deu/events/view/42", std::nullopt},
      {"https://www.zwift.com/events/view/4x2", std::nullopt},
      {"https://www.zwift.com/events/view/42x", std::nullopt},
      {"https://www.zwift.com.evil.test/events/view/42", std::nullopt},
      {"https://www.zwift.com/events/view/1234567890123456789", std::nullopt},
      {"https://www.zwift.com/events/view/42\nhttps://evil.test", std::nullopt},
  };
  for (const auto& c : links) EXPECT_EQ(zwiftEventLinkId(QString::fromUtf8(c.link)), c.id) << c.link;

  using Parsed = std::pair<std::optional<QString>, std::optional<QString>>;
  // The pair holds the id first and the link second, and at most one is filled. Blank input fills
  // neither and is no error.
  EXPECT_EQ(parseZwiftEventInput(QStringLiteral("  ")), Parsed());
  EXPECT_EQ(parseZwiftEventInput(QStringLiteral(" 42 ")), Parsed(QStringLiteral("42"), std::nullopt));
  const QString upper = QStringLiteral("HTTPS://WWW.ZWIFT.COM/EVENTS/VIEW/42");
  // The link comes back trimmed but otherwise as typed, with its capitals kept.
  EXPECT_EQ(parseZwiftEventInput(QStringLiteral(" ") + upper), Parsed(std::nullopt, upper));
  for (const char* bad : {"1234567890123456789", "forty-two", "http://www.zwift.com/events/view/42"}) {
    try {
      parseZwiftEventInput(QString::fromLatin1(bad));
      // Reached just when nothing was thrown; without it, input that is wrongly accepted would
      // pass unnoticed.
      ADD_FAILURE() << bad;
    } catch (const ZwiftEventFormatError& e) {
      EXPECT_TRUE(e.message().startsWith("The Zwift event link must look like https://www.zwift.com/events/view/"))
          << e.message().toStdString();
    }
  }
}

TEST(StageDraftRules, RouteDistanceDeadlineAndTypeLabels) {
  const ZwiftRoute route{"Watopia", "Volcano Circuit", QStringLiteral("volcano-circuit"), 10.3, 40, 2.0};
  // The last value of the route is counted once and the 10.3 km for each lap: 2.0 + 3 * 10.3 =
  // 32.9.
  EXPECT_DOUBLE_EQ(routeDistanceKm(route, 3), 32.9);
  EXPECT_EQ(routeUrl(route), "https://zwiftinsider.com/route/volcano-circuit/");
  // A route without a slug has no page, so the address is empty instead of ending in a bare path.
  EXPECT_EQ(routeUrl(ZwiftRoute{}), "");

  const struct {
    QDateTime start;
    QDateTime deadline;
  } deadlines[] = {
      {QDateTime(QDate(2026, 3, 1), QTime(20, 0)), QDateTime(QDate(2026, 2, 28), QTime(20, 0))},
      {QDateTime(QDate(2028, 3, 1), QTime(20, 0)), QDateTime(QDate(2028, 2, 29), QTime(20, 0))},
      {QDateTime(QDate(2027, 1, 1), QTime(0, 30, 15, 999)), QDateTime(QDate(2026, 12, 31), QTime(0, 30, 15))},
  };
  // The deadline is the same clock time one calendar day earlier, across month, leap-day and year
  // ends, with milliseconds dropped: 00:30:15.999 on 1 January becomes 00:30:15 on 31 December.
  for (const auto& c : deadlines) EXPECT_EQ(defaultLineupDeadline(c.start), c.deadline) << c.start.toString().toStdString();

  EXPECT_EQ(racebuilder::stageTypeLabel("team_time_trial"), "Team time trial");
  // An unknown type is shown by its key, so a stage with such a type still gets a label.
  EXPECT_EQ(racebuilder::stageTypeLabel("sprint"), "sprint");
  EXPECT_EQ(racebuilder::stageTypeKeys().first(), "flat");

  StageDraft d = validDraft();
  const QJsonArray json = d.mappingsJson();
  ASSERT_EQ(json.size(), 2);
  EXPECT_EQ(json[0].toObject().value("zwift_event_id"), "123");
  // The key must be present with a JSON null: Qt reports a missing key as undefined, and isNull()
  // is false for that.
  EXPECT_TRUE(json[1].toObject().value("zwift_event_id").isNull());
}

}  // namespace
}  // namespace qor
