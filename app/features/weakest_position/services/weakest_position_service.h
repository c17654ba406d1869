#pragma once

#include "app/features/weakest_position/models/weakest_position_models.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>

namespace qor {

// How long the squad-fit read may take on the app's clock before it fails
// with a time-out.
inline constexpr std::chrono::seconds kWeakestPositionTimeLimit{20};

// A team's squad fit for a race.
class WeakestPositionService {
 public:
  virtual ~WeakestPositionService() = default;
  // Fails with the backend's error, a RecordFormatError for an answer of
  // the wrong shape, or a time-out.
  virtual QCoro::Task<WeakestPositionReport> reportFor(QString stageId, QString teamId) = 0;
};

// "fn_team_weakest_position" (p_team, p_stage): a list of objects, null for none.
class SupabaseWeakestPositionService : public WeakestPositionService {
 public:
  QCoro::Task<WeakestPositionReport> reportFor(QString stageId, QString teamId) override;
};

// The app's squad-fit service: the backend one unless a test installs another.
WeakestPositionService& weakestPositionServiceProvider();
// Installs `service` (not owned); nullptr restores the backend one (tests).
void setWeakestPositionServiceForTesting(WeakestPositionService* service);

}  // namespace qor
