/*
 * Checks the drawing data of a slide deck: single strokes, the strokes kept for each slide, and
 * the short-lived pen strokes that fade. Points are fractions of 0 to 1 in memory; stored strokes
 * hold them as whole thousandths in one flat list, while pen strokes are sent as fractions.
 * Reading has three outcomes that the tests keep apart: values out of range are clamped, an
 * unusable stroke is dropped, and a point of the wrong type throws. A deck's ink is a value, so
 * each change gives a new one and leaves the old as it was.
 */
#include "app/features/briefing_room/live/briefing_ink.h"

#include "app/core/utils/record_format_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

#include <gtest/gtest.h>

namespace qor {
namespace {

using namespace std::chrono_literals;

// Meant for arrays and objects. Any other text, including text that doesn't parse, comes out as an
// empty object and not as an error.
QJsonValue json(const char* text) {
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(text));
  return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

// The defaults make a valid two-point pen stroke, so a test names only what it is about. The
// colour is red throughout.
InkStroke stroke(const QString& id, InkTool tool = InkTool::pen, QList<QPointF> points = {{0.1, 0.1}, {0.2, 0.2}},
                 std::optional<QString> text = std::nullopt) {
  return InkStroke{id, tool, InkColor::red, std::move(points), std::move(text)};
}

QStringList idsOf(const QList<InkStroke>& list) {
  QStringList out;
  for (const auto& s : list) out << s.id;
  return out;
}

TEST(InkStrokeTest, ReadsStoredStrokes) {
  struct Case {
    const char* name;
    const char* json;
    bool valid;
  };
  // The keys are "i" for the id, "t" for the tool, "p" for the points as x, y, x, y, and "x" for
  // the text. A pen stroke may be a single dot, an arrow and a circle need two points, and a text
  // needs words that are not blank.
  const QList<Case> cases = {
      {"not an object", "[]", false},
      {"id not a text", R"({"i":3,"t":"pen","p":[1,2]})", false},
      {"unknown tool", R"({"i":"a","t":"marker","p":[1,2]})", false},
      {"odd point list", R"({"i":"a","t":"pen","p":[1,2,3]})", false},
      {"empty point list", R"({"i":"a","t":"pen","p":[]})", false},
      {"points not a list", R"({"i":"a","t":"pen","p":"1,2"})", false},
      {"pen with one point", R"({"i":"a","t":"pen","p":[1,2]})", true},
      {"arrow with one point", R"({"i":"a","t":"arrow","p":[1,2]})", false},
      {"circle with one point", R"({"i":"a","t":"circle","p":[1,2]})", false},
      {"arrow with two points", R"({"i":"a","t":"arrow","p":[1,2,3,4]})", true},
      {"text without x", R"({"i":"a","t":"text","p":[1,2]})", false},
      {"text with blank x", R"({"i":"a","t":"text","p":[1,2],"x":"  \t "})", false},
      {"text with x not a text", R"({"i":"a","t":"text","p":[1,2],"x":5})", false},
      {"text with words", R"({"i":"a","t":"text","p":[1,2],"x":"Go"})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(InkStroke::fromJson(json(c.json)).has_value(), c.valid);
  }
}

TEST(InkStrokeTest, ReadsCoordinatesColoursAndLimits) {
  // 1200 is clamped to 1.0 and -5 to 0.0, null reads as 0, and 500 gives 0.5. An unknown colour
  // falls back to black, whereas an unknown tool rejects the stroke.
  const auto clamped = InkStroke::fromJson(json(R"({"i":"a","t":"pen","c":"purple","p":[1200,-5,null,500]})"));
  ASSERT_TRUE(clamped);
  EXPECT_EQ(clamped->points, (QList<QPointF>{{1.0, 0.0}, {0.0, 0.5}}));
  EXPECT_EQ(clamped->color, InkColor::black);
  EXPECT_EQ(InkStroke::fromJson(json(R"({"i":"a","t":"pen","c":"team","p":[1,2]})"))->color, InkColor::team);

  QJsonArray many;
  // 400 numbers make 200 points. Reading keeps the first 160, so the last one has i = 159 and lies
  // at 0.159.
  for (int i = 0; i < 200; ++i) many << i << i;
  const auto trimmed = InkStroke::fromJson(QJsonObject{{"i", "a"}, {"t", "pen"}, {"p", many}});
  EXPECT_EQ(trimmed->points.size(), 160);
  EXPECT_EQ(trimmed->points.last(), QPointF(0.159, 0.159));

  const auto words = InkStroke::fromJson(QJsonObject{{"i", "a"}, {"t", "text"}, {"p", QJsonArray{1, 2}}, {"x", QString(75, 'w')}});
  EXPECT_EQ(words->text, QString(60, 'w'));
  // Sixty characters a user sees: emoji are never cut in half.
  const QString bike = QString::fromUtf16(u"\U0001F6B4");
  // Each emoji takes two UTF-16 units, so the sixty that are kept make 120; a limit counted in
  // units would have left thirty.
  const auto emoji = InkStroke::fromJson(QJsonObject{{"i", "a"}, {"t", "text"}, {"p", QJsonArray{1, 2}}, {"x", bike.repeated(70)}});
  EXPECT_EQ(emoji->text, bike.repeated(60));
  // A pen keeps a text it was stored with.
  EXPECT_EQ(InkStroke::fromJson(json(R"({"i":"a","t":"pen","p":[1,2],"x":"kept"})"))->text, "kept");
}

TEST(InkStrokeTest, PointsOfTheWrongTypeFailTheWholeInk) {
  EXPECT_THROW(InkStroke::fromJson(json(R"({"i":"a","t":"pen","p":[1,"2"]})")), RecordFormatError);
  QJsonArray many;
  // The wrong value comes after 200 good points, beyond the 160 that are kept, and still throws:
  // the types are checked for the whole list and not just for the part in use.
  for (int i = 0; i < 400; ++i) many << 1;
  many << true << 1;
  EXPECT_THROW(InkStroke::fromJson(QJsonObject{{"i", "a"}, {"t", "pen"}, {"p", many}}), RecordFormatError);
  // One such point fails the whole deck, the good stroke before it included. A stroke that is
  // merely unusable is left out on its own.
  EXPECT_THROW(DeckInk::fromJson(json(R"({"s1":[{"i":"ok","t":"pen","p":[1,2]},{"i":"b","t":"pen","p":[{},2]}]})")),
               RecordFormatError);
}

TEST(InkStrokeTest, JsonRoundTripInThousandths) {
  const InkStroke original{"s", InkTool::text, InkColor::green, {{0.12345, 1.7}}, QString("Attack")};
  const QJsonObject written = original.toJson();
  // 0.12345 is written as 123 and 1.7 is clamped to 1000, so the stroke read back has 0.123 and
  // 1.0 and differs from the original.
  EXPECT_EQ(written["p"].toArray(), (QJsonArray{123, 1000}));
  EXPECT_EQ(written["t"], "text");
  EXPECT_EQ(written["c"], "green");
  EXPECT_EQ(written["x"], "Attack");
  const auto back = InkStroke::fromJson(QJsonDocument::fromJson(QJsonDocument(written).toJson()).object());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->points, (QList<QPointF>{{0.123, 1.0}}));
  EXPECT_FALSE(stroke("p").toJson().contains("x"));
  // These coordinates are exact in thousandths, so here the round trip gives an equal stroke.
  EXPECT_EQ(*InkStroke::fromJson(stroke("p", InkTool::circle, {{0.5, 0.25}, {0.75, 0.5}}).toJson()),
            stroke("p", InkTool::circle, {{0.5, 0.25}, {0.75, 0.5}}));
}

TEST(InkStrokeTest, EraserHits) {
  const InkStroke line = stroke("l", InkTool::pen, {{0.1, 0.5}, {0.5, 0.5}, {0.5, 0.9}});
  const InkStroke dot = stroke("d", InkTool::pen, {{0.3, 0.3}});
  const InkStroke arrow = stroke("a", InkTool::arrow, {{0.0, 0.0}, {1.0, 1.0}});
  // The first point is the centre and the second lies on the rim, which makes the radius 0.2.
  const InkStroke ring = stroke("c", InkTool::circle, {{0.5, 0.5}, {0.7, 0.5}});
  const InkStroke words = stroke("t", InkTool::text, {{0.2, 0.2}}, QString("Go now"));  // 6 characters
  struct Case {
    const char* name;
    // A reference, so the strokes above must outlive the list of cases.
    const InkStroke& target;
    QPointF at;
    bool hit;
  };
  // Lines are hit 0.02 away and missed at 0.03. A circle counts by its rim: (0.5, 0.72) is 0.22
  // from the centre and 0.02 off the rim, a hit, while the centre itself is 0.2 off and a miss. A
  // text is a box of 0.016 a character with a margin: six characters from 0.2 end at 0.296, so
  // 0.320 hits and 0.322 misses.
  const QList<Case> cases = {
      {"on the first segment", line, {0.3, 0.52}, true},
      {"near the corner", line, {0.52, 0.7}, true},
      {"beyond the tolerance", line, {0.3, 0.53}, false},
      {"past the end of the line", line, {0.5, 0.93}, false},
      {"single point within reach", dot, {0.32, 0.3}, true},
      {"single point out of reach", dot, {0.33, 0.33}, false},
      {"arrow shaft", arrow, {0.5, 0.51}, true},
      {"beside the arrow", arrow, {0.5, 0.6}, false},
      {"circle centre", ring, {0.5, 0.5}, false},
      {"circle inside", ring, {0.6, 0.5}, false},
      {"circle rim", ring, {0.5, 0.7}, true},
      {"just outside the rim", ring, {0.5, 0.72}, true},
      {"outside the rim", ring, {0.5, 0.73}, false},
      {"text start", words, {0.176, 0.2}, true},
      {"text end", words, {0.2 + 6 * 0.016 + 0.024, 0.25}, true},
      {"right of the text", words, {0.2 + 6 * 0.016 + 0.026, 0.2}, false},
      {"below the text", words, {0.25, 0.256}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.target.hit(c.at), c.hit);
  }
}

TEST(InkGeometryTest, SegmentDistance) {
  // Both ends are the same point, so the segment has no length to divide by and the distance to
  // that point counts.
  EXPECT_DOUBLE_EQ(ink_geometry::segmentDistance({0.5, 0.5}, {0.2, 0.2}, {0.2, 0.2}), std::hypot(0.3, 0.3));
  EXPECT_DOUBLE_EQ(ink_geometry::segmentDistance({0.5, 0.3}, {0, 0}, {1, 0}), 0.3);
  // Past either end the nearest point is the end itself: 0.3 along and 0.4 across give 0.5, not
  // the 0.4 to the endless line.
  EXPECT_DOUBLE_EQ(ink_geometry::segmentDistance({-0.3, 0.4}, {0, 0}, {1, 0}), 0.5);
  EXPECT_DOUBLE_EQ(ink_geometry::segmentDistance({1.3, 0.4}, {0, 0}, {1, 0}), 0.5);
}

TEST(InkGeometryTest, SimplifiesLines) {
  QList<QPointF> straight;
  // All 500 points lie on one line from (0.1, 0.3) to (0.9, 0.7), so only the ends remain.
  for (int i = 0; i < 500; ++i) straight.append({i / 499.0 * 0.8 + 0.1, i / 499.0 * 0.4 + 0.3});
  EXPECT_EQ(simplifyStroke(straight), (QList<QPointF>{straight.first(), straight.last()}));

  // A corner survives; the wobble below the tolerance does not.
  const QList<QPointF> corner{{0, 0}, {0.25, 0.001}, {0.5, 0}, {0.5, 0.5}};
  // The second point is 0.001 off the line from the start to the corner, under the tolerance of
  // 0.003; the corner is about 0.35 off the line between the ends.
  EXPECT_EQ(ink_geometry::rdp(corner, 0.003), (QList<QPointF>{{0, 0}, {0.5, 0}, {0.5, 0.5}}));
  // Equal distances: the earlier point wins.
  const QList<QPointF> tent{{0, 0}, {0.25, 0.1}, {0.75, 0.1}, {1, 0}};
  EXPECT_EQ(ink_geometry::rdp(tent, 0.2), (QList<QPointF>{{0, 0}, {1, 0}}));
  // Both upper points are 0.1 off the base. Split at the earlier one, the later is still about
  // 0.066 off the line to the end, above 0.05, so all four stay.
  EXPECT_EQ(ink_geometry::rdp(tent, 0.05).size(), 4);
  EXPECT_EQ(ink_geometry::rdp({{0.1, 0.1}, {0.9, 0.9}}, 0.5).size(), 2);

  // A dense zigzag is thinned below the cap by raising the tolerance.
  QList<QPointF> zigzag;
  // Each point jumps 0.2 up or down, so a small tolerance would drop almost none of the 600.
  for (int i = 0; i < 600; ++i) zigzag.append({i / 600.0, i % 2 ? 0.6 : 0.4});
  const auto thinned = simplifyStroke(zigzag);
  EXPECT_LE(thinned.size(), 160);
  EXPECT_GE(thinned.size(), 2);
}

TEST(InkGeometryTest, PenStrokesAreClampedSimplifiedAndCapped) {
  // Clamping puts the ends at 0 and 1; the middle point then lies on the line between them and is
  // dropped.
  const InkStroke pen = penStroke("p1", InkColor::blue, {{-0.5, 0.2}, {0.5, 0.2}, {1.5, 0.2}});
  EXPECT_EQ(pen.tool, InkTool::pen);
  EXPECT_EQ(pen.color, InkColor::blue);
  EXPECT_EQ(pen.text, std::nullopt);
  EXPECT_EQ(pen.points, (QList<QPointF>{{0, 0.2}, {1, 0.2}}));

  // A spiral that needs many points keeps at most 160.
  QList<QPointF> spiral;
  // The radius grows to just under 0.5, so the spiral stays inside the unit square and clamping
  // doesn't flatten it.
  for (int i = 0; i < 1500; ++i) {
    const double a = i * 0.1;
    spiral.append({0.5 + std::cos(a) * i / 3000.0, 0.5 + std::sin(a) * i / 3000.0});
  }
  EXPECT_LE(penStroke("s", InkColor::black, spiral).points.size(), 160);
}

TEST(DeckInkTest, ChangesAreNewValues) {
  const DeckInk start = DeckInk::empty().add("s1", stroke("a")).add("s1", stroke("b")).add("s2", stroke("c"));
  EXPECT_EQ(idsOf(start.of("s1")), (QStringList{"a", "b"}));
  EXPECT_TRUE(start.of("none").isEmpty());

  // Adding a stroke with a known id replaces the old one and puts the new one last, so "a" now
  // follows "b".
  const DeckInk replaced = start.add("s1", stroke("a", InkTool::arrow));
  EXPECT_EQ(idsOf(replaced.of("s1")), (QStringList{"b", "a"}));
  EXPECT_EQ(replaced.of("s1").last().tool, InkTool::arrow);
  EXPECT_EQ(idsOf(start.of("s1")), (QStringList{"a", "b"}));  // the old value stays

  // An id that isn't there is ignored. When the last stroke of a slide goes, the slide's entry
  // goes with it.
  EXPECT_EQ(idsOf(start.remove("s1", {"a", "x"}).of("s1")), (QStringList{"b"}));
  EXPECT_FALSE(start.remove("s1", {"a", "b"}).strokes().contains("s1"));

  const DeckInk timed = start.withTimes({{"s1", "2026-12-30T10:00:00.123456+00:00"}});
  // Clearing removes the strokes but keeps the slide's time. Times don't count as content: once
  // "s2" is cleared too, the ink is empty although the time of "s1" is still there.
  const DeckInk cleared = timed.clear("s1");
  EXPECT_FALSE(cleared.strokes().contains("s1"));
  EXPECT_EQ(cleared.times().value("s1"), "2026-12-30T10:00:00.123456+00:00");
  EXPECT_FALSE(cleared.isEmpty());
  EXPECT_TRUE(cleared.clear("s2").isEmpty());
  // New times are merged into those already there, so both slides have one.
  const DeckInk retimed = timed.withTimes({{"s2", "2026-12-30T11:00:00Z"}});
  EXPECT_EQ(retimed.times().size(), 2);

  DeckInk full = DeckInk::empty();
  // A slide holds 120 strokes. The 121st pushes out the oldest, so the first id is "1" and no
  // longer "0".
  for (int i = 0; i < 121; ++i) full = full.add("s", stroke(QString::number(i)));
  EXPECT_EQ(full.of("s").size(), 120);
  EXPECT_EQ(full.of("s").first().id, "1");
}

TEST(DeckInkTest, EqualityIgnoresTimesAndOrder) {
  const DeckInk ab = DeckInk::empty().add("A", stroke("a")).add("B", stroke("b"));
  const DeckInk ba = DeckInk::empty().add("B", stroke("b")).add("A", stroke("a")).withTimes({{"A", "2026-01-01T00:00:00Z"}});
  EXPECT_EQ(ab, ba);
  // Equal values must have equal hashes to work as keys, so the hash must leave out times and
  // order as well.
  EXPECT_EQ(qHash(ab), qHash(ba));
  EXPECT_NE(ab, ab.add("A", stroke("a2")));
  // 0.2 and 0.2001 would both be written as 200, yet in memory the two strokes differ.
  EXPECT_NE(ab, ab.add("A", stroke("a", InkTool::pen, {{0.1, 0.1}, {0.2, 0.2001}})));
}

TEST(DeckInkTest, WritesAndReads) {
  const DeckInk ink = DeckInk::empty().add("A", stroke("a")).add("C", stroke("c"));
  const QJsonObject all = ink.toJson();
  EXPECT_EQ(all.keys(), (QStringList{"A", "C"}));
  // With a set of slides, exactly those are written: "B" has no strokes and appears as an empty
  // list, and "C" is left out.
  const QJsonObject only = ink.toJson(QSet<QString>{"A", "B"});
  EXPECT_EQ(only.keys(), (QStringList{"A", "B"}));
  EXPECT_EQ(only["A"].toArray().size(), 1);
  EXPECT_EQ(only["B"].toArray(), QJsonArray());
  EXPECT_EQ(DeckInk::fromJson(QJsonDocument::fromJson(QJsonDocument(all).toJson()).object()), ink);

  // A slide may be an object with strokes and a time, or a bare list of strokes. "B" loses only
  // its one-point arrow, "C" has no strokes but keeps its time, "D" has neither usable strokes nor
  // a readable time, and "E" is skipped.
  const DeckInk read = DeckInk::fromJson(json(R"({
      "A": {"s": [{"i":"a","t":"pen","p":[1,2]}], "at": "2026-12-30T10:00:00.123456+00:00"},
      "B": [{"i":"b","t":"pen","p":[1,2]}, {"i":"bad","t":"arrow","p":[1,2]}],
      "C": {"s": [], "at": "2026-12-30T09:00:00Z"},
      "D": {"s": "nope", "at": "yesterday"},
      "E": 42})"));
  EXPECT_EQ(idsOf(read.of("A")), (QStringList{"a"}));
  EXPECT_EQ(idsOf(read.of("B")), (QStringList{"b"}));
  EXPECT_EQ(read.strokes().keys().size(), 2);
  EXPECT_EQ(read.times().value("A"), "2026-12-30T10:00:00.123456+00:00");
  EXPECT_EQ(read.times().value("C"), "2026-12-30T09:00:00Z");
  EXPECT_FALSE(read.times().contains("B"));
  EXPECT_FALSE(read.times().contains("D"));

  for (const QJsonValue& junk : {QJsonValue(), QJsonValue(3), QJsonValue("x"), QJsonValue(QJsonArray{1})}) {
    EXPECT_TRUE(DeckInk::fromJson(junk).isEmpty());
  }

  QJsonArray many;
  for (int i = 0; i < 130; ++i) many.append(stroke(QString::number(i)).toJson());
  // Reading keeps the first 120 and drops the rest, the other way round from add, which drops the
  // oldest.
  const DeckInk capped = DeckInk::fromJson(QJsonObject{{"S", many}});
  EXPECT_EQ(capped.of("S").size(), 120);
  EXPECT_EQ(capped.of("S").first().id, "0");
  EXPECT_EQ(capped.of("S").last().id, "119");
}

TEST(PenStrokeTest, FadesOverTwoSeconds) {
  const PenStroke laser{"l", PenKind::trail, {0, 0}, {1, 1}, 10s, "s"};
  struct Case {
    std::chrono::milliseconds age;
    double opacity;
  };
  // Full strength for the first second, then a straight fall to nothing at two: 1500 ms gives 0.5
  // and 1900 ms gives 0.1. A negative age, with the stroke later than the time asked for, counts
  // as full strength.
  for (const Case& c : QList<Case>{{-500ms, 1.0}, {0ms, 1.0}, {500ms, 1.0}, {1000ms, 1.0}, {1500ms, 0.5}, {1900ms, 0.1},
                                   {2000ms, 0.0}, {5000ms, 0.0}}) {
    SCOPED_TRACE(c.age.count());
    EXPECT_NEAR(laser.opacity(10s + c.age), c.opacity, 1e-9);
  }
}

TEST(PenStrokeTest, JsonReadAndWrite) {
  const PenStroke laser{"l", PenKind::trail, {0.12345, -0.2}, {1.4, 0.5}, 0s, "race"};
  const QJsonObject written = laser.toJson();
  // The points are written as fractions rounded to three places and clamped, so 0.12345 becomes
  // 0.123 and 1.4 becomes 1.0. The time is not written; whoever reads the stroke passes in its
  // own, 7 seconds below.
  EXPECT_EQ(written, (QJsonObject{{"id", "l"}, {"k", "trail"}, {"s", "race"}, {"a", QJsonArray{0.123, 0.0}},
                                  {"b", QJsonArray{1.0, 0.5}}}));
  const auto back = PenStroke::fromJson(written, 7s);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->at, Micros(7s));
  EXPECT_EQ(back->from, QPointF(0.123, 0.0));
  EXPECT_EQ(back->slide, "race");

