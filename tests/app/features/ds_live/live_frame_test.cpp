// Reading and writing live frames: the lenient readers, the limits that keep
// a hostile broadcaster from feeding the engine non-numbers or floods, and the
// round trip.
#include "app/features/ds_live/models/live_frame.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace qor {
namespace {

// Text that does not parse gives a null document and so an empty object, which the reader refuses
// for its missing version. A case that expects a refusal therefore needs well-formed text, or it
// passes for the wrong reason.
QJsonObject json(const QByteArray& text) {
  return QJsonDocument::fromJson(text).object();
}

// Hands over the parsed object alone, so the reader can't know how long the text was unless a test
// puts the size into the limits.
std::optional<LiveFrame> frame(const QByteArray& text, const LiveFrameLimits& limits = {}) {
  return LiveFrame::fromJson(json(text), limits);
}

TEST(LiveFrameRead, VersionAndSeqFollowTheIntegerReader) {
  struct Case {
    const char* head;
    std::optional<qint64> seq;  // none: no frame
  };
  // A JSON number is rounded to the nearest integer, halves away from zero: 1.2 counts as version
  // 1, 16.5 gives 17 and -16.5 gives -17. A text has to be a plain integer, so "17" is read but
  // "17.0" is not. The last case must come back exactly; a detour through double would give 2^63,
  // one past the range.
  const Case cases[] = {
      {R"("v":2,"seq":5)", std::nullopt},
      {R"("v":"1.0","seq":5)", std::nullopt},
      {R"("seq":5)", std::nullopt},
      {R"("v":1.2,"seq":5)", 5},
      {R"("v":"1","seq":5)", 5},
      {R"("v":1,"seq":"17")", 17},
      {R"("v":1,"seq":16.5)", 17},
      {R"("v":1,"seq":-16.5)", -17},
      {R"("v":1,"seq":"17.0")", std::nullopt},
      {R"("v":1,"seq":"NaN")", std::nullopt},
      {R"("v":1,"seq":"inf")", std::nullopt},
      {R"("v":1,"seq":1e300)", std::nullopt},
      {R"("v":1,"seq":"99999999999999999999999")", std::nullopt},
      {R"("v":1,"seq":9223372036854775807)", std::numeric_limits<qint64>::max()},
  };
  for (const Case& c : cases) {
    // The time is valid in each case, so a refusal can come only from the version or the seq.
    const auto f = frame(QByteArray("{") + c.head + R"(,"ts":1000})");
    // Stops at a mismatch, which is what lets the branch below dereference c.seq after testing f
    // alone.
    ASSERT_EQ(f.has_value(), c.seq.has_value()) << c.head;
    if (f) {
      EXPECT_EQ(f->seq, *c.seq) << c.head;
      EXPECT_EQ(f->at.toMSecsSinceEpoch(), 1000);
    }
  }
}

TEST(LiveFrameRead, TimeOutsideTheDateRangeRefusesTheFrame) {
  EXPECT_FALSE(frame(R"({"v":1,"seq":1,"ts":1e300})"));
  // This number fits a qint64 and is accepted as a seq in the test above, so the time has a
  // narrower range of its own.
  EXPECT_FALSE(frame(R"({"v":1,"seq":1,"ts":9223372036854775807})"));
  EXPECT_FALSE(frame(R"({"v":1,"seq":1,"ts":"-9223372036854775808"})"));
  // A missing time is not read as 0, which other tests here use as a valid time.
  EXPECT_FALSE(frame(R"({"v":1,"seq":1})"));
  EXPECT_TRUE(frame(R"({"v":1,"seq":1,"ts":"1767000000000"})"));
}

TEST(LiveFrameRead, RiderEntriesThatDoNotQualifyAreLeftOut) {
  // An entry needs a non-blank rk and a finite d, as a number or a text. That drops the blank rk,
  // the missing d, "NaN", "inf" and the bare 7, and leaves b and f. In f the other keys are bad
  // too, but they cost just their own values.
  const auto f = frame(R"({"v":1,"seq":1,"ts":0,"riders":[
      {"rk":"  ","d":10},
      {"rk":"a"},
      {"rk":"b","d":"1234.5"},
      {"rk":"c","d":"NaN"},
      {"rk":"d","d":"inf"},
      7,
      {"rk":"f","d":5,"kph":"inf","wkg":"-Infinity","w":1e30,"hr":"12.5","age":"x"}]})");
  ASSERT_TRUE(f);
  ASSERT_EQ(f->riders.size(), 2);
  EXPECT_EQ(f->riders[0].rk, "b");
  EXPECT_DOUBLE_EQ(f->riders[0].d, 1234.5);
  const LiveRiderSample& s = f->riders[1];
  EXPECT_EQ(s.rk, "f");
  EXPECT_FALSE(s.kph);
  EXPECT_FALSE(s.wkg);
  EXPECT_EQ(s.w, LiveSampleRanges::maxWatts);  // saturated, never undefined
  // A text with a fraction is no integer text, as with the seq "17.0", so the heart rate stays
  // unset instead of becoming 12 or 13.
  EXPECT_FALSE(s.hr);
  // The age is a plain number, not an optional, so an unreadable one falls back to 0.
  EXPECT_EQ(s.age, 0);
}

