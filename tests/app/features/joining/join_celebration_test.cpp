// The join screen's motion on the moment kit: the accepted decision's small
// moment (chip, check ring, rising title, ribbon) and a team card's switch
// from "Apply" to the "Applied" pill; both still with motion reduced.
#include "app/core/feedback/broadcast/qor_result_pill.h"
#include "app/core/feedback/qor_check_ring.h"
#include "app/core/feedback/qor_moment_rise.h"
#include "app/core/feedback/qor_morph.h"
#include "app/core/feedback/qor_small_moment.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/features/joining/views/application_decision_card.h"
#include "app/features/joining/views/decision_chip.h"
#include "app/features/joining/views/join_team_card.h"
#include "lib/ui/a11y/live_region.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/core/moments/moments_fixture.h"

#include <QPushButton>

#include <memory>

using namespace std::chrono_literals;

namespace qor {
namespace {

class JoinCelebrationTest : public test::MomentsTest {
 protected:
  void SetUp() override {
    MomentsTest::SetUp();
    setAnnouncementRecorderForTesting([this](const QString& text, AnnouncePoliteness) { heard.append(text); });
  }
  void TearDown() override {
    widget.reset();
    setAnnouncementRecorderForTesting({});
    setPlatformReduceMotionForTesting(std::nullopt);
    MomentsTest::TearDown();
  }

  static MyDecision accepted() {
    MyDecision d;
    d.applicationId = QStringLiteral("app-9");
    d.teamId = QStringLiteral("team-alpha");
    d.teamName = QStringLiteral("Alpha");
    d.accepted = true;
    return d;
  }
  ApplicationDecisionCard* showCard() {
    auto* card = new ApplicationDecisionCard(accepted(), 2);
    widget.reset(card);
    card->resize(480, 200);
    card->show();
    return card;
  }
  template <class W>
  W* find() const {
    return widget->findChild<W*>();
  }

