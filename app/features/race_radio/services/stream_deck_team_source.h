#pragma once

#include "app/features/race_calls/race_calls_api.h"

#include <qcoro/qcorotask.h>

namespace qor {

class TeamDiscordPanelSource;

// The team a Stream Deck profile is made for, from the team's Discord panel
// and its name. Refuses, word for word, a team without a panel and a user
// whose Discord is not linked; backend failures reach the caller.
class SupabaseStreamDeckTeamSource {
 public:
  // Over `reads` (not owned); none: the app's backend.
  explicit SupabaseStreamDeckTeamSource(TeamDiscordPanelSource* reads = nullptr) : reads_(reads) {}
  QCoro::Task<StreamDeckTeam> team(QString teamId) const;

  static QString noPanelText();
  static QString notLinkedText();

 private:
  TeamDiscordPanelSource* reads_;
};

}  // namespace qor
