#include "app/core/feature/feature_registry.h"
#include "app/features/race_radio/screens/deck_pair_screen.h"
#include "app/features/race_radio/screens/deck_selftest_screen.h"
#include "app/features/race_radio/screens/race_radio_screen.h"
#include "app/features/race_radio/services/stream_deck_services.h"

namespace qor {

// The race radio help, the Stream Deck setup (profiles, detection, the
// plugin, pairing and the self-test) and their pages under
// "/settings/race-radio". Each part registers its pages below.
void installRaceRadioFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("DeckPairScreen"), [](const ScreenRequest& request) -> QWidget* {
    return new DeckPairScreen(request.text(QStringLiteral("code")));
  });
  registry.registerScreen(QStringLiteral("RaceRadioScreen"),
                          [](const ScreenRequest&) -> QWidget* { return new RaceRadioScreen; });
  registry.registerScreen(QStringLiteral("DeckSelfTestScreen"),
                          [](const ScreenRequest&) -> QWidget* { return new DeckSelfTestScreen; });
  // The race day's STREAM DECK card makes its race profiles with these.
  static AppStreamDeckProfiles profiles;
  StreamDeckProfiles::setAppInstance(&profiles);
}

}  // namespace qor
