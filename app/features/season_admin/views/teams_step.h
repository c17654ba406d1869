#pragma once

#include "app/features/season_admin/models/season_basics.h"
#include "app/features/season_admin/models/season_movement.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

namespace qor {

// What the season builder hands its teams step, bound to the season.
struct TeamsStepOps {
  std::function<QCoro::Task<QJsonObject>()> setupStatus;
  std::function<QCoro::Task<QList<MovementLine>>(QString seasonId)> movementProposal;
  std::function<QCoro::Task<QJsonObject>(QString previousSeasonId)> setupSeason;
  std::function<QCoro::Task<>()> reloadSeason;
  std::function<QCoro::Task<SeasonMovement>(QString seasonId)> seasonMovement;
  // Opens the promotion ceremony for a season and waits for it.
  std::function<QCoro::Task<>(QString seasonId, QString seasonName)> applyMovement;
  std::function<QCoro::Task<>(QString seasonId, QString reason)> skipMovement;
};

// The builder's teams step: set the season up from a finished season once
// that season's promotion and relegation is decided.
class TeamsStep : public QWidget {
  Q_OBJECT
 public:
  TeamsStep(SeasonBasics basics, QList<SeasonBasics> others, TeamsStepOps ops, QWidget* parent = nullptr);
  ~TeamsStep() override;
};

}  // namespace qor
