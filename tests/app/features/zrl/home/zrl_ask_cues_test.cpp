// The two ask cues of a ZRL round and the answered count: each cue plays the
// first time a rider is asked about a round, and never again for that round.
#include "app/core/feedback/qor_pulse.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/widgets/motion/qor_count_up.h"
#include "app/core/widgets/motion/qor_delta.h"
#include "app/features/zrl/home/zrl_ask_cues.h"
#include "app/features/zrl/home/zrl_desk_section.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/view_window_fixture.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// Both cues remember a round in the MomentLedger by its key, so within a test the order of the
// views matters: the first view that asks about a round uses up its cue.
class ZrlAskCuesTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    openWindow({600, 400});
  }
  void TearDown() override {
    // The override is set through a free function and not held by the fixture, so it is cleared
    // here even when a test stops at a failed assertion before its own reset.
    setPlatformReduceMotionForTesting(std::nullopt);
    closeWindow();
    FakeBackendServiceTest::TearDown();
  }
  QWidget* child() { return new QLabel(QStringLiteral("buttons")); }
  // Places a new view each time, as a rebuilt card would, and settles so that the cue has had its
  // chance to start before the test looks.
  ZrlAskPulse* pulse(const QString& eventId, bool asked) {
    auto* p = place(new ZrlAskPulse(eventId, asked, child()));
    settle();
    return p;
  }
  ZrlAskArrival* arrival(const QString& eventId, bool asked) {
    auto* a = place(new ZrlAskArrival(eventId, asked, child()));
    settle();
    return a;
  }
};

TEST_F(ZrlAskCuesTest, TheButtonsPulseOnlyTheFirstTimeARiderIsAskedAboutARound) {
  struct Case {
    const char* name;
    QString eventId;
    bool asked;
    bool pulses;
  };
  // The cases share one ledger and must run in this order. Round b comes first unasked and then
  // asked: the unasked view must not take the key, or the later pulse would be lost.
  const Case cases[] = {
      {"first ask of round a", QStringLiteral("a"), true, true},
      {"round a again (a new card)", QStringLiteral("a"), true, false},
      {"a rider who answered round b", QStringLiteral("b"), false, false},
      {"round b, now asked", QStringLiteral("b"), true, true},
      {"round c: the card's arrival key is not the pulse's", QStringLiteral("c"), true, true},
  };
  // Takes only the arrival key of round c, so that its pulse below proves the two cues do not
  // share a key.
  MomentLedger::instance().claimOnce(zrlAskArrivalKey(QStringLiteral("c")));
  for (const Case& c : cases) {
    ZrlAskPulse* p = pulse(c.eventId, c.asked);
    // pulses() is the view's decision and isPulsing() the running motion, which must be over two
    // seconds later.
    EXPECT_EQ(p->pulses(), c.pulses) << c.name;
    auto* inner = p->findChild<QorPulse*>();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->isPulsing(), c.pulses) << c.name;
    clock.advance(std::chrono::seconds(2));
    settle();
    EXPECT_FALSE(inner->isPulsing()) << c.name << ": one pulse";
  }
  EXPECT_EQ(zrlAskPulseKey(QStringLiteral("a")), QStringLiteral("zrl_ask:a"));
  EXPECT_EQ(zrlAskArrivalKey(QStringLiteral("a")), QStringLiteral("zrl_ask:card:a"));
}

TEST_F(ZrlAskCuesTest, TheCardSlidesInOnceAndIsSimplyThereWithMotionReduced) {
  ZrlAskArrival* first = arrival(QStringLiteral("a"), true);
  EXPECT_TRUE(first->isArriving());
  // The clock moves only when the test advances it, so 50 ms past the duration is enough to find
  // the slide finished.
  clock.advance(std::chrono::milliseconds(ZrlAskArrival::kDuration + 50));
  settle();
  EXPECT_FALSE(first->isArriving()) << "400 ms";
  EXPECT_FALSE(arrival(QStringLiteral("a"), true)->isArriving()) << "never twice for a round";
  EXPECT_FALSE(arrival(QStringLiteral("b"), false)->isArriving()) << "not when the rider has answered";

  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  // With motion reduced the card does not slide, yet it still claims the key. Without that claim
  // the next view of round c would slide in a card the rider has already seen.
  EXPECT_FALSE(arrival(QStringLiteral("c"), true)->isArriving());
  setPlatformReduceMotionForTesting(std::nullopt);
  EXPECT_FALSE(arrival(QStringLiteral("c"), true)->isArriving()) << "the still first view took the round's key";
}

TEST_F(ZrlAskCuesTest, TheAnsweredCountCountsMembersWithAnAnswer) {
  ZrlRound round;
  round.eventId = QStringLiteral("r");
  EXPECT_EQ(zrlAnswered(round), 0) << "no summary";
  ZrlAvailabilitySummary summary;
  // Yes, no and maybe each count as an answer and the four unknowns do not, which gives 3 of 7.
  const StageAvailability answers[] = {StageAvailability::yes,     StageAvailability::unknown, StageAvailability::no,
                                       StageAvailability::maybe,   StageAvailability::unknown, StageAvailability::unknown,
                                       StageAvailability::unknown};
  for (const StageAvailability a : answers) {
    ZrlMember m;
    m.effective = a;
    summary.members.append(m);
  }
  round.availability = summary;
  EXPECT_EQ(zrlAnswered(round), 3);

  // Without the second argument there is no earlier number to count from, so 3 stands there at
  // once.
  auto* still = place(new ZrlAnsweredCount(round));
  settle();
  EXPECT_EQ(still->number()->text(), QStringLiteral("3"));
  EXPECT_FALSE(still->number()->isCounting()) << "nothing shown before: no count";
  EXPECT_EQ(textOf("zrl-answered-total-r"), QStringLiteral(" / 7 answered"));
  delete still;

  // Member 1 was unknown, so the count becomes 4. The change goes to the round's own copy of the
  // summary.
  round.availability->members[1].effective = StageAvailability::yes;
  // The 3 is handed in because the new widget cannot know what the deleted one showed.
  auto* rebuilt = place(new ZrlAnsweredCount(round, 3));
  settle();
  EXPECT_TRUE(rebuilt->number()->isCounting()) << "from the 3 shown before to 4";
  clock.advance(std::chrono::seconds(1));
  settle();
  EXPECT_EQ(rebuilt->number()->text(), QStringLiteral("4"));
}

}  // namespace
}  // namespace qor::test
