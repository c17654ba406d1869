#include "app/core/feature/feature_registry.h"
#include "app/features/race_radio/services/stream_deck_services.h"

namespace qor {

// The race radio help, the Stream Deck setup (profiles, detection, the
// plugin, pairing and the self-test) and their pages under
// "/settings/race-radio". Each part registers its pages below.
void installRaceRadioFeature(FeatureRegistry& registry) {
  (void)registry;
  // The race day's STREAM DECK card makes its race profiles with these.
  static AppStreamDeckProfiles profiles;
  StreamDeckProfiles::setAppInstance(&profiles);
}

}  // namespace qor
