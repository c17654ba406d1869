/*
 * Drives the ZRL choice card, the sound and feel card, the photoreal diagnostics row and the
 * What's new page in an 800 by 600 window and checks what they show. The ZRL tests talk to a fake
 * backend whose replies they hold back or fail, which makes the moment between request and answer
 * visible. The sound tests put a recording player behind the shared feedback object and reset the
 * shared feel settings before and after. Widgets are found by object name, and a null result means
 * the widget is not on screen.
 */
#include "app/core/moments/qor_feedback.h"
#include "app/core/moments/qor_feel_settings.h"
#include "app/core/update/release_notes.h"
#include "app/core/widgets/qor_switch.h"
#include "app/features/settings/screens/whats_new_screen.h"
#include "app/features/settings/views/sound_feel_card.h"
#include "app/features/settings/views/zrl_eligibility_card.h"
#include "lib/base/prefs.h"
#include "tests/app/features/view_window_fixture.h"

#include <QSlider>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// The ZRL choice over the fake backend's procedures.
class ZrlEligibilityCardTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    loadDemoLeague();
    openWindow({800, 600});
    signInAs("rider@demo.qorvane.test");
  }
  // Undoes SetUp from the end: the window closes first, while the backend its card talks to is
  // still up.
  void TearDown() override {
    closeWindow();
    leaveDemoLeague();
    FakeBackendServiceTest::TearDown();
  }
  // Looked up afresh on every call and null while no switch is shown, which the failed load test
  // relies on.
  QorSwitch* toggle() const { return shown<QorSwitch>(QStringLiteral("zrl-eligibility-switch")); }
};

TEST_F(ZrlEligibilityCardTest, TheSwitchWaitsForTheLoadAndShowsWhatWasStored) {
  // The hold is set before the card exists, because placing the card sends the load. Only one
  // reply is held.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_my_zrl_eligibility"), 1);
  auto* card = place(new ZrlEligibilityCard);
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  ASSERT_NE(toggle(), nullptr);
  EXPECT_FALSE(toggle()->isChecked());
  EXPECT_FALSE(toggle()->isEnabled()) << "no choice is loaded yet";
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return card->choice().has_value(); }));
  settle();
  // Compares the optional itself, so an empty choice would fail here too: the stored answer has to
  // be a loaded "no".
  EXPECT_EQ(card->choice(), false);

  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_set_my_zrl_eligibility"), 1);
  // Asks to go from no to yes. The reply is held so that the switch can be seen locked while the
  // save is under way.
  toggle()->click();
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  settle();
  EXPECT_FALSE(toggle()->isEnabled()) << "one save at a time";
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return !card->saving(); }));
  settle();
  EXPECT_EQ(card->choice(), true);
  EXPECT_TRUE(toggle()->isChecked());
  EXPECT_NE(shown(QStringLiteral("zrl-eligibility-privacy")), nullptr);

  // Fails one save only. The click asks to go from yes back to no, so a switch still on afterwards
  // shows that the refused value was dropped.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_set_my_zrl_eligibility"), 500, R"({"message":"boom"})", 1);
  toggle()->click();
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("zrl-eligibility-save-error")) != nullptr; }));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("zrl-eligibility-save-error")),
            QStringLiteral("The setting could not be saved. Please try again."));
  EXPECT_TRUE(toggle()->isChecked()) << "the last stored value stays";
}

TEST_F(ZrlEligibilityCardTest, AFailedLoadOffersRetry) {
  // One failure is enough: the retry then reaches the backend's normal answer.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_my_zrl_eligibility"), 500, R"({"message":"boom"})", 1);
  auto* card = place(new ZrlEligibilityCard);
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("zrl-eligibility-retry")) != nullptr; }));
  EXPECT_EQ(textOf(QStringLiteral("zrl-eligibility-error")), QStringLiteral("Your ZRL setting could not be loaded."));
  // After a failed load there is no switch at all, so an unknown choice cannot be taken for a
  // stored "no".
  EXPECT_EQ(toggle(), nullptr);
  click(QStringLiteral("zrl-eligibility-retry"));
  ASSERT_TRUE(waitFor([&] { return card->choice().has_value(); }));
  settle();
  EXPECT_NE(toggle(), nullptr);
}

// A sound player that counts what it plays.
class CountingPlayer : public SilentSoundPlayer {
 public:
  // Never suspends, and a QCoro task starts running at once, so the entry is in the list when
  // play() returns.
  QCoro::Task<> play(QorSoundId id, double volume) override {
    played.append({id, volume});
    co_return;
  }
  QList<QPair<QorSoundId, double>> played;
};

// Gives each test default feel settings and a player it can question. The fixture and the feedback
// object share the player, so its list stays readable from the test.
class SoundFeelCardTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    QorFeelSettings::instance().resetForTesting();
    player = std::make_shared<CountingPlayer>();
    QorFeedback::setInstance(std::make_unique<QorFeedback>(player));
    openWindow({800, 600});
  }
  // The window goes before the feedback instance is removed, so no card is left on screen that
  // could ask for a cue.
  void TearDown() override {
    closeWindow();
    QorFeedback::setInstance(nullptr);
    QorFeelSettings::instance().resetForTesting();
    FakeBackendServiceTest::TearDown();
  }
  int playedOf(QorSoundId id) const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& p : player->played) n += p.first == id;
    return n;
  }
  std::shared_ptr<CountingPlayer> player;
};

