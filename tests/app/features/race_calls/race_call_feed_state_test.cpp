#include "app/features/race_calls/models/race_call_feed_state.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace qor {
namespace {

QJsonObject call(const char* id, qint64 seq, const char* word = "go", QJsonObject target = {{"kind", "all"}}) {
  return {{"id", id}, {"seq", seq}, {"call", word}, {"target", target}};
}

QJsonObject ack(const char* id, const char* rk, const char* answer, const char* at = nullptr,
                const char* name = nullptr) {
  QJsonObject o{{"id", id}, {"rk", rk}, {"answer", answer}};
  if (at) o.insert("at", at);
  if (name) o.insert("name", name);
  return o;
}

QList<qint64> seqs(const RaceCallFeedState& s) {
  QList<qint64> out;
  for (const RaceCallEvent& e : s.events()) out.append(e.seq);
  return out;
}

TEST(RaceCallFeedState, KeepsTheFirstCopyNewestFirst) {
  RaceCallFeedState s;
  s = s.apply("call", call("a", 5, "handover")).apply("call", call("b", 3)).apply("handover", call("c", 4));
  EXPECT_EQ(seqs(s), (QList<qint64>{5, 4, 3}));
  EXPECT_EQ(s.lastCall()->id, "c");
  for (const auto& [event, payload] :
       {std::pair{"call", call("a", 5)}, std::pair{"call", call("z", 5)}, std::pair{"call", call("a", 9)},
        std::pair{"call", QJsonObject{{"id", "q"}}}, std::pair{"presence", call("p", 7)}}) {
    EXPECT_TRUE(s.apply(event, payload).sameAs(s)) << event;
  }
}

TEST(RaceCallFeedState, KeepsEachRidersNewestAnswer) {
  RaceCallFeedState s = RaceCallFeedState().apply("ack", ack("a", "m", "roger", "2026-01-01T10:00:07Z"));
  EXPECT_TRUE(s.apply("ack", ack("a", "m", "negative", "2026-01-01T10:00:05Z")).sameAs(s)) << "older";
  EXPECT_FALSE(s.apply("ack", ack("a", "m", "negative", "2026-01-01T10:00:07Z")).sameAs(s)) << "same time";
  EXPECT_FALSE(s.apply("ack", ack("a", "m", "negative")).sameAs(s)) << "no time";
  EXPECT_TRUE(s.apply("ack", ack("a", "m", "maybe")).sameAs(s));
  EXPECT_EQ(s.myAnswer("a", QString("m")), RaceCallAnswer::roger);
  EXPECT_FALSE(s.myAnswer("a", std::nullopt));
}

TEST(RaceCallFeedState, AnswersLineNamesWhoAnsweredAndWhoWaits) {
  const QList<RaceCallRider> riders{
      {"Mira", "m", 1, {}, {}, false}, {"Jon", "j", 2, {}, {}, false}, {"Ole", "o", 3, {}, {}, false}};
  RaceCallFeedState s = RaceCallFeedState()
                            .apply("call", call("a", 1))
                            .apply("ack", ack("a", "j", "negative", "2026-01-01T10:00:09Z", "Jon"))
                            .apply("ack", ack("a", "m", "roger", "2026-01-01T10:00:02Z", "Mira"));
  EXPECT_EQ(raceCallAnswersLine(s.events().first(), s, riders), "ROGER Mira \u00B7 NEGATIVE Jon \u00B7 waiting: Ole");
  const QJsonObject role{{"kind", "role"}, {"riders", QJsonArray{QJsonObject{{"rk", "x"}, {"name", "Xan"}}}}};
  s = s.apply("call", call("b", 2, "pace", role));
  EXPECT_EQ(raceCallAnswersLine(s.events().first(), s, riders), "waiting: Xan");
}

}  // namespace
}  // namespace qor
