// The live roster records: the backend's context answer and the riders.
#include "app/features/ds_live/models/live_roster.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace qor {
namespace {

// Pins how the live roster records are read from JSON and then copied and looked up. The context
// tests feed raw text through one helper and check which malformed values reject the whole answer,
// which fall back to a default and which drop a single rider. The last two tests build riders by
// hand and cover copying and lookup without JSON.
std::optional<DsLiveContext> context(const QByteArray& text) {
  return DsLiveContext::fromJson(QJsonDocument::fromJson(text).object());
}

TEST(DsLiveContextRead, FrameIntervalInWholeSeconds) {
  struct Case {
    const char* ms;
    int seconds;
  };
  // The result stays within 1 to 10 seconds: 0 and -5 give 1, 25000 and 1e300 give 10. A fraction
  // is not cut off, so 1500 gives 2. A string or null is not read as a number and gives 2.
  const Case cases[] = {{"0", 1},    {"1500", 2}, {"25000", 10}, {"\"1000\"", 2},
                        {"null", 2}, {"-5", 1},   {"1e300", 10}, {"2999.9", 3}};
  for (const Case& c : cases) {
    const auto ctx = context(QByteArray(R"({"topic":"t","frame_ms":)") + c.ms + "}");
    ASSERT_TRUE(ctx) << c.ms;
    EXPECT_EQ(ctx->frameEvery.count(), c.seconds) << c.ms;
  }
}

TEST(DsLiveContextRead, RequiresATopicAndReadsTheRest) {
  EXPECT_FALSE(DsLiveContext::fromJson(QJsonValue(3)));
  EXPECT_FALSE(context(R"({"watch":true})"));
  EXPECT_FALSE(context(R"({"topic":5})"));
  const auto ctx = context(R"({"topic":"t","watch":"true","reason":7,"me":{"rk":"r2","topic":"me-t"}})");
  ASSERT_TRUE(ctx);
  // The string "true" is not a JSON boolean, so it must not switch watching on.
  EXPECT_FALSE(ctx->watch);
  EXPECT_FALSE(ctx->reason);
  EXPECT_EQ(ctx->meRk, "r2");
  EXPECT_EQ(ctx->meTopic, "me-t");
  EXPECT_FALSE(context(R"({"topic":"t","me":"r2"})")->meRk);
}

TEST(DsLiveContextRead, RidersBySlotThenThoseWithout) {
  const auto ctx = context(R"({"topic":"t","riders":[
      {"rk":"c","name":"Cee","slot":3},
      {"rk":"n","name":"None"},
      {"rk":"","name":"Empty"},
      {"rk":"x"},
      {"rk":"a","name":"Ay","slot":1.9,"role":"road_captain","shares_live":true,"hr_max":190,
       "avatar":"https://img/a.png","rider_id":"u1"},
      {"rk":"b","name":"Bee","slot":2,"avatar":"http://img/b.png","shares_live":"true","role":"boss"}]})");
  ASSERT_TRUE(ctx);
  QStringList order;
  for (const auto& r : ctx->riders) order << r.rk;
  // Riders with an empty rk or no name are dropped. The others sort by slot 1, 2, 3, and "n",
  // which has no slot, comes last.
  EXPECT_EQ(order, (QStringList{"a", "b", "c", "n"}));
  const LiveRosterRider& a = ctx->riders[0];
  EXPECT_EQ(a.slot, 1);
  EXPECT_EQ(a.role, RaceRole::roadCaptain);
  EXPECT_TRUE(a.sharesLive);
  EXPECT_EQ(a.hrMax, 190);
  EXPECT_EQ(a.avatar, "https://img/a.png");
  EXPECT_EQ(a.riderId, "u1");
  const LiveRosterRider& b = ctx->riders[1];
  // Only the https picture is kept; b's http one is dropped, and its unknown role reads as none.
  EXPECT_FALSE(b.avatar);
  EXPECT_FALSE(b.sharesLive);
  EXPECT_FALSE(b.role);
}

TEST(LiveRosterRiderCopy, KeepsWhatIsLeftOutAndTheJsonFields) {
  LiveRosterRider r{.rk = "a", .name = "Ana", .slot = 1, .ftpW = 250, .weightKg = 60.0};
  const LiveRosterRider c = r.copyWith({.ftpW = 300, .instructions = QString("Sit in"), .onRadio = false});
  EXPECT_EQ(c.ftpW, 300);
  EXPECT_EQ(c.weightKg, 60.0);
  EXPECT_EQ(c.instructions, "Sit in");
  EXPECT_EQ(c.onRadio, false);
  EXPECT_EQ(c.rk, "a");
  EXPECT_EQ(c.slot, 1);
  EXPECT_EQ(r.copyWith({}), r);
}

TEST(LiveRosterLookup, FirstRiderByKeyOrSlot) {
  LiveRoster roster;
  // Key "a" and slot 2 each occur twice, so both lookups must return the earlier rider, A1.
  roster.riders = {LiveRosterRider{.rk = "a", .name = "A1", .slot = 2}, LiveRosterRider{.rk = "a", .name = "A2"},
                   LiveRosterRider{.rk = "b", .name = "B", .slot = 2}};
  EXPECT_EQ(roster.byRk("a")->name, "A1");
  EXPECT_EQ(roster.bySlot(2)->name, "A1");
  EXPECT_FALSE(roster.byRk("z"));
  EXPECT_FALSE(roster.bySlot(5));
  EXPECT_EQ(roster.teamName, "Your team");
}

}  // namespace
}  // namespace qor
