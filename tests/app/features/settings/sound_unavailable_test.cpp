// Settings on a machine with no sound server, with the app's real audio
// library behind the game sounds: switching them on plays the toggle cue,
// the library's probe finds nothing to play through, and the card says so
// under the switch.
#include "app/core/audio/audio_player.h"
#include "app/core/audio/lazy_audio_backend.h"
#include "app/core/audio/qt_audio_backend.h"
#include "app/core/moments/pooled_sound_player.h"
#include "app/core/moments/qor_feedback.h"
#include "app/core/moments/qor_feel_settings.h"
#include "app/core/widgets/qor_switch.h"
#include "app/features/settings/views/sound_feel_card.h"
#include "tests/app/features/view_window_fixture.h"

#include <gtest/gtest.h>

namespace qor::test {
namespace {

#ifdef QOR_TEST_AUDIO_LIBRARY
class SoundUnavailableTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    qputenv("PULSE_SERVER", "unix:/nonexistent/qor-no-sound-server");
    FakeBackendServiceTest::SetUp();
    QorFeelSettings::instance().resetForTesting();
    // Never destroyed, as the app's: a pooled player may outlive the test.
    static auto* const audio = new LazyAudioBackend(
        [](QString* error) { return loadQtAudioBackend(QStringLiteral(QOR_TEST_AUDIO_LIBRARY), error); });
    QorFeedback::setInstance(std::make_unique<QorFeedback>(std::make_shared<PooledSoundPlayer>(audio)));
    openWindow({800, 600});
  }
  void TearDown() override {
    closeWindow();
    QorFeedback::setInstance(nullptr);
    QorFeelSettings::instance().resetForTesting();
    soundUnavailable().setValue(QString());
    FakeBackendServiceTest::TearDown();
  }
};

TEST_F(SoundUnavailableTest, SwitchingSoundsOnSaysTheComputerHasNoSoundOutput) {
  place(new SoundFeelCard);
  EXPECT_EQ(shown(QStringLiteral("settings-feel-no-sound")), nullptr) << "nothing is said before a sound asks";
  shown<QorSwitch>(QStringLiteral("settings-feel-sounds"))->click();
  settle();
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("settings-feel-no-sound")) != nullptr; }));
  const QString said = textOf(QStringLiteral("settings-feel-no-sound"));
  EXPECT_TRUE(said.startsWith(QStringLiteral("No sound on this computer: no sound output device"))) << said.toStdString();
  EXPECT_TRUE(said.endsWith(QStringLiteral("The app stays silent."))) << said.toStdString();
  EXPECT_TRUE(QorFeelSettings::instance().sounds().value()) << "the switch keeps the user's choice";
  EXPECT_NE(shown(QStringLiteral("settings-feel-volume")), nullptr);
}
#endif

}  // namespace
}  // namespace qor::test
