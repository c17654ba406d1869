#pragma once

#include "app/features/scouting/models/rider_transfer_prefs.h"
#include "app/features/scouting/models/scout_records.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// The scouting desk's reads and the rider's own transfer preferences. No read
// catches its own failures: they reach the caller as errors.
class ScoutingService {
 public:
  virtual ~ScoutingService() = default;

  // "fn_scout_candidates" (p_team_id, p_specialty, p_limit 25), in the answer's order.
  virtual QCoro::Task<QList<ScoutCandidate>> scoutCandidates(QString specialty, QString teamId) = 0;
  // The team's tier, language and style with the club balance when the
  // finances came back (otherwise the balance is hidden).
  virtual QCoro::Task<ScoutTeamContext> teamContext(QString teamId) = 0;
  virtual QCoro::Task<QList<ScoutRosterEntry>> teamRoster(QString teamId) = 0;
  // A team the user owns that is not dissolved.
  virtual QCoro::Task<std::optional<QString>> ownedTeamId(QString userId) = 0;

  // The rider's row of "rider_transfer_preferences", the defaults when none.
  virtual QCoro::Task<RiderTransferPrefs> transferPrefs(QString riderId) = 0;
  // Upserts the rider's row with "updated_at" now (UTC).
  virtual QCoro::Task<> setTransferPrefs(QString riderId, RiderTransferPrefs prefs) = 0;
};

// Over the app's backend client (taken at each call).
class SupabaseScoutingService : public ScoutingService {
 public:
  QCoro::Task<QList<ScoutCandidate>> scoutCandidates(QString specialty, QString teamId) override;
  QCoro::Task<ScoutTeamContext> teamContext(QString teamId) override;
  QCoro::Task<QList<ScoutRosterEntry>> teamRoster(QString teamId) override;
  QCoro::Task<std::optional<QString>> ownedTeamId(QString userId) override;
  QCoro::Task<RiderTransferPrefs> transferPrefs(QString riderId) override;
  QCoro::Task<> setTransferPrefs(QString riderId, RiderTransferPrefs prefs) override;
};

// The app's scouting service: the backend one unless a test installs another.
ScoutingService& scoutingServiceProvider();
// Installs `service` (not owned); nullptr restores the backend one (tests).
void setScoutingServiceForTesting(ScoutingService* service);

}  // namespace qor
