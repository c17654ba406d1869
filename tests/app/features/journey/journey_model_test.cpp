/*
 * Checks the parts of the journey feature that need no backend: reading the answer into records,
 * looking up the built-in content, splitting marked text and wording a step's status line. JSON
 * text goes through parse() to Journey::fromJson, which gives a Journey with its gaps filled by
 * defaults or throws RecordFormatError. The content tests tie the step and topic tables together,
 * and the record tests lean on the same content for known step keys and their chapters. Tests
 * share no state, and most run a table of cases so that a new rule means a new row.
 */
#include "app/core/utils/record_format_error.h"
#include "app/features/journey/models/journey_content.h"
#include "app/features/journey/models/journey_records.h"
#include "app/features/journey/views/journey_rich_text.h"
#include "app/features/journey/views/journey_sheets.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

namespace qor {
namespace {

// A malformed text or one whose top level is an array gives an empty object here, not an error. A
// typo in a literal therefore shows up as a journey without tracks, and a top-level array has to
// be built as a QJsonValue by hand.
QJsonValue parse(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

// Only the tracks list is required. A missing or oddly typed top-level flag falls back to its
// default instead of refusing the whole answer.
TEST(JourneyRecords, ReadsTheAnswerLeniently) {
  const Journey empty = Journey::fromJson(parse(R"({"tracks": []})"));
  EXPECT_TRUE(empty.tracks.isEmpty());
  EXPECT_EQ(empty.primaryTrack, QStringLiteral("rider"));
  // A missing intro_seen counts as seen, so the intro needs an explicit false to count as unseen.
  EXPECT_TRUE(empty.introSeen);
  EXPECT_FALSE(empty.banned);

  struct Case {
    const char* json;
    bool introSeen;
    bool banned;
    const char* primary;
  };
  // A null intro_seen acts like a missing one, the text "true" is no boolean and leaves banned
  // false, and "coach" is not accepted as a primary track, so it falls back to rider.
  for (const Case& c : {Case{R"({"tracks": [], "intro_seen": null})", true, false, "rider"},
                        Case{R"({"tracks": [], "intro_seen": false})", false, false, "rider"},
                        Case{R"({"tracks": [], "banned": "true"})", true, false, "rider"},
                        Case{R"({"tracks": [], "banned": true, "primary_track": "team"})", true, true, "team"},
                        Case{R"({"tracks": [], "primary_track": "coach"})", true, false, "rider"}}) {
    SCOPED_TRACE(c.json);
    const Journey j = Journey::fromJson(parse(c.json));
    EXPECT_EQ(j.introSeen, c.introSeen);
    EXPECT_EQ(j.banned, c.banned);
    EXPECT_EQ(j.primaryTrack, QString::fromLatin1(c.primary));
  }
}

// A wrong type inside a track that has its text key refuses the whole journey, unlike the
// top-level flags above, which fall back.
TEST(JourneyRecords, RefusesWhatIsNoJourney) {
  struct Case {
    QJsonValue value;
    const char* message;
  };
  // A null message means the case only has to throw; the wording is pinned just for the two
  // refusals about the answer's outer shape.
  for (const Case& c : {Case{QJsonValue(QJsonArray{}), "fn_my_journey: not an object"},
                        Case{parse(R"({"tracks": {}})"), "fn_my_journey: no tracks"},
                        Case{parse(R"({"tracks": [{"track": "rider", "attention": 3}]})"), nullptr},
                        Case{parse(R"({"tracks": [{"track": "rider", "steps": {}}]})"), nullptr},
                        Case{parse(R"({"tracks": [{"track": "rider", "steps": [{"key": "discord", "hint": 1}]}]})"),
                             nullptr}}) {
    try {
      Journey::fromJson(c.value);
      // Reached only when fromJson returned normally, so a case that is accepted by mistake fails
      // instead of passing silently.
      ADD_FAILURE() << "read " << QJsonDocument(c.value.toObject()).toJson().constData();
    } catch (const RecordFormatError& e) {
      if (c.message) {
        EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
      }
    }
  }
}

TEST(JourneyRecords, ReadsStepsAgainstTheContent) {
  // One answer that mixes good and bad entries, so the test also shows that a dropped entry leaves
  // its neighbours in place and in order. Five steps go in on the rider track and four come out,
  // which shifts ten_races to index 1.
  const Journey j = Journey::fromJson(parse(R"({"tracks": [
      {"track": "rider", "current_chapter": "2", "progress": {"done": 3, "total": 19},
       "chapters": [{"index": 2, "done": 1, "total": 5}, {"index": 1, "complete": true}, {"done": 1}],
       "steps": [
         {"key": "stage_win", "status": "DONE", "order": 5},
         {"key": "no_such_step", "status": "done"},
         {"key": "ten_races", "chapter": 3, "order": 1, "status": "next", "progress": {"value": 3.9, "target": 10}},
         {"key": "jersey_lead", "chapter": 3, "order": 1, "optional": "yes", "action": {"kind": "route", "route": 7}},
         {"key": "zwift_id", "status": "done", "achieved_at": "2026-12-01T10:00:00Z", "action": {"route": "/x"}}
       ]},
      {"track": 4},
      {"track": "team", "team_id": null, "steps": [{"key": "create_team", "status": "done"}]}]})"));
  ASSERT_EQ(j.tracks.size(), 2) << "a track without its text key is dropped";
  const JourneyTrack& rider = j.tracks[0];
  // The answer gives the chapter as the text "2", which is still read as a number.
  EXPECT_EQ(rider.currentChapter, 2);
  EXPECT_EQ(rider.stepsTotal, 19);
  ASSERT_EQ(rider.chapters.size(), 2) << "a chapter without an index is dropped";
  // The answer lists chapter 2 before chapter 1, so the reader sorts chapters by index.
  EXPECT_EQ(rider.chapters[0].index, 1);
  EXPECT_TRUE(rider.chapters[0].complete);
  ASSERT_EQ(rider.steps.size(), 4) << "an unknown key is dropped";
  EXPECT_EQ(rider.steps[0].chapter, 3) << "the content gives stage_win its chapter";
  // Status names are matched by exact case, so "DONE" counts as unknown and falls back to open.
  // That is also why stage_win is absent from the done keys below.
  EXPECT_EQ(rider.steps[0].status, JourneyStatus::open) << "upper case is no status";
  // A fractional progress value is cut, not rounded: 3.9 becomes 3.
  EXPECT_EQ(rider.steps[1].progressValue, 3);
  EXPECT_FALSE(rider.steps[2].optional);
  ASSERT_TRUE(rider.steps[2].action);
  // The route is the number 7, which is dropped on its own; the action stays because its kind is
  // text.
  EXPECT_FALSE(rider.steps[2].action->route);
  EXPECT_FALSE(rider.steps[3].action) << "an action needs its kind";
  // Orders 5, 1 and 1: the two order-1 steps first, in the backend's order.
  const QList<JourneyStep> chapter3 = rider.stepsOf(3);
  ASSERT_EQ(chapter3.size(), 3);
  EXPECT_EQ(chapter3[0].key, QStringLiteral("ten_races"));
  EXPECT_EQ(chapter3[1].key, QStringLiteral("jersey_lead"));
  EXPECT_EQ(chapter3[2].key, QStringLiteral("stage_win"));
  // Keys carry their track as a prefix, so equal step keys on two tracks stay apart.
  EXPECT_EQ(j.doneKeys(), (QStringList{QStringLiteral("rider:zwift_id"), QStringLiteral("team:create_team")}));
  EXPECT_FALSE(j.tracks[1].teamId);
}

// The totals are fixed numbers, so adding or removing a step or topic in the content means
// changing them here too.
TEST(JourneyContent, NamesStepsChaptersAndTopics) {
  EXPECT_EQ(JourneyContent::steps().size(), 36);
  EXPECT_EQ(JourneyContent::topics().size(), 19);
  int rider = 0;
  for (const JourneyStepContent& s : JourneyContent::steps()) {
    if (s.track == u"rider") ++rider;
    // A step's sheet explains itself through its topic, so a step must not name a topic key that
    // the table lacks.
    EXPECT_TRUE(JourneyContent::topic(s.topic)) << s.key.toStdString() << " names a topic that exists";
  }
  EXPECT_EQ(rider, 19);
  EXPECT_EQ(JourneyContent::titleFor(QStringLiteral("discord")), QStringLiteral("Connect Discord"));
  EXPECT_EQ(JourneyContent::titleFor(QStringLiteral("intervals")), QStringLiteral("Connect Intervals.icu"));
  EXPECT_EQ(JourneyContent::titleFor(QStringLiteral("night_ride")), QStringLiteral("Night ride"));
  struct Case {
    const char* track;
    int index;
    const char* name;
  };
  // The coach track shows the rider's name for chapter 1, and an index outside the named chapters,
  // such as 0 or 5, gets a plain numbered name.
  for (const Case& c : {Case{"team", 1, "Founding"}, Case{"rider", 1, "Getting in"}, Case{"coach", 1, "Getting in"},
                        Case{"team", 4, "Veteran"}, Case{"rider", 0, "Chapter 0"}, Case{"team", 5, "Chapter 5"}})
    EXPECT_EQ(JourneyContent::chapterName(QString::fromLatin1(c.track), c.index), QString::fromLatin1(c.name));
  EXPECT_EQ(JourneyContent::topics().first().key, QStringLiteral("qor_basics"));
  EXPECT_EQ(JourneyContent::topic(QStringLiteral("intervals"))->title, QStringLiteral("Training data (Intervals.icu)"));
  EXPECT_EQ(JourneyContent::topic(QStringLiteral("jerseys"))->points.size(), 4);
}

TEST(JourneyRichText, SplitsTheMarks) {
  using S = JourneySpan;
  struct Case {
    QString text;
    QList<S> spans;
  };
  // The first flag of a span is bold, the second italic. Bold marks are matched before single
  // stars, and marks inside a bold span stay text. For "****" no bold fits, as it needs a
  // character between its pairs; the first three stars then read as an italic "*" and the fourth
  // is left plain. A lone star or a pair split by a line break marks nothing.
  const QList<Case> cases = {
      {QStringLiteral("Ride **weekday opens** to get noticed, sign with a team, and race **the league**: stages, seasons "
                      "and divisions."),
       {S{QStringLiteral("Ride ")}, S{QStringLiteral("weekday opens"), true},
        S{QStringLiteral(" to get noticed, sign with a team, and race ")}, S{QStringLiteral("the league"), true},
        S{QStringLiteral(": stages, seasons and divisions.")}}},
      {QStringLiteral("It links results uploaded *after* you add it."),
       {S{QStringLiteral("It links results uploaded ")}, S{QStringLiteral("after"), false, true},
        S{QStringLiteral(" you add it.")}}},
      {QStringLiteral("**a *b* c**"), {S{QStringLiteral("a *b* c"), true}}},
      {QStringLiteral("3 * 4"), {S{QStringLiteral("3 * 4")}}},
      {QStringLiteral("**Race day:** your team talks in **Team Radio**"),
       {S{QStringLiteral("Race day:"), true}, S{QStringLiteral(" your team talks in ")},
        S{QStringLiteral("Team Radio"), true}}},
      {QStringLiteral("****"), {S{QStringLiteral("*"), false, true}, S{QStringLiteral("*")}}},
      {QStringLiteral("*a\nb*"), {S{QStringLiteral("*a\nb*")}}},
      {QStringLiteral("plain"), {S{QStringLiteral("plain")}}},
      {QString(), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(journeySpans(c.text), c.spans) << c.text.toStdString();
}

TEST(JourneyRichText, ShowsOutsideMarkupAsText) {
  // The label's text is markup, so tags in the input have to be escaped while the input's own star
  // marks become real tags. Without the escaping, the img here would be treated as an image.
  JourneyRichText text(QStringLiteral("A <b>B</b><img src=x> **bold**"));
  EXPECT_TRUE(text.label()->text().contains(QStringLiteral("&lt;b&gt;B&lt;/b&gt;&lt;img src=x&gt;")));
  EXPECT_TRUE(text.label()->text().contains(QStringLiteral("<b>bold</b>")));
}

TEST(JourneyTutorial, StatusLineTellsStateProgressAndNote) {
  JourneyStep step;
  step.key = QStringLiteral("ten_races");
  struct Case {
    JourneyStatus status;
    bool optional;
    std::optional<qint64> value, target;
    std::optional<QString> reason, hint;
    std::optional<QDateTime> achieved;
    const char* line;
  };
  // Noon UTC falls on December 5 in nearly all time zones, so the expected date hardly depends on
  // the machine's zone.
  const QDateTime day(QDate(2026, 12, 5), QTime(12, 0), Qt::UTC);
  // Progress needs a target: with 10 and no value the line says 0 / 10, and a soon step with
  // target 0 shows none. A reason takes the place of the hint. A done step drops its progress and
  // shows its date, or its hint when there is no date.
  for (const Case& c : {
           Case{JourneyStatus::next, false, 3, 10, {}, QStringLiteral("Seven more"), {}, "Next · 3 / 10 · Seven more"},
           Case{JourneyStatus::open, true, {}, 10, {}, {}, {}, "Open · optional · 0 / 10"},
           Case{JourneyStatus::locked, false, {}, {}, QStringLiteral("After a top 20"), QStringLiteral("x"), {},
                "Locked · After a top 20"},
           Case{JourneyStatus::done, false, 10, 10, {}, QStringLiteral("kept"), day, "Done · Dec 5, 2026"},
           Case{JourneyStatus::done, false, {}, {}, {}, QStringLiteral("kept"), {}, "Done · kept"},
           Case{JourneyStatus::soon, false, {}, 0, {}, {}, {}, "Coming soon"}}) {
    // One step object serves all the cases, so each field under test is set again every round,
    // empty ones included; otherwise a hint or date would carry over.
    step.status = c.status;
    step.optional = c.optional;
    step.progressValue = c.value;
    step.progressTarget = c.target;
    step.reason = c.reason;
    step.hint = c.hint;
    step.achievedAt = c.achieved;
    EXPECT_EQ(JourneyTutorialBody::statusLine(step), QString::fromUtf8(c.line));
  }
}

}  // namespace
}  // namespace qor
