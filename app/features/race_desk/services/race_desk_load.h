#pragma once

#include "app/features/race_plan/race_plan_api.h"
#include "lib/base/load_ticket.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

// What the desk of one team shows once a load has ended.
struct RaceDeskState {
  std::optional<RaceDesk> desk;
  bool loading = true;
  std::optional<QString> error;  // the user's line for the failed load
  bool adminRefused = false;     // refused because an administrator views the team read-only
  bool zrlOnly = false;          // the ZRL desk stands in for the League desk
  bool outsideLeague = false;
  std::optional<QString> teamName;  // the team's name on the ZRL desk
};

// Loads one team's race desk: the League desk for a team inside the League
// when the user holds the League line-up right, else the ZRL desk with the
// team's name. A change of team starts over: whatever was loaded, and every
// answer still on its way for the previous team, is dropped.
class RaceDeskLoad : public QObject {
  Q_OBJECT
 public:
  // The team's "teams"."league_status" (LeagueStatusCache::statusOf by default).
  using StatusOf = std::function<QCoro::Task<std::optional<QString>>(QString teamId)>;

  struct Team {
    QString teamId;
    bool leagueRights = false;
    QHash<QString, QString> teamNames;  // names already known, by team id
  };

  explicit RaceDeskLoad(StatusOf statusOf = {}, QObject* parent = nullptr);

  // Shows another team: clears the state and loads (unless it is the same team
  // with the same rights, which only takes the new names).
  void setTeam(Team team);
  // A refresh or retry clears the error and shows loading; a silent reload
  // (back from a stage page) keeps what is shown and changes nothing when it fails.
  void load(bool silent = false);

  const RaceDeskState& state() const { return state_; }
  const QString& teamId() const { return team_.teamId; }

 Q_SIGNALS:
  void changed();

 private:
  static QCoro::Task<> run(QPointer<RaceDeskLoad> self, LoadTicket ticket, Team team, bool silent);
  static QCoro::Task<bool> isOutsideLeague(StatusOf statusOf, QString teamId);

  StatusOf statusOf_;
  Team team_;
  RaceDeskState state_;
  LoadTickets loads_;
};

}  // namespace qor
