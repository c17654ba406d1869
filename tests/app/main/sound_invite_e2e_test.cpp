// The manager's and the rider's apps side by side on one computer, as
// tools/run --second-profile starts them: each local profile keeps its own
// preferences file in its own folder, and the offer to turn game sounds on
// is still the device's, made once. The whole app (its router, shell and
// moment host) over the demo league, the apps of the two profiles in turn.
#include "app/core/moments/qor_feedback.h"
#include "app/core/moments/qor_feel_settings.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/moments/qor_moments.h"
#include "app/main/qor_app.h"
#include "lib/base/local_profile.h"
#include "lib/base/prefs.h"
#include "tests/app/core/moments/recording_sound_player.h"
#include "tests/app/features/module_app_fixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>

namespace qor::test {
namespace {

using namespace std::chrono_literals;

class SoundInviteE2eTest : public ModuleAppTest {
 protected:
  void SetUp() override {
    ModuleAppTest::SetUp();
    QorFeelSettings::instance().resetForTesting();
    QorFeedback::setInstance(std::make_unique<QorFeedback>(player));
  }
  void TearDown() override {
    if (QorFeedback::instance().inviteVisible().value()) run(QorFeedback::instance().answerSoundInvite(false));
    closeApp();
    QorFeedback::setInstance(nullptr);
    // The device as new again, while its folder is still the app's.
    QorFeelSettings::instance().resetForTesting();
    setPrefsForTesting(&prefs);
    useLocalProfile(testProgram, QString());
    ModuleAppTest::TearDown();
  }

  // The app of `profile` ("" the default one) starts for the first time on
  // this device with the preferences file that profile keeps in its own
  // folder, read by start-up's feel settings step, and `email` signed in.
  void startAppOf(const QString& profile, const char* email) {
    useLocalProfile(QStringLiteral("Qorvane Dizuro"), profile);
    prefsFiles << QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/prefs.json");
    QFile::remove(prefsFiles.last());
    profilePrefs.push_back(std::make_unique<JsonFilePrefs>(prefsFiles.last()));
    setPrefsForTesting(profilePrefs.back().get());
    run(QorFeelSettings::instance().load());
    signInAs(email);
    useAppRouter();
    openWindow({1400, 900});
    place(new QorApp);
    ASSERT_TRUE(waitFor([] { return !appRouter().currentLocation().startsWith(u"/login"); }));
    settle();
  }
  // What a page does when something worth celebrating happens.
  void celebrate() {
    QorMoments::fire(window.get(), moment::applicationAccepted);
    clock.advance(500ms);
    settle();
  }
  bool inviteShown() const { return shown(QStringLiteral("sound-invite")) != nullptr; }

  std::shared_ptr<RecordingSoundPlayer> player = std::make_shared<RecordingSoundPlayer>();
  const QString testProgram = QCoreApplication::applicationName();
  QStringList prefsFiles;
  std::vector<std::unique_ptr<JsonFilePrefs>> profilePrefs;
};

TEST_F(SoundInviteE2eTest, TheSecondProfilesWindowIsNotAskedAgainAfterTurnOn) {
  // The manager's app, the default profile: asked once, "Turn on".
  startAppOf(QString(), "manager@demo.qorvane.test");
  celebrate();
  ASSERT_TRUE(waitFor([&] { return inviteShown(); }));
  click(QStringLiteral("sound-invite-yes"));
  ASSERT_TRUE(waitFor([&] { return !inviteShown(); }));
  EXPECT_TRUE(QorFeelSettings::instance().sounds().value());
  celebrate();
  EXPECT_FALSE(inviteShown()) << "asked once in the window that answered";
  closeApp();

  // The rider's app, the second profile: its own folder and preferences,
  // where game sounds were never set, so they follow the device's "Turn on";
  // and the device was asked already.
  startAppOf(QStringLiteral("rider"), "rider@demo.qorvane.test");
  ASSERT_EQ(prefsFiles.size(), 2);
  EXPECT_NE(prefsFiles[0], prefsFiles[1]) << "each profile keeps its own preferences";
  EXPECT_TRUE(QorFeelSettings::instance().sounds().value()) << "the device's answer holds for her";
  player->played.clear();
  clock.advance(5s);
  celebrate();
  EXPECT_FALSE(player->played.isEmpty()) << "her cues play";
  clock.advance(5s);
  settle();
  EXPECT_FALSE(QorFeedback::instance().inviteVisible().value());
  EXPECT_FALSE(inviteShown()) << "\"Turn on game sounds?\" again in the second window";
}

}  // namespace
}  // namespace qor::test