// Switching sounds on brings up the volume, the test button and one toggle cue; switching them off
// hides the controls again without a cue.
TEST_F(SoundFeelCardTest, SoundsOnBringTheVolumeAndTheTestSound) {
  place(new SoundFeelCard);
  EXPECT_EQ(shown(QStringLiteral("settings-feel-volume")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("settings-feel-test-sound")), nullptr);
  EXPECT_NE(shown(QStringLiteral("settings-feel-no-vibration")), nullptr) << "the desktop has no vibration";
  shown<QorSwitch>(QStringLiteral("settings-feel-sounds"))->click();
  settle();
  QorFeelSettings& feel = QorFeelSettings::instance();
  EXPECT_TRUE(feel.sounds().value());
  EXPECT_TRUE(feel.soundInviteShown().value()) << "the app no longer offers to switch sounds on";
  EXPECT_EQ(playedOf(QorSoundId::toggle), 1);
  auto* slider = shown<QSlider>(QStringLiteral("settings-feel-volume"));
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(textOf(QStringLiteral("settings-feel-volume-value")), QStringLiteral("40"));
  // One slider step is 5 percent: 13 steps give 13 × 0.05 = 0.65, shown as "65". The "40" above is
  // the volume after a reset.
  slider->setValue(13);
  settle();
  EXPECT_DOUBLE_EQ(feel.volume().value(), 0.65);
  slider = shown<QSlider>(QStringLiteral("settings-feel-volume"));
  EXPECT_EQ(textOf(QStringLiteral("settings-feel-volume-value")), QStringLiteral("65"));
  click(QStringLiteral("settings-feel-test-sound"));
  settle();
  ASSERT_EQ(playedOf(QorSoundId::signed_), 1);
  EXPECT_DOUBLE_EQ(player->played.last().second, 0.65);

  // Emptied so that the check below counts only what switching off plays.
  player->played.clear();
  clock.advance(std::chrono::seconds(1));
  shown<QorSwitch>(QStringLiteral("settings-feel-sounds"))->click();
  settle();
  EXPECT_FALSE(feel.sounds().value());
  EXPECT_TRUE(player->played.isEmpty()) << "turning sounds off plays nothing";
  EXPECT_EQ(shown(QStringLiteral("settings-feel-volume")), nullptr);
}

// The second local profile of a device whose invite another profile answered
// "Turn on": never asked, its "Game sounds" switch reads on and its cues play,
// until it switches them off itself, which holds from then on.
TEST_F(SoundFeelCardTest, ASecondProfilesSwitchFollowsTheDevicesYesUntilSetHere) {
  Prefs* hers = &qor::prefs();
  // Stands in for the other profile's store while that profile loads, claims the invite and
  // answers. Her own store is put back before her settings load, so the answer was not given
  // through it.
  MemoryPrefs askedPrefs;
  QorFeelSettings asked;  // the other profile's window, which was asked
  setPrefsForTesting(&askedPrefs);
  run(asked.load());
  ASSERT_TRUE(asked.claimSoundInvite());
  run(asked.answerSoundInvite(true));
  setPrefsForTesting(hers);

  QorFeelSettings& feel = QorFeelSettings::instance();
  run(feel.load());
  auto* card = place(new SoundFeelCard);
  auto* sounds = shown<QorSwitch>(QStringLiteral("settings-feel-sounds"));
  ASSERT_NE(sounds, nullptr);
  EXPECT_TRUE(sounds->isChecked()) << "game sounds follow the device's answer";
  ASSERT_NE(shown(QStringLiteral("settings-feel-volume")), nullptr);
  click(QStringLiteral("settings-feel-test-sound"));
  settle();
  EXPECT_EQ(playedOf(QorSoundId::signed_), 1);

  shown<QorSwitch>(QStringLiteral("settings-feel-sounds"))->click();
  settle();
  delete card;
  // Reads the settings again after the first card is gone, so the second card shows what was kept
  // and not what the old one displayed.
  run(feel.load());  // her next start
  place(new SoundFeelCard);
  EXPECT_FALSE(shown<QorSwitch>(QStringLiteral("settings-feel-sounds"))->isChecked()) << "her own setting wins";
  EXPECT_EQ(shown(QStringLiteral("settings-feel-volume")), nullptr);
}

TEST_F(SoundFeelCardTest, DiagnosticsNameNoPatchWithoutOne) {
  auto* row = place(new PhotorealDiagnosticsRow);
  settle();
  const QStringList lines = row->text().split(u'\n');
  ASSERT_EQ(lines.size(), 2);
  // Only the start of the first line is fixed here; the patch line is compared whole.
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Photoreal: ")));
  EXPECT_EQ(lines[1], QStringLiteral("Running patch: none"));
}

TEST_F(SoundFeelCardTest, TheWhatsNewPageListsTheBuiltInNotes) {
  place(new WhatsNewScreen);
  // The expectation follows the notes built in for 0.6.1: with at least one the list is shown,
  // with none the empty message, and never both.
  const bool any = !notesUpTo(QStringLiteral("0.6.1")).isEmpty();
  EXPECT_EQ(shown(QStringLiteral("whats-new-list")) != nullptr, any);
  EXPECT_EQ(shown(QStringLiteral("whats-new-empty")) != nullptr, !any);
}

}  // namespace
}  // namespace qor::test
