#pragma once

#include <QString>

#include <optional>

namespace qor {

// One reading of how far a rider is set up.
struct GetStartedStatus {
  bool zwiftLinked = false;
  bool onTeam = false;
  bool hasDiscordLink = false;
  bool discordAvailable = false;
  bool intervalsConnected = false;
  std::optional<QString> createTeamBlockReason;  // none: creating a team is allowed

  // Everything open, and creating a team needs a sign-in.
  static GetStartedStatus signedOut();

  // The card shows while a step is open: no team, no Zwift ID, or Discord
  // available and neither linked nor dismissed; else only while Intervals
  // is neither connected nor dismissed.
  bool shown(bool discordRowHidden, bool discordAvailableNow, bool intervalsRowHidden) const;

  bool operator==(const GetStartedStatus&) const = default;
};

// How many of the four steps (Zwift, team, Discord, Intervals) are open in
// `before` and done in `after`.
int newlyDoneSteps(const GetStartedStatus& before, const GetStartedStatus& after);

}  // namespace qor
