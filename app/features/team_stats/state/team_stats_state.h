#pragma once

#include "app/features/team_stats/models/team_stats_models.h"
#include "lib/base/notifier.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

struct TeamContext;

// The team whose stats and club are shown: the team an admin views as, else
// the team of the team context, else the cached summary of the user's own
// team; nothing without any. Never fails: a failed summary read is nothing.
QCoro::Task<std::optional<QString>> teamStatsTeamId();

// The team a team context works for, as the team stats see it: the viewed
// team while an admin views as one, else the context's team.
std::optional<QString> teamStatsTeamOf(const std::optional<TeamContext>& context);

// What this device remembers of each team's squads: whether the team runs
// more than one squad (a club: the shell shows its club entries only then)
// and which squad the user last chose. The keys are per device and per team,
// not per user. The club flag is the shell's several-squads flag
// (teamRunsSeveralSquads): one flag, kept here. Main thread only.
class TeamStatsMemory {
 public:
  static TeamStatsMemory& instance();

  // True while the current team runs more than one squad.
  ValueNotifier<bool>& isClub();
  // The team whose flag isClub holds; nothing before the first one.
  const std::optional<QString>& currentTeam() const { return currentTeam_; }

  // Follows the team context from now on: every change restores the flag for
  // the context's team. Once per run; later calls do nothing.
  void bindTeamContext();
  bool isBound() const { return bound_; }

  // Reads the flag stored for the team (false when missing); no team sets it
  // false. The same team as the current one leaves the flag as it is.
  void restoreFor(const std::optional<QString>& teamId);
  // Stores whether the squads answer lists more than one squad. The flag
  // follows it unless the team context works for another team by now.
  void learn(const TeamSquads& squads);
  // The squad last chosen for the team; nothing when none was.
  std::optional<QString> squadFor(const QString& teamId) const;
  // Remembers the chosen squad; nothing (the whole team) forgets the choice.
  void rememberSquad(const QString& teamId, const std::optional<QString>& squadId);

  static QString clubKey(const QString& teamId) { return QStringLiteral("team_stats.club.") + teamId; }
  static QString squadKey(const QString& teamId) { return QStringLiteral("team_stats.squad.") + teamId; }

  // Unbinds and forgets the current team (tests: the memory lives as long as the app).
  void resetForTesting();

 private:
  TeamStatsMemory() = default;

  std::optional<QString> currentTeam_;
  bool bound_ = false;
  QObject* listener_ = nullptr;
};

}  // namespace qor
