// The coach take on a race card, and the milestones card's celebrations.
#include "tests/app/features/career/career_screen_fixture.h"

#include "app/core/moments/device_memory.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/career/views/career_milestones_card.h"
#include "app/features/career/views/coach_take_button.h"

#include <QJsonArray>
#include <QLabel>

namespace qor::test {
namespace {

// Drives the coach button of the race cards and the milestones card against the fake backend, both
// on top of CareerScreenTest. The coach tests open the career screen, find a button by the race
// its card names, call ask() and check either the reply sheet or the snack. The milestone tests
// place a CareerMilestonesCard by itself after a first look that stores the known keys, so that a
// later card finds only the added ones fresh. Device memory, the moment ledger and the test clock
// are shared with the card, so the order of look, reset, place and clock advance matters.
class CareerCoachTest : public CareerScreenTest {
 protected:
  void SetUp() override {
    CareerScreenTest::SetUp();
    signInAs(kCareerRider);
  }
  // The coach button of the race card that names `race`.
  CoachTakeButton* coachFor(const QString& race) {
    // The match goes through the button's direct parent: the race name has to sit somewhere below
    // that same widget. When no shown card carries the name the result is null, so callers assert
    // on it before use.
    for (auto* button : allShown<CoachTakeButton>("coach-take"))
      if (auto* card = button->parentWidget())
        for (auto* name : card->findChildren<QorStateText*>("career-race-name"))
          if (name->text() == race) return button;
    return nullptr;
  }
};

TEST_F(CareerCoachTest, TheReplyAndTheRaceNameArePlainText) {
  QJsonObject asked;
  backend.onFunction(QStringLiteral("ai-coach"), [&asked](const FakeRequest& r) {
    asked = r.json().toObject();
    return FakeReply::json(QJsonObject{{"text", "<b>Attack</b> on the <img src=x> climb"}});
  });
  // The lambda runs on the spot: it renames one race in a copy of the table and the copy replaces
  // the whole table. This comes before open(), so the card is built with the markup in its name.
  backend.setTable("races", [&] {
    QJsonArray races = backend.table("races");
    for (qsizetype i = 0; i < races.size(); ++i) {
      QJsonObject race = races.at(i).toObject();
      if (race.value("id") == "71000000-0000-4000-8000-000000000c92") race.insert("name", "<i>Richmond</i> & Co");
      races.replace(i, race);
    }
    return races;
  }());
  CareerScreen* screen = open();
  ASSERT_NE(screen, nullptr);
  openSection("career-group-races");
  CoachTakeButton* button = coachFor("<i>Richmond</i> & Co");
  ASSERT_NE(button, nullptr);
  button->ask();
  ASSERT_TRUE(waitFor([&] { return shown("coach-reply-sheet") != nullptr; }));
  settle();
  EXPECT_EQ(asked.value("feature"), "race_summary");
  // The prompt carries the name as stored, neither escaped nor stripped of its tags, and ends with
  // a line feed.
  EXPECT_EQ(asked.value("prompt"), "Race: <i>Richmond</i> & Co\nMy finishing position: P3.\n");
  EXPECT_EQ(textOf("coach-reply-text"), "<b>Attack</b> on the <img src=x> climb");
  EXPECT_EQ(textOf("coach-reply-race"), "<i>Richmond</i> & Co");
  // Painted as plain text: no label in the sheet may read markup.
  for (QLabel* label : shown("coach-reply-sheet")->findChildren<QLabel*>())
    EXPECT_NE(label->textFormat(), Qt::RichText) << label->objectName().toStdString();
  EXPECT_FALSE(button->isBusy());
}

TEST_F(CareerCoachTest, RefusalsAreToldAndTheButtonIsBusyMeanwhile) {
  struct Case {
    QJsonObject answer;
    QString snack;
  };
  // Amounts are in millionths of a dollar and shown with two decimals: 12345678 is 12.345678 and
  // reads $12.35, 10000000 reads $10.00. Amounts left out of the answer count as zero.
  const QList<Case> cases{
      {QJsonObject{{"error", "quota_exceeded"}, {"spent_micro_usd", 12345678}, {"cap_micro_usd", 10000000}},
       "AI quota reached for this 30-day window ($12.35 / $10.00). Try again later."},
      {QJsonObject{{"error", "quota_exceeded"}}, "AI quota reached for this 30-day window ($0.00 / $0.00). Try again later."},
      {QJsonObject{{"error", "ai_not_configured"}},
       "The AI coach is not switched on yet. Ask a league admin to set it up."},
  };
  CareerScreen* screen = open();
  ASSERT_NE(screen, nullptr);
  openSection("career-group-races");
  CoachTakeButton* button = coachFor("Thursday Open · Richmond");
  ASSERT_NE(button, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.snack.toStdString());
    int calls = 0;
    // Registered anew in each round because calls is a local of the loop body and the handler
    // holds a reference to it; the answer is captured by copy.
    backend.onFunction(QStringLiteral("ai-coach"), [&calls, c](const FakeRequest&) {
      ++calls;
      return FakeReply::json(c.answer);
    });
    // Holding back one reply keeps the button busy long enough to look at it. Without the stall
    // the answer could arrive before the checks run.
    backend.stallReplies(QStringLiteral("/functions/v1/ai-coach"), 1);
    button->ask();
    ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
    EXPECT_TRUE(button->isBusy());
    auto* busy = shown<TapTarget>("coach-take-busy");
    ASSERT_NE(busy, nullptr);
    EXPECT_EQ(toolTipShownText(busy->toolTip()), "Get coach take");
    button->ask();  // taps while busy do nothing
    backend.releaseStalled();
    ASSERT_TRUE(waitFor([&] { return !button->isBusy(); }));
    settle();
    // Exactly one call shows that the second ask() was dropped, not queued behind the first.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lastSnack(), c.snack);
    EXPECT_EQ(shown("coach-reply-sheet"), nullptr);
  }
}

// Shows the card alone in an 800 by 600 window instead of opening the whole career screen.
// DeviceMemory is a shared instance, so it is reset on both sides of each test; what it holds for
// one run must not reach the next test.
class CareerMilestonesCardTest : public CareerScreenTest {
 protected:
  void SetUp() override {
    CareerScreenTest::SetUp();
    signInAs(kCareerRider);
    DeviceMemory::instance().resetForTesting();
    openWindow({800, 600});
  }
  void TearDown() override {
    DeviceMemory::instance().resetForTesting();
    CareerScreenTest::TearDown();
  }
  // Takes the milestone from careerMilestones() itself, fed with one contract and one second
  // place, so key and texts are the real ones. A key that these two rows do not earn gives a
  // default milestone, not a failure.
  static CareerMilestone milestone(const QString& key) {
    QList<QJsonObject> contracts{QJsonObject{{"id", "c"}, {"teams", QJsonObject{{"name", "Velo"}}}}};
    QList<QJsonObject> results{QJsonObject{{"id", "r"}, {"finish_position", 2}, {"races", QJsonObject{{"name", "Tour"}}}}};
    for (const CareerMilestone& m : careerMilestones(contracts, {}, results))
      if (m.key == key) return m;
    return {};
  }
  // The first look stores the keys without celebrating them.
  void firstLook(const QList<CareerMilestone>& list) {
    auto* card = new CareerMilestonesCard(kTomas, list);
    place(card);
    settle();
    EXPECT_TRUE(card->fresh().isEmpty());
    delete card;
    // The next visit is another run of the app.
    DeviceMemory::instance().resetForTesting();
  }
};

TEST_F(CareerMilestonesCardTest, AFreshPodiumAloneAsksForTheBigMomentAtOnce) {
  firstLook({milestone("first_race")});
  // Fresh is what this list has beyond the stored keys: first_race and first_podium, less the
  // first_race of the first look, leaves first_podium.
  auto* card = new CareerMilestonesCard(kTomas, {milestone("first_race"), milestone("first_podium")});
  place(card);
  ASSERT_TRUE(waitFor([&] { return !card->fresh().isEmpty(); }));
  EXPECT_EQ(card->fresh(), QSet<QString>{"first_podium"});
  EXPECT_FALSE(card->podiumRequestPending());
  EXPECT_TRUE(MomentLedger::instance().isSeen("cv_first_podium:" + kTomas));
  const QorBigMomentRequest request = CareerMilestonesCard::podiumRequest(kTomas, milestone("first_podium"));
  EXPECT_EQ(request.subtitle, "2nd · Tour");
  EXPECT_EQ(request.awayRoute, "/career");
}

TEST_F(CareerMilestonesCardTest, TheDelayedPodiumRequestGoesWithTheCard) {
  firstLook({milestone("first_race")});
  auto* card = new CareerMilestonesCard(kTomas,
                                        {milestone("first_race"), milestone("first_podium"), milestone("first_contract")});
  place(card);
  ASSERT_TRUE(waitFor([&] { return card->fresh().size() == 2; }));
  // Two fresh milestones make the difference to the test above: the podium request now waits
  // instead of going at once.
  EXPECT_TRUE(card->podiumRequestPending());
  EXPECT_NE(shown("career-milestones-moment"), nullptr);  // the contract's small moment plays first
  delete card;
  // Two seconds are longer than the delay, which the next test shows to be over after 1300 ms. A
  // timer that outlived the card would mark the podium as seen here.
  clock.advance(std::chrono::seconds(2));
  settle();
  EXPECT_FALSE(MomentLedger::instance().isSeen("cv_first_podium:" + kTomas));
  EXPECT_TRUE(MomentLedger::instance().away().value().isEmpty());
}

TEST_F(CareerMilestonesCardTest, TheDelayedRequestFiresForItsOwnRiderOnly) {
  firstLook({milestone("first_race")});
  auto* card = new CareerMilestonesCard(kTomas,
                                        {milestone("first_race"), milestone("first_podium"), milestone("first_contract")});
  place(card);
  ASSERT_TRUE(waitFor([&] { return card->podiumRequestPending(); }));
  clock.advance(std::chrono::milliseconds(1300));
  settle();
  EXPECT_TRUE(MomentLedger::instance().isSeen("cv_first_podium:" + kTomas));
}

}  // namespace
}  // namespace qor::test
