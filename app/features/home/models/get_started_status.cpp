/*
 * Decides whether the set-up card is still needed and counts the steps completed between two
 * readings.
 */
#include "app/features/home/models/get_started_status.h"

namespace qor {

GetStartedStatus GetStartedStatus::signedOut() {
  GetStartedStatus s;
  s.createTeamBlockReason = QStringLiteral("Sign in first");
  return s;
}

bool GetStartedStatus::shown(bool discordRowHidden, bool discordAvailableNow, bool intervalsRowHidden) const {
  // Dismissing a row silences only Discord or Intervals; a missing team or Zwift link keeps the
  // card up regardless.
  if (!onTeam || !zwiftLinked || (discordAvailableNow && !hasDiscordLink && !discordRowHidden)) return true;
  return !intervalsConnected && !intervalsRowHidden;
}

int newlyDoneSteps(const GetStartedStatus& before, const GetStartedStatus& after) {
  int n = 0;
  // Each comparison adds 0 or 1, so a step that was undone is not subtracted.
  n += !before.zwiftLinked && after.zwiftLinked;
  n += !before.onTeam && after.onTeam;
  n += !before.hasDiscordLink && after.hasDiscordLink;
  n += !before.intervalsConnected && after.intervalsConnected;
  return n;
}

}  // namespace qor
