#pragma once

#include "app/features/race_calls/race_calls_api.h"
#include "app/features/race_radio/services/stream_deck_team_source.h"

namespace qor {

// The app's Stream Deck services: the team from its Discord panel, the
// profile archive with its key art, the save dialog and the file.
class AppStreamDeckProfiles final : public StreamDeckProfiles {
 public:
  explicit AppStreamDeckProfiles(SupabaseStreamDeckTeamSource source = SupabaseStreamDeckTeamSource())
      : source_(source) {}

  QCoro::Task<StreamDeckTeam> team(QString teamId) override;
  QCoro::Task<StreamDeckProfile> build(StreamDeckTeam team, StreamDeckModel model, std::shared_ptr<DeckFaceCache> faces,
                                       StreamDeckCalls calls) override;
  QCoro::Task<> loadKeyArtFonts() override;

 private:
  SupabaseStreamDeckTeamSource source_;
};

}  // namespace qor
