/*
 * Joins the Stream Deck service interface to its workers: the team comes from the held source, the
 * profile and the fonts from the streamdeck functions.
 */
#include "app/features/race_radio/services/stream_deck_services.h"

#include "app/features/race_radio/services/stream_deck_archive.h"
#include "app/features/race_radio/services/stream_deck_key_art.h"

namespace qor {

QCoro::Task<StreamDeckTeam> AppStreamDeckProfiles::team(QString teamId) {
  QCoro::Task<StreamDeckTeam> read = source_.team(std::move(teamId));
  StreamDeckTeam found = co_await std::move(read);
  co_return found;
}

// The arguments are moved on into the builder, while the face cache stays shared with whoever else
// holds it.
QCoro::Task<StreamDeckProfile> AppStreamDeckProfiles::build(StreamDeckTeam team, StreamDeckModel model,
                                                            std::shared_ptr<DeckFaceCache> faces,
                                                            StreamDeckCalls calls) {
  QCoro::Task<StreamDeckProfile> built =
      streamdeck::buildStreamDeckProfile(std::move(team), model, std::move(faces), std::move(calls));
  StreamDeckProfile profile = co_await std::move(built);
  co_return profile;
}

// Hands back the inner task itself; without the namespace the name would mean this method.
QCoro::Task<> AppStreamDeckProfiles::loadKeyArtFonts() {
  return streamdeck::loadKeyArtFonts();
}

}  // namespace qor
