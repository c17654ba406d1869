#pragma once

#include "app/core/calendar/calendar_stage.h"
#include "app/core/team/team_context.h"
#include "app/core/economy/race.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

// Whose objective a stage's card shows, for which race, and who may set it.
struct StageObjectiveTarget {
  QString teamId;
  Race race;
  bool maySet = false;       // as a member of the team (its owner always may)
  bool adminMaySet = false;  // as a league admin viewing the app as the team
};

using DivisionLookup = std::function<QCoro::Task<std::optional<QString>>(QString teamId)>;
using RaceLookup = std::function<QCoro::Task<std::optional<Race>>(QString divisionId)>;

// The team (the one viewed as, else the owned, the given, the context's own),
// its division (the given one unless viewing as, another team or none given)
// and the league race of the stage in exactly that division, not cancelled.
// A race that has started keeps both flags false: the objective is then
// read-only. None when any of them is missing.
QCoro::Task<std::optional<StageObjectiveTarget>> resolveStageObjectiveTarget(
    std::optional<TeamContext> context, DivisionLookup divisionOf, std::optional<QString> divisionId,
    std::optional<QString> teamId, std::optional<QString> ownedTeamId, RaceLookup raceOf, QDateTime now);

// The team's objective for the stage's league race ("stage-race-objective"):
// the race objective panel, 16 below the card above; no room without a
// target. It resolves once when created; a failing lookup ends in no card
// and a debug line.
class StageRaceObjectiveCard : public QWidget {
  Q_OBJECT
 public:
  StageRaceObjectiveCard(Stage stage, std::optional<QString> teamId, std::optional<QString> divisionId,
                         QWidget* parent = nullptr);

  const std::optional<StageObjectiveTarget>& target() const { return target_; }
  bool resolved() const { return resolved_; }

 Q_SIGNALS:
  void resolveEnded();

 private:
  static QCoro::Task<std::optional<StageObjectiveTarget>> resolve(Stage stage, std::optional<QString> teamId,
                                                                  std::optional<QString> divisionId);
  static QCoro::Task<> load(QPointer<StageRaceObjectiveCard> self);
  void render();

  Stage stage_;
  std::optional<QString> teamId_;
  std::optional<QString> divisionId_;
  std::optional<StageObjectiveTarget> target_;
  bool resolved_ = false;
};

}  // namespace qor