// Finite but absurd numbers reach neither the engine nor a painter as they
// came: each is held to what a race can show.
TEST(LiveFrameRead, AbsurdNumbersAreClampedToWhatCanBeDrawn) {
  using R = LiveSampleRanges;
  struct Case {
    const char* entry;  // one rider entry's keys after "rk"
    std::function<double(const LiveRiderSample&)> read;
    double expected;
  };
  const auto d = [](const LiveRiderSample& s) { return s.d; };
  // The fallback of -1 lies below the lower bound of 0, so a field that was wrongly left unset
  // can't pass for one clamped to 0.
  const auto kph = [](const LiveRiderSample& s) { return s.kph.value_or(-1); };
  const auto wkg = [](const LiveRiderSample& s) { return s.wkg.value_or(-1); };
  const auto w = [](const LiveRiderSample& s) { return double(s.w.value_or(-1)); };
  const auto dw = [](const LiveRiderSample& s) { return double(s.dw.value_or(-1)); };
  const auto hr = [](const LiveRiderSample& s) { return double(s.hr.value_or(-1)); };
  const auto cad = [](const LiveRiderSample& s) { return double(s.cad.value_or(-1)); };
  const auto lap = [](const LiveRiderSample& s) { return double(s.lap.value_or(-1)); };
  const auto pos = [](const LiveRiderSample& s) { return double(s.pos.value_or(-1)); };
  const auto age = [](const LiveRiderSample& s) { return double(s.age); };
  // Each entry carries a d because a rider without one is dropped before its other values matter.
  // Unlike a seq of 1e300, which refuses the frame, a sample of 1e300 is cut to its maximum, and
  // that has to happen before any conversion to int, where it would not fit.
  const std::vector<Case> cases{
      {R"("d":1e300)", d, R::maxDistanceM},
      {R"("d":-1e300)", d, 0},
      {R"("d":-3.5)", d, 0},
      {R"("d":42195.5)", d, 42195.5},
      {R"("d":0,"kph":1e300)", kph, R::maxKph},
      {R"("d":0,"kph":-20)", kph, 0},
      {R"("d":0,"kph":"38.5")", kph, 38.5},
      {R"("d":0,"wkg":1e300)", wkg, R::maxWkg},
      {R"("d":0,"wkg":-1)", wkg, 0},
      {R"("d":0,"w":1e300)", w, R::maxWatts},
      {R"("d":0,"w":-300)", w, 0},
      {R"("d":0,"w":1250)", w, 1250},
      {R"("d":0,"dw":99999)", dw, R::maxWatts},
      {R"("d":0,"hr":1e12)", hr, R::maxBpm},
      {R"("d":0,"cad":-90)", cad, 0},
      {R"("d":0,"lap":1e300)", lap, R::maxLap},
      {R"("d":0,"pos":-1)", pos, 0},
      {R"("d":0,"age":-5000)", age, 0},
      {R"("d":0,"age":1e300)", age, R::maxAgeMs},
      {R"("d":0,"age":420)", age, 420},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const auto f = frame(QByteArray(R"({"v":1,"seq":1,"ts":0,"riders":[{"rk":"a",)") + c.entry + "}]}");
    ASSERT_TRUE(f);
    ASSERT_EQ(f->riders.size(), 1);
    EXPECT_EQ(c.read(f->riders[0]), c.expected);
  }
  const auto field = frame(R"({"v":1,"seq":1,"ts":0,"field":{"n":1e15,"d":[1e300,-1e300,"-7",250]}})");
  ASSERT_TRUE(field);
  // Clamped entries keep their place in the list: -1e300 and the text "-7" both become 0 and are
  // not dropped.
  EXPECT_EQ(field->fieldM, (QList<double>{R::maxDistanceM, 0, 0, 250}));
  EXPECT_EQ(field->fieldSize, R::maxPosition);
}

