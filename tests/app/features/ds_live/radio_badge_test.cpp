// A member's radio badge in every state, its speaking bars whatever the
// state, and how current the radio information reads.
#include "app/features/ds_live/views/radio_badge.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "lib/ui/reduce_motion.h"
#include "tests/support/harness/test_helpers.h"

namespace qor::test {
namespace {

// The speaking flag is set apart from the state, so a case can combine any state with it, such as
// a muted member whose flag is still on.
RadioMemberState member(RadioState state, bool speaking = false, bool oneToOne = false) {
  return RadioMemberState{.state = state, .onAir = speaking, .oneToOne = oneToOne};
}

class RadioBadgeTest : public VirtualTimeTest {
 protected:
  // The motion override outlives the badge that read it; nullopt clears it so the next test starts
  // without one.
  void TearDown() override { setPlatformReduceMotionForTesting(std::nullopt); }
};

// While on the radio, speaking takes the words ahead of the 1:1, so with both flags set the badge
// reads "Speaking". A muted speaker shows the bars but keeps the word "Muted".
TEST_F(RadioBadgeTest, EachStateHasItsWordsAndSpeakingShowsTheBarsWhateverTheState) {
  const struct {
    std::optional<RadioMemberState> state;
    QString text;
    bool bars;
  } cases[] = {
      {std::nullopt, "Radio unknown", false},
      {member(RadioState::notLinked), "Discord not linked", false},
      {member(RadioState::offRadio), "Not on radio", false},
      {member(RadioState::onRadio, true), "Speaking", true},
      {member(RadioState::onRadio, false, true), "In Radio 1:1", false},
      {member(RadioState::onRadio, true, true), "Speaking", true},
      {member(RadioState::onRadio), "On radio", false},
      {member(RadioState::muted), "Muted", false},
      {member(RadioState::deafened), "Deafened", false},
      // The flag wins over the symbol, the words follow the state.
      {member(RadioState::muted, true), "Muted", true},
  };
  for (const auto& c : cases) {
    RadioBadge badge(c.state, 14);
    // Built with 14, the badge measures 20 by 20 in every state, bars or not, so a change of state
    // does not shift its neighbours.
    EXPECT_EQ(badge.size(), QSize(20, 20));
    EXPECT_EQ(badge.text(), c.text);
    EXPECT_EQ(toolTipShownText(badge.toolTip()), c.text);
    EXPECT_EQ(badge.accessibleName(), c.text);
    // speaking() is null while no bars are shown, which makes the pointer itself the test for
    // them.
    EXPECT_EQ(badge.speaking() != nullptr, c.bars) << c.text.toStdString();
  }
}

TEST_F(RadioBadgeTest, AMemberMissingFromTheRadioReadsUnknownAndAChangeSwapsTheBars) {
  LiveRadioState radio;
  radio.members.insert("a", member(RadioState::onRadio));
  // No member has the id "zz", and the lookup must give the badge its unknown state rather than
  // that of "a".
  RadioBadge badge(radio.of("zz"), 14);
  EXPECT_EQ(badge.text(), "Radio unknown");
  badge.setState(member(RadioState::onRadio, true));
  ASSERT_TRUE(badge.speaking());
  EXPECT_EQ(badge.speaking()->size(), badge.size()) << "the bars stand in for the symbol";
  badge.setState(member(RadioState::onRadio));
  EXPECT_FALSE(badge.speaking());
  EXPECT_EQ(badge.text(), "On radio");
}

TEST_F(RadioBadgeTest, WithMotionReducedTheSpeakingBarsStandStill) {
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  RadioBadge badge(member(RadioState::onRadio, true), 14);
  badge.show();
  ASSERT_TRUE(badge.speaking());
  EXPECT_TRUE(badge.speaking()->isStill());
  setPlatformReduceMotionForTesting(std::optional<bool>(false));
  // A second badge is built after the switch, so each one is checked under the setting it was
  // created with.
  RadioBadge moving(member(RadioState::onRadio, true), 14);
  moving.show();
  EXPECT_TRUE(moving.speaking()->isBeating());
}

// Live wins over age: that case was updated 600 s ago and still reads "Live". Otherwise the age
// counts in whole minutes, rounded down: 59 s is "just now" and 179 s is 2 minutes, not 3. With no
// update time there is no data to date.
TEST(RadioFreshnessTest, TheLineAndItsColourFollowTheRadioData) {
  const QDateTime now = QDateTime(QDate(2026, 10, 20), QTime(18, 0), Qt::UTC);
  LiveRadioState live;
  live.live = true;
  live.updatedAt = now.addSecs(-600);
  LiveRadioState never;
  LiveRadioState polled;
  polled.updatedAt = now.addSecs(-59);
  LiveRadioState older = polled;
  older.updatedAt = now.addSecs(-179);
  const struct {
    LiveRadioState radio;
    QString text;
    QColor color;
  } cases[] = {
      {live, "Live", QorColors::success()},
      {never, "No radio data", QorColors::textMuted()},
      {polled, "updated just now", QorColors::textMuted()},
      {older, "updated 2 min ago", QorColors::textMuted()},
  };
  for (const auto& c : cases) {
    RadioFreshness f(c.radio, now);
    EXPECT_EQ(f.text(), c.text);
    EXPECT_EQ(f.color(), c.color) << c.text.toStdString();
  }
  // The same line must also follow a later change, in words and colour together.
  RadioFreshness f(never, now);
  f.set(live, now);
  EXPECT_EQ(f.text(), "Live");
  EXPECT_EQ(f.color(), QorColors::success());
}

}  // namespace
}  // namespace qor::test
