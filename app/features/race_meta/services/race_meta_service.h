#pragma once

#include "app/features/race_meta/models/race_objective.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// Race objectives: read a team's objective for a race, set it as team staff
// or, with a reason the backend logs, as a league admin.
class RaceMetaService {
 public:
  virtual ~RaceMetaService() = default;
  virtual QCoro::Task<std::optional<RaceObjective>> objectiveFor(QString raceId, QString teamId) = 0;
  virtual QCoro::Task<> setObjective(QString teamId, QString raceId, QString objective,
                                     std::optional<QString> target) = 0;
  virtual QCoro::Task<> setObjectiveAsAdmin(QString teamId, QString raceId, QString objective,
                                            std::optional<QString> target, QString reason) = 0;

  static RaceMetaService& instance();
  static void setInstanceForTesting(RaceMetaService* service);
};

// Over the shared backend client; each failure is logged
// ("[SupabaseRaceMetaService] <operation> failed: ...") and passed on.
class SupabaseRaceMetaService : public RaceMetaService {
 public:
  QCoro::Task<std::optional<RaceObjective>> objectiveFor(QString raceId, QString teamId) override;
  QCoro::Task<> setObjective(QString teamId, QString raceId, QString objective,
                             std::optional<QString> target) override;
  QCoro::Task<> setObjectiveAsAdmin(QString teamId, QString raceId, QString objective, std::optional<QString> target,
                                    QString reason) override;
};

}  // namespace qor