  struct Case {
    const char* name;
    const char* json;
    bool valid;
  };
  // A point needs exactly two entries; a third rejects the stroke just as a missing one does.
  for (const Case& c : QList<Case>{
           {"not an object", "[1]", false},
           {"no id", R"({"k":"trail","a":[0,0],"b":[1,1]})", false},
           {"unknown kind", R"({"id":"x","k":"dot","a":[0,0],"b":[1,1]})", false},
           {"short point", R"({"id":"x","k":"trail","a":[0],"b":[1,1]})", false},
           {"long point", R"({"id":"x","k":"trail","a":[0,0,0],"b":[1,1]})", false},
           {"valid", R"({"id":"x","k":"arrow","a":[0,0],"b":[1,1]})", true},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PenStroke::fromJson(json(c.json), 0s).has_value(), c.valid);
  }
  // More lenient than a stored stroke: an entry that is no number, even the text "0.5", reads as 0
  // and doesn't throw. 2 and -1 are clamped to 1 and 0, and a missing slide becomes "slide".
  const auto loose = PenStroke::fromJson(json(R"({"id":"x","k":"trail","a":["0.5",null],"b":[2,-1]})"), 0s);
  ASSERT_TRUE(loose);
  EXPECT_EQ(loose->slide, "slide");
  EXPECT_EQ(loose->from, QPointF(0, 0));
  EXPECT_EQ(loose->to, QPointF(1, 0));
}

TEST(InkNamesTest, NamesRoundTrip) {
  for (const InkMode m : {InkMode::pen, InkMode::arrow, InkMode::circle, InkMode::text, InkMode::eraser, InkMode::laser})
    EXPECT_EQ(inkModeFromName(inkModeName(m)), m);
  // Names are matched with their case, so "Pen" is not the tool "pen".
  EXPECT_EQ(inkToolFromName(QStringLiteral("Pen")), std::nullopt);
  EXPECT_EQ(penKindName(PenKind::trail), "trail");
  EXPECT_EQ(inkColorName(InkColor::team), "team");
}

}  // namespace
}  // namespace qor
