#include "app/core/moments/qor_feedback.h"

#include "app/core/audio/audio_player.h"
#include "app/core/audio/lazy_audio_backend.h"
#include "app/core/moments/pooled_sound_player.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/moments/qor_moments.h"
#include "lib/base/device_marks.h"
#include "lib/base/unhandled.h"
#include "lib/ui/a11y/live_region.h"
#include "lib/ui/app_lifecycle.h"
#include "tests/app/core/moments/moments_fixture.h"
#include "tests/app/core/moments/recording_sound_player.h"

#include <QWidget>

using namespace std::chrono_literals;

namespace qor {
namespace {

class QorFeedbackTest : public test::MomentsTest {
 protected:
  void SetUp() override {
    MomentsTest::SetUp();
    auto owned = std::make_unique<QorFeedback>(player);
    feedback = owned.get();
    QorFeedback::setInstance(std::move(owned));
  }
  void TearDown() override {
    QorFeedback::setInstance(nullptr);
    AppLifecycle::instance().setStateForTesting(std::nullopt);
    setAnnouncementRecorderForTesting({});
    MomentsTest::TearDown();
  }
  void soundsOn() { test::run(QorFeelSettings::instance().setSounds(true)); }
  QList<QorSoundId> playedIds() const {
    QList<QorSoundId> ids;
    for (const auto& [id, volume] : player->played) ids.append(id);
    return ids;
  }

