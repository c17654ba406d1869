#pragma once

#include "app/core/lineups/lineup_records.h"
#include "app/core/stages/stage_page_data.h"

#include <QList>
#include <QString>

#include <optional>

namespace qor {

// One line of a division's start list: a team, one of its riders, or the
// note that nobody starts for the team.
struct StartlistLine {
  enum class Kind { team, rider, nobody };
  Kind kind = Kind::team;
  QString teamId;
  QString teamName;
  QString riderId;
  QString riderName;
  std::optional<qint64> slot;
  bool reserve = false;
};

// What one division's card shows: its title ("ELITE · CAT A · 2 TEAMS · 10
// STARTERS · YOUR DIVISION") and its lines, the user's team first, then by
// name in any case; riders only once the start list is locked. A team found
// only in the start list is listed under its start-list name.
struct DivisionTeams {
  QString title;
  QList<StartlistLine> lines;
  int teamCount = 0;
};
DivisionTeams divisionTeams(const StageDivisionInfo& division, const QList<StartlistTeam>& teams,
                            const QList<StartlistEntry>& entries, bool locked, bool isMine,
                            const std::optional<QString>& myTeamId);

// A team's entries: starters before reserves, each by slot (a missing slot counts as 99).
QList<StartlistEntry> teamRiders(const QList<StartlistEntry>& entries, const QString& teamId);

// The note over the start list, by the first that holds: cancelled, locked,
// the deadline passed, otherwise before the deadline.
QString startlistNote(bool cancelled, bool locked, bool deadlinePassed);

// The divisions in card order: the user's first, then by tier (equal tiers keep their order).
QList<StageDivisionInfo> startlistDivisionOrder(const QList<StageDivisionInfo>& divisions,
                                                const std::optional<QString>& myDivisionId);

// "<TEAM> · YOUR LINE-UP" card's text, or none when the card is not shown.
std::optional<QString> myLineupLine(const std::optional<MyStageStatus>& status, bool locked, bool cancelled);

}  // namespace qor
