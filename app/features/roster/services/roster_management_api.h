#pragma once

#include "app/core/lineups/availability_matrix.h"
#include "app/features/roster/models/release_preview.h"

#include <QHash>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// The roster changes of the rider menu and the staff panel: reads of the
// availability matrix, a rider's roles and the release preview; the release
// and the captaincy writes. Every successful write marks the user's team
// stale and reloads the team context in the background.
class RosterManagementApi {
 public:
  virtual ~RosterManagementApi() = default;

  // "fn_team_availability" for the next stage; none on any failure.
  virtual QCoro::Task<std::optional<AvailabilityMatrix>> availability(QString teamId) = 0;
  // The rider's known team roles, each once, most senior first; empty on failure.
  virtual QCoro::Task<QStringList> riderRoles(QString teamId, QString riderId) = 0;
  // "fn_team_release_preview"; none for an answer of the wrong shape; failures pass on.
  virtual QCoro::Task<std::optional<ReleasePreview>> releasePreview(QString teamId, QString riderId) = 0;
  virtual QCoro::Task<ReleaseResult> release(QString teamId, QString riderId) = 0;
  virtual QCoro::Task<> removeRole(QString teamId, QString riderId, QString role) = 0;
  virtual QCoro::Task<> setCaptaincy(QString teamId, QString riderId, QString role) = 0;
  // "fn_team_jersey_numbers": rider id -> number; rows without both are skipped; failures pass on.
  virtual QCoro::Task<QHash<QString, int>> teamNumbers(QString teamId) = 0;
  // "fn_set_jersey_number" (none clears the number); failures pass on.
  virtual QCoro::Task<> setJerseyNumber(QString teamId, QString riderId, std::optional<int> number) = 0;

  // The shared backend instance; tests install their own.
  static RosterManagementApi& instance();
  static void setInstanceForTesting(RosterManagementApi* api);
};

class SupabaseRosterManagementApi : public RosterManagementApi {
 public:
  QCoro::Task<std::optional<AvailabilityMatrix>> availability(QString teamId) override;
  QCoro::Task<QStringList> riderRoles(QString teamId, QString riderId) override;
  QCoro::Task<std::optional<ReleasePreview>> releasePreview(QString teamId, QString riderId) override;
  QCoro::Task<ReleaseResult> release(QString teamId, QString riderId) override;
  QCoro::Task<> removeRole(QString teamId, QString riderId, QString role) override;
  QCoro::Task<> setCaptaincy(QString teamId, QString riderId, QString role) override;
  QCoro::Task<QHash<QString, int>> teamNumbers(QString teamId) override;
  QCoro::Task<> setJerseyNumber(QString teamId, QString riderId, std::optional<int> number) override;

  // After a successful change: the user's team is stale, the team context reloads.
  static void rosterChanged();
};

}  // namespace qor