  std::shared_ptr<test::RecordingSoundPlayer> player = std::make_shared<test::RecordingSoundPlayer>();
  QorFeedback* feedback = nullptr;
};

TEST_F(QorFeedbackTest, WithSoundsOffNothingReachesThePlayer) {
  feedback->sound(QorSoundId::win);
  feedback->testSound();
  feedback->play(QorHaptic::heavy, QorSoundId::trophy);
  test::run(feedback->preloadIfOn());
  EXPECT_TRUE(player->played.isEmpty());
  EXPECT_EQ(player->preloads, 0);
  soundsOn();  // switching on preloads
  test::pumpEvents();
  EXPECT_EQ(player->preloads, 1);
}

TEST_F(QorFeedbackTest, CuesWithin400msAreDroppedNotQueued) {
  struct Case {
    Micros gap;
    int plays;
  };
  const Case cases[] = {{300ms, 1}, {399'999us, 1}, {400ms, 2}, {2s, 2}};
  soundsOn();
  for (const Case& c : cases) {
    player->played.clear();
    clock.advance(5s);
    feedback->sound(QorSoundId::notify);
    clock.advance(c.gap);
    feedback->sound(QorSoundId::result);
    EXPECT_EQ(player->played.size(), c.plays) << c.gap.count();
  }
}

TEST_F(QorFeedbackTest, TheTestSoundIgnoresThrottleAndLifecycleAndRestartsTheWindow) {
  soundsOn();
  test::run(QorFeelSettings::instance().setVolume(0.7));
  feedback->sound(QorSoundId::notify);
  clock.advance(100ms);
  feedback->testSound();
  clock.advance(350ms);
  feedback->sound(QorSoundId::win);  // 450 ms after the first cue, 350 ms after the test sound
  EXPECT_EQ(playedIds(), (QList<QorSoundId>{QorSoundId::notify, QorSoundId::signed_}));
  EXPECT_DOUBLE_EQ(player->played.last().second, 0.7);
}

TEST_F(QorFeedbackTest, CuesPlayOnlyWhileTheAppIsInFront) {
  soundsOn();
  feedback->sound(QorSoundId::notify);  // no lifecycle report yet: plays
  clock.advance(1s);
  AppLifecycle::instance().setStateForTesting(AppLifecycleState::hidden);
  AppLifecycle::instance().setStateForTesting(AppLifecycleState::inactive);
  feedback->sound(QorSoundId::win);
  feedback->testSound(QorSoundId::toggle);  // the settings card still tries the volume
  AppLifecycle::instance().setStateForTesting(AppLifecycleState::resumed);
  clock.advance(1s);
  feedback->sound(QorSoundId::trophy);
  EXPECT_EQ(playedIds(), (QList<QorSoundId>{QorSoundId::notify, QorSoundId::toggle, QorSoundId::trophy}));
}

TEST_F(QorFeedbackTest, FireFollowsTierPopUpKindAndSubduedFlag) {
  struct Case {
    const char* name;
    QorMomentSpec spec;
    bool resultsOff;
    bool plays;
    bool invites;
  };
  const Case cases[] = {
      {"small with a sound", moment::resultYourPlace, false, true, true},
      {"big with a sound", moment::podium, false, true, true},
      {"kind switched off", moment::podium, true, false, false},
      {"micro with a sound", moment::mailArrives, false, true, false},
      {"quiet", moment::farewell, false, false, false},
      {"small without a sound", moment::riderJoined, false, false, false},
      {"subdued small with a sound",
       QorMomentSpec{12, "application_withdrawn", QorMomentTier::small, QorHaptic::selection, QorSoundId::notify, true},
       false, true, false},
  };
  soundsOn();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::run(QorFeelSettings::instance().setSounds(false));
    PopUpPrefs::instance().resetForTesting();
    if (c.resultsOff) test::run(PopUpPrefs::instance().set(PopUpKind::results, false));
    QorFeelSettings::instance().resetForTesting();
    // Sounds off so that the invite can be offered; the cue itself is checked with sounds on.
    QorMoments::fire(nullptr, c.spec);
    EXPECT_EQ(QorFeelSettings::instance().soundInviteShown().value(), c.invites);
    if (auto current = queue->current().value()) {
      test::run(feedback->answerSoundInvite(false));
    }
    test::run(QorFeelSettings::instance().setSounds(true));
    player->played.clear();
    clock.advance(1s);
    QorMoments::fire(nullptr, c.spec);
    EXPECT_EQ(!player->played.isEmpty(), c.plays);
  }
}

TEST_F(QorFeedbackTest, TheSoundInviteIsOfferedOncePerDeviceThroughThePromptQueue) {
  feedback->offerSoundInvite();
  EXPECT_TRUE(feedback->inviteVisible().value());
  EXPECT_EQ(queue->current().value(), QStringLiteral("sound-invite"));
  EXPECT_EQ(store.getBool("qor_feel_sound_invite_shown"), true);
  test::run(feedback->answerSoundInvite(true));
  EXPECT_FALSE(feedback->inviteVisible().value());
  EXPECT_FALSE(queue->isBusy());
  EXPECT_TRUE(QorFeelSettings::instance().sounds().value());
  EXPECT_EQ(playedIds(), QList<QorSoundId>{QorSoundId::signed_});

  test::run(QorFeelSettings::instance().setSounds(false));
  feedback->offerSoundInvite();  // offered before: never again
  EXPECT_FALSE(feedback->inviteVisible().value());
}

// The invite is the device's: another window on it (a second local profile,
// its own preferences) offered it after this one had read its settings, so
// this one does not ask again, and its settings say so from then on.
TEST_F(QorFeedbackTest, AnInviteAnotherWindowOfTheDeviceOfferedIsNotOfferedAgain) {
  test::run(QorFeelSettings::instance().load());
  ASSERT_FALSE(QorFeelSettings::instance().soundInviteShown().value());
  setDeviceMark(QStringLiteral("sound-invite-offered"));  // what the other window's offer leaves on the device
  feedback->offerSoundInvite();
  EXPECT_FALSE(feedback->inviteVisible().value());
  EXPECT_FALSE(queue->isBusy());
  EXPECT_TRUE(QorFeelSettings::instance().soundInviteShown().value());
  EXPECT_EQ(store.getBool("qor_feel_sound_invite_shown"), true);

  // And this window's own offer marks the device for the others.
  QorFeelSettings::instance().resetForTesting();
  EXPECT_FALSE(deviceMarkIsSet(QStringLiteral("sound-invite-offered")));
  feedback->offerSoundInvite();
  EXPECT_TRUE(feedback->inviteVisible().value());
  EXPECT_TRUE(deviceMarkIsSet(QStringLiteral("sound-invite-offered")));
  test::run(feedback->answerSoundInvite(false));
}

// Two windows that start together (two local profiles) have both read their
// settings before either offers: the invite goes to the one whose claim made
// the device's mark, whichever that is, and the other never asks.
TEST_F(QorFeedbackTest, OfTwoWindowsThatStartTogetherExactlyOneOffersTheInvite) {
  for (const bool otherFirst : {true, false}) {
    QorFeelSettings::instance().resetForTesting();
    store.remove("qor_feel_sound_invite_shown");
    QorFeelSettings other;  // the other window's settings
    test::run(QorFeelSettings::instance().load());
    test::run(other.load());
    ASSERT_FALSE(other.soundInviteShown().value());
    bool otherOffers = false;
    if (otherFirst) otherOffers = other.claimSoundInvite();
    feedback->offerSoundInvite();
    const bool hereOffers = feedback->inviteVisible().value();
    if (!otherFirst) otherOffers = other.claimSoundInvite();
    EXPECT_NE(hereOffers, otherOffers) << "exactly one asks; the other window first: " << otherFirst;
    EXPECT_EQ(hereOffers, !otherFirst);
    EXPECT_TRUE(QorFeelSettings::instance().soundInviteShown().value());
    EXPECT_TRUE(other.soundInviteShown().value());
    if (hereOffers) test::run(feedback->answerSoundInvite(false));
  }
  // The same window claiming again is no second offer.
  QorFeelSettings::instance().resetForTesting();
  EXPECT_TRUE(QorFeelSettings::instance().claimSoundInvite());
  EXPECT_FALSE(QorFeelSettings::instance().claimSoundInvite());
}

// A machine the app knows cannot play, or whose sound system's probe finds
// no output when the invite would come, is not asked to turn sounds on; the
// device's one offer is kept for a run that can play.
TEST_F(QorFeedbackTest, TheSoundInviteIsNotOfferedWhereNothingCanPlay) {
  struct Case {
    const char* name;
    QString knownSilent;      // what an earlier sound of this run found
    const char* probeSays;    // the audio library's answer on first use; null: it plays
    bool invites;
  };
  const Case cases[] = {
      {"a machine that plays", QString(), nullptr, true},
      {"known to have no output", QStringLiteral("No sound on this computer: no sound output device. The app stays silent."),
       nullptr, false},
      {"the probe finds no output", QString(), "no sound output device", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QorFeelSettings::instance().resetForTesting();
    store.remove("qor_feel_sound_invite_shown");
    soundUnavailable().setValue(c.knownSilent);
    int probes = 0;
    const char* says = c.probeSays;
    LazyAudioBackend audio([&](QString* error) -> std::unique_ptr<AudioBackend> {
      ++probes;
      if (!says) return std::make_unique<SilentAudioBackend>();
      *error = QString::fromUtf8(says);
      return nullptr;
    });
    auto owned = std::make_unique<QorFeedback>(std::make_shared<PooledSoundPlayer>(&audio));
    QorFeedback* here = owned.get();
    QorFeedback::setInstance(std::move(owned));
    QorMoments::fire(nullptr, moment::podium);
    EXPECT_EQ(here->inviteVisible().value(), c.invites);
    EXPECT_EQ(queue->current().value() == QStringLiteral("sound-invite"), c.invites);
    EXPECT_EQ(deviceMarkIsSet(QStringLiteral("sound-invite-offered")), c.invites) << "the device's one offer is kept";
    EXPECT_EQ(QorFeelSettings::instance().soundInviteShown().value(), c.invites);
    EXPECT_LE(probes, 1);
    here->offerSoundInvite();  // a second moment does not ask the sound system again
    EXPECT_LE(probes, 1);
    if (here->inviteVisible().value()) test::run(here->answerSoundInvite(false));
    QorFeedback::setInstance(nullptr);
    soundUnavailable().setValue(QString());
  }
}

// Two local profiles of one device, each with its own preferences: the one
// asked answers for the device, and a profile that never set its own switch
// follows that answer, at its start and while it runs beside the other;
// once a profile sets its switch, its own setting wins.
TEST_F(QorFeedbackTest, AProfileWithoutItsOwnSwitchFollowsTheDevicesAnswer) {
  struct Case {
    const char* name;
    bool answer;                    // the device's answer, in the other profile's window
    std::optional<bool> ownSwitch;  // what this profile set before, if anything
    bool startedBefore;             // this window was running when the other answered
    bool on;
  };
  const Case cases[] = {
      {"yes, no switch of its own", true, std::nullopt, false, true},
      {"yes, no switch, running beside", true, std::nullopt, true, true},
      {"yes, switched off here", true, false, false, false},
      {"yes, switched off here, running beside", true, false, true, false},
      {"no, no switch of its own", false, std::nullopt, false, false},
      {"no, switched on here", false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppLifecycle::instance().setStateForTesting(AppLifecycleState::resumed);  // her window in front
    QorFeelSettings::instance().resetForTesting();
    MemoryPrefs askedPrefs;  // the profile that was asked
    MemoryPrefs herPrefs;    // the second profile
    if (c.ownSwitch) herPrefs.setBool("qor_feel_sounds", *c.ownSwitch);
    QorFeelSettings asked;
    const auto answerThere = [&] {
      setPrefsForTesting(&askedPrefs);
      test::run(asked.load());
      ASSERT_TRUE(asked.claimSoundInvite());
      test::run(asked.answerSoundInvite(c.answer));
      EXPECT_EQ(asked.sounds().value(), c.answer);
      setPrefsForTesting(&herPrefs);
    };
    setPrefsForTesting(&herPrefs);
    if (!c.startedBefore) answerThere();
    test::run(QorFeelSettings::instance().load());
    if (c.startedBefore) {
      EXPECT_EQ(QorFeelSettings::instance().sounds().value(), c.ownSwitch.value_or(false));
      answerThere();
      AppLifecycle::instance().setStateForTesting(AppLifecycleState::inactive);
      AppLifecycle::instance().setStateForTesting(AppLifecycleState::resumed);  // she comes back to her window
    }
    EXPECT_EQ(QorFeelSettings::instance().sounds().value(), c.on);
    player->played.clear();
    clock.advance(1s);
    QorMoments::fire(nullptr, moment::podium);
    EXPECT_EQ(!player->played.isEmpty(), c.on) << "a cue plays for her";
    EXPECT_FALSE(feedback->inviteVisible().value()) << "the device was asked already";
    EXPECT_EQ(herPrefs.getBool("qor_feel_sounds"), c.ownSwitch) << "her own setting is hers to make";
    setPrefsForTesting(&store);
  }
}

TEST_F(QorFeedbackTest, AnInviteWaitingInTheQueueShowsWhenTheSlotFrees) {
  auto held = std::make_shared<std::optional<PromptQueue::Release>>();
  auto grab = [](PromptQueue* q, std::shared_ptr<std::optional<PromptQueue::Release>> out) -> QCoro::Task<> {
    *out = co_await q->acquire("whats-new");
  };
  startDetached(grab(queue.get(), held));
  ASSERT_TRUE(held->has_value());
  feedback->offerSoundInvite();
  EXPECT_FALSE(feedback->inviteVisible().value());
  EXPECT_TRUE(QorFeelSettings::instance().soundInviteShown().value());  // marked even before it shows
  (**held)();
  EXPECT_TRUE(feedback->inviteVisible().value());
  test::run(feedback->answerSoundInvite(false));
  EXPECT_FALSE(QorFeelSettings::instance().sounds().value());
  EXPECT_TRUE(player->played.isEmpty());
}

TEST_F(QorFeedbackTest, AQuietMomentPlaysNothingButIsStillAnnounced) {
  QStringList heard;
  setAnnouncementRecorderForTesting([&heard](const QString& text, AnnouncePoliteness) { heard.append(text); });
  soundsOn();
  QWidget view;
  QorMoments::fire(&view, moment::farewell, QStringLiteral("Thank you for riding"));
  QorMoments::fire(nullptr, moment::podium, QStringLiteral("Nobody hears this"));
  EXPECT_EQ(heard, QStringList{"Thank you for riding"});
  EXPECT_EQ(playedIds(), QList<QorSoundId>{QorSoundId::win});
}

TEST_F(QorFeedbackTest, FeelSettingsLoadDefaultsAndClampTheVolume) {
  store.setDouble("qor_feel_volume", 3.5);
  store.setBool("qor_feel_sounds", true);
  test::run(QorFeelSettings::instance().load());
  EXPECT_DOUBLE_EQ(QorFeelSettings::instance().volume().value(), 1.0);
  EXPECT_TRUE(QorFeelSettings::instance().sounds().value());
  EXPECT_TRUE(QorFeelSettings::instance().haptics().value());
  EXPECT_FALSE(QorFeelSettings::instance().soundInviteShown().value());
  test::run(QorFeelSettings::instance().setVolume(-2));
  EXPECT_EQ(store.getDouble("qor_feel_volume"), 0.0);
}

}  // namespace
}  // namespace qor