TEST(LiveFrameRead, RidersThatAreNoListGiveAnEmptyFrame) {
  // A wrong type under "riders" costs the list but not the frame, whose seq and time are still
  // good.
  const auto f = frame(R"({"v":1,"seq":1,"ts":0,"riders":{}})");
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->riders.isEmpty());
}

TEST(LiveFrameRead, FieldKeepsNumbersAndDecimalTextsInOrder) {
  const auto f = frame(R"({"v":1,"seq":1,"ts":0,"field":{"n":"40","d":[12.5,"30.25","abc",null,"NaN","inf",true,7]}})");
  ASSERT_TRUE(f);
  // Three of the eight entries survive. Neither null nor true is turned into 0 or 1, which would
  // put riders on the course who are not there.
  EXPECT_EQ(f->fieldM, (QList<double>{12.5, 30.25, 7}));
  EXPECT_EQ(f->fieldSize, 40);
}

TEST(LiveFrameRead, NonFiniteValuesBuiltInMemoryAreRefusedToo) {
  // The decoder never makes these from text, but a message built in memory can
  // carry them; the reader must hold the same line.
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  QJsonObject message{{"v", 1}, {"seq", 1}, {"ts", 0}};
  message.insert("riders", QJsonArray{QJsonObject{{"rk", "a"}, {"d", nan}}, QJsonObject{{"rk", "b"}, {"d", inf}},
                                      QJsonObject{{"rk", "c"}, {"d", 1.0}, {"kph", inf}, {"w", nan}}});
  message.insert("field", QJsonObject{{"d", QJsonArray{inf, -inf, nan, 3.0}}, {"n", inf}});
  const auto f = LiveFrame::fromJson(message);
  ASSERT_TRUE(f);
  ASSERT_EQ(f->riders.size(), 1);
  EXPECT_FALSE(f->riders[0].kph);
  EXPECT_FALSE(f->riders[0].w);
  EXPECT_EQ(f->fieldM, QList<double>{3.0});
  // An infinite count is left unset, while the finite 1e15 in the clamping test is cut to the
  // maximum.
  EXPECT_FALSE(f->fieldSize);

  // The copy detaches on insert, so message keeps its good seq and the second copy below differs
  // from it in the time alone.
  QJsonObject badSeq = message;
  badSeq.insert("seq", inf);
  EXPECT_FALSE(LiveFrame::fromJson(badSeq));
  QJsonObject badTs = message;
  badTs.insert("ts", nan);
  EXPECT_FALSE(LiveFrame::fromJson(badTs));
}

TEST(LiveFrameRead, RidersAndFieldAreCapped) {
  QJsonArray riders;
  // The entries are valid and their keys distinct, so nothing but the cap can shorten the list.
  for (int i = 0; i < 200; ++i) riders.append(QJsonObject{{"rk", QString::number(i)}, {"d", i}});
  QJsonArray field;
  for (int i = 0; i < 2000; ++i) field.append(i);
  const QJsonObject message{{"v", 1}, {"seq", 1}, {"ts", 0}, {"riders", riders}, {"field", QJsonObject{{"d", field}}}};

  const auto unknownRoster = LiveFrame::fromJson(message);
  ASSERT_TRUE(unknownRoster);
  EXPECT_EQ(unknownRoster->riders.size(), LiveFrameLimits::defaultRiderCap);
  EXPECT_EQ(unknownRoster->fieldM.size(), LiveFrameLimits::maxFieldEntries);
  EXPECT_EQ(unknownRoster->riders.last().rk, "63");  // the first ones, in order

  const auto known = LiveFrame::fromJson(message, {.rosterSize = 6});
  ASSERT_TRUE(known);
  // With the roster size known the cap follows it, here 12 entries for 6 riders, in place of the
  // default of 64.
  EXPECT_EQ(known->riders.size(), 12);
}

