#pragma once

#include "app/core/lineups/race_role.h"
#include "app/core/routing/route_arguments.h"
#include "app/core/zrl/zrl_board.h"
#include "app/features/radio_presence/radio_presence_api.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

struct LineupBoard;
struct MyStageStatus;
struct Stage;

// One rider of the race-day line-up.
struct RaceDayRider {
  QString name;
  std::optional<qint64> slot;
  std::optional<qint64> reserveRank;  // from 1
  std::optional<RaceRole> role;
  std::optional<QString> note;  // kept only where the viewer may read it
  bool isMe = false;
};

// Where the plan of the race is read: an in-app route or an outside link.
struct RaceDayPlanLink {
  QString label;
  std::optional<QString> route;
  std::optional<QString> uri;
};

// What race day shows of one race: a league stage or a ZRL round.
struct RaceDayData {
  RaceDayKind kind = RaceDayKind::stage;
  QString id;
  QString kicker;
  QString title;
  // None when the race has no start time: no countdown to it, no live chip,
  // no start lights run, and no once-only moment is claimed for it.
  std::optional<QDateTime> startsAt;
  QString startLabel;
  QString detailLine;
  QString placeLine;
  std::optional<QString> teamId;
  std::optional<QString> teamName;
  bool staffView = false;
  bool lineupPublished = false;
  std::optional<RaceDayRider> myEntry;
  QList<RaceDayRider> starters;
  QList<RaceDayRider> reserves;
  QList<RaceDayPlanLink> links;
  std::optional<QString> copyText;
  // A ZRL race day: the board it was read from, whose round staff finish on WTRL.
  std::optional<ZrlBoard> zrlBoard;

  QList<RaceDayRider> lineup() const { return starters + reserves; }
  bool hasLineup() const { return !starters.isEmpty() || !reserves.isEmpty(); }
  // "<kind>:<id>", the subject of the race's once-only moments.
  QString subject() const;

  static RaceDayData fromStage(const Stage& stage, const std::optional<MyStageStatus>& status,
                               const std::optional<LineupBoard>& board, const QString& zone);
};

// "Sat 7 Jun 19:05 Copenhagen" on the league clock; local time without a zone
// name when the zone is not one the league clock knows.
QString raceDayStartLabel(const QDateTime& start, const QString& zone);
// "Starts in 04:09", "Starts in 2 h 05 min", "Starting now", "Started 3 min ago", "Started 1 h 05 min ago".
QString raceDayCountdown(const QDateTime& start, const QDateTime& now);

struct RadioCount {
  qint64 onRadio = 0;
  qint64 total = 0;
  QStringList missing;
};

// The radio head count of a line-up; none for an empty line-up.
std::optional<RadioCount> radioCount(const QList<RaceDayRider>& lineup, const QList<RadioMember>& members);

}  // namespace qor