  std::unique_ptr<QWidget> widget;
  QStringList heard;
};

TEST_F(JoinCelebrationTest, AnAcceptedDecisionPlaysItsSmallMomentOnceThenRestsStill) {
  ApplicationDecisionCard* card = showCard();
  EXPECT_EQ(heard, QStringList{"Alpha accepted you. You're on the team."});
  EXPECT_TRUE(ledger->isSeen(moment::applicationAccepted.onceKey(QStringLiteral("app-9"))));
  ASSERT_TRUE(card->celebrating());
  EXPECT_TRUE(card->moment()->ribbon()->isVisible());
  EXPECT_EQ(card->moment()->options().ribbonRadius, 12);

  auto* chip = find<DecisionChip>();
  auto* ring = find<QorCheckRing>();
  auto* rise = find<QorMomentRise>();
  ASSERT_TRUE(chip && ring && rise);
  EXPECT_EQ(rise->child()->objectName(), "application-accepted-title");
  EXPECT_TRUE(chip->pending());
  EXPECT_EQ(chip->objectName(), "decision-chip-pending");
  EXPECT_EQ(ring->ringProgress(), 0);
  EXPECT_EQ(rise->value(), 0);

  clock.advance(360ms);  // t = 0.3: the chip has turned and is landing; the title has not begun
  EXPECT_FALSE(chip->pending());
  EXPECT_EQ(chip->objectName(), "decision-chip-accepted");
  EXPECT_GT(chip->scale(), 1.0);
  EXPECT_EQ(rise->value(), 0);
  clock.advance(300ms);  // t = 0.55: landed; the title is rising, 8 px lower at most
  EXPECT_DOUBLE_EQ(chip->scale(), 1.0);
  EXPECT_GT(rise->value(), 0);
  EXPECT_LT(rise->value(), 1);
  EXPECT_GT(rise->dy(), 0);
  EXPECT_LE(rise->dy(), 8);

  clock.advance(700ms);
  EXPECT_FALSE(card->celebrating());
  EXPECT_FALSE(card->moment()->ribbon()->isVisible());
  EXPECT_EQ(chip->clock(), std::nullopt);
  EXPECT_EQ(ring->tickProgress(), 1);
  EXPECT_EQ(rise->value(), 1);

  // The same decision shown again (a later visit) stays still and silent.
  card = showCard();
  EXPECT_FALSE(card->celebrating());
  EXPECT_EQ(heard.size(), 1);
  EXPECT_EQ(find<QorMomentRise>()->value(), 1);
}

TEST_F(JoinCelebrationTest, WithMotionReducedTheDecisionIsAnnouncedAndShownAtItsEnd) {
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  ApplicationDecisionCard* card = showCard();
  EXPECT_EQ(heard, QStringList{"Alpha accepted you. You're on the team."});
  EXPECT_FALSE(card->celebrating());
  EXPECT_FALSE(card->moment()->ribbon()->isVisible());
  EXPECT_FALSE(find<DecisionChip>()->pending());
  EXPECT_EQ(find<QorCheckRing>()->ringProgress(), 1);
  EXPECT_EQ(find<QorCheckRing>()->tickProgress(), 1);
  EXPECT_EQ(find<QorMomentRise>()->value(), 1);
}

TEST_F(JoinCelebrationTest, ADeclinedDecisionHasNoMoment) {
  MyDecision d = accepted();
  d.accepted = false;
  auto* card = new ApplicationDecisionCard(d, 0);
  widget.reset(card);
  card->show();
  EXPECT_EQ(card->moment(), nullptr);
  EXPECT_FALSE(card->celebrating());
  EXPECT_TRUE(heard.isEmpty());
}

TEST_F(JoinCelebrationTest, ApplyMorphsIntoTheAppliedPill) {
  struct Case {
    bool reduceMotion;
    bool switching;
  };
  for (const Case& c : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(c.reduceMotion);
    setPlatformReduceMotionForTesting(std::optional<bool>(c.reduceMotion));
    heard.clear();
    const JoinTeam team{QStringLiteral("team-alpha"), QStringLiteral("Alpha"), std::nullopt};
    auto* card = new JoinTeamCard(team, {.applied = true}, JoinTeamCard::State{}, [] {});
    widget.reset(card);
    card->resize(480, 80);
    card->show();
    QorMorph* morph = card->morph();
    ASSERT_NE(morph, nullptr);
    EXPECT_EQ(morph->objectName(), "apply-team-alpha");
    EXPECT_EQ(morph->isSwitching(), c.switching);
    auto* pill = qobject_cast<QorResultPill*>(morph->shown());
    ASSERT_NE(pill, nullptr);
    EXPECT_EQ(pill->objectName(), "apply-team-alpha-applied");
    EXPECT_EQ(pill->label(), "Applied");
    EXPECT_EQ(pill->accessibleName(), "Application sent to Alpha");
    EXPECT_TRUE(heard.contains("Application sent to Alpha"));
    auto* button = widget->findChild<QPushButton*>(QStringLiteral("apply-team-alpha-button"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->testAttribute(Qt::WA_TransparentForMouseEvents)) << "no second press while it fades";
    clock.advance(300ms);
    EXPECT_FALSE(morph->isSwitching());
    EXPECT_FALSE(button->isVisible());
    EXPECT_EQ(morph->sizeHint(), pill->sizeHint());
  }
}

TEST_F(JoinCelebrationTest, ACardShownFirstAsAppliedDoesNotSwitch) {
  const JoinTeam team{QStringLiteral("team-zeta"), QStringLiteral("Zeta"), std::nullopt};
  auto* card = new JoinTeamCard(team, {.applied = true}, std::nullopt, [] {});
  widget.reset(card);
  card->show();
  EXPECT_FALSE(card->morph()->isSwitching());
  EXPECT_EQ(card->morph()->shown()->objectName(), "apply-team-zeta-applied");
  EXPECT_TRUE(heard.isEmpty()) << "nothing new happened";
}

TEST_F(JoinCelebrationTest, AReloadThatKeepsTheCardAppliedSaysNothing) {
  const JoinTeam team{QStringLiteral("team-zeta"), QStringLiteral("Zeta"), std::nullopt};
  for (const JoinTeamCard::State before : {JoinTeamCard::State{.applied = true}, JoinTeamCard::State{.onTeam = true}}) {
    heard.clear();
    auto* card = new JoinTeamCard(team, {.applied = true}, before, [] {});
    widget.reset(card);
    card->show();
    clock.advance(300ms);
    EXPECT_EQ(card->morph()->shown()->objectName(), "apply-team-zeta-applied");
    EXPECT_TRUE(heard.isEmpty()) << before.onTeam;
  }
}

}  // namespace
}  // namespace qor