TEST(LiveFrameRead, OversizedMessagesAreRefused) {
  const QByteArray head = R"({"v":1,"seq":1,"ts":0,"pad":")";
  // The padding alone is as long as the limit, so the head and the closing characters push the
  // text over it. The short text further down has the same unknown key and is accepted, which
  // leaves the size as the reason for the refusal.
  QByteArray big = head + QByteArray(LiveFrameLimits::maxEncodedBytes, 'x') + "\"}";
  EXPECT_FALSE(LiveFrame::fromBytes(big));
  EXPECT_FALSE(LiveFrame::fromJson(json(big), {.encodedBytes = big.size()}));
  const QByteArray small = head + "x\"}";
  EXPECT_TRUE(LiveFrame::fromBytes(small));
  EXPECT_TRUE(LiveFrame::fromJson(json(small), {.encodedBytes = small.size()}));
  EXPECT_FALSE(LiveFrame::fromBytes("{\"v\":1,"));
  // The decoder refuses a number beyond the reals outright.
  EXPECT_FALSE(LiveFrame::fromBytes(R"({"v":1,"seq":1,"ts":0,"riders":[{"rk":"e","d":1e999}]})"));
}

TEST(LiveFrameWrite, SamplesRoundAndOmitWhatIsUnset) {
  LiveRiderSample s{.rk = "r1", .d = 1234.56, .wkg = 4.456};
  QJsonObject o = s.toJson();
  EXPECT_EQ(o.value("d").toDouble(), 1234.6);
  EXPECT_EQ(o.value("wkg").toDouble(), 4.46);
  // An age of 0 is left out, and the reader gives 0 for a missing age, so nothing is lost on the
  // way.
  EXPECT_FALSE(o.contains("age"));
  EXPECT_FALSE(o.contains("kph"));
  s.age = 420;
  EXPECT_EQ(s.toJson().value("age").toInt(), 420);
  // The four keys are rk, d, wkg and the age set just above.
  EXPECT_EQ(QStringList(s.toJson().keys()).size(), 4);
}

TEST(LiveFrameWrite, FrameLayoutAndRoundTrip) {
  LiveFrame f{.seq = 9, .at = QDateTime::fromMSecsSinceEpoch(1767000000123, Qt::UTC)};
  // These values are already whole at the precision that is written. A d of 1234.56 would come
  // back as 1234.6 and break the equality below.
  f.riders = {LiveRiderSample{.rk = "a", .d = 100.0, .lap = 1, .kph = 42.0, .w = 300, .hr = 150, .cad = 90, .dw = 40}};
  QJsonObject o = f.toJson();
  EXPECT_FALSE(o.contains("field"));
  EXPECT_EQ(o.value("race").toObject(), (QJsonObject{{"kind", "zrl"}, {"id", ""}}));
  EXPECT_EQ(o.value("type").toString(), "frame");
  EXPECT_EQ(o.value("ts").toInteger(), 1767000000123);
  EXPECT_EQ(LiveFrame::fromJson(o), f);

  f.fieldM = {10.4, 20.6};
  f.fieldSize = 3;
  o = f.toJson();
  // Field distances are written in whole metres, so 10.4 becomes 10 and 20.6 becomes 21. The count
  // is the fieldSize that was set, not the length of the list, which is 2.
  EXPECT_EQ(o.value("field").toObject(), (QJsonObject{{"n", 3}, {"d", QJsonArray{10.0, 21.0}}}));
}

}  // namespace
}  // namespace qor
