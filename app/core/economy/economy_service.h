#pragma once

#include "app/core/economy/club_finance.h"
#include "app/core/economy/contract.h"
#include "app/core/economy/credit_ledger_entry.h"
#include "app/core/economy/division_change_options.h"
#include "app/core/economy/public_contract_terms.h"
#include "app/core/economy/race.h"
#include "app/core/economy/race_result.h"
#include "app/core/economy/rider_stub.h"
#include "app/core/economy/team_cap_status.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// A team just founded: its id, and whether the requirements it asks of its
// members were saved on it too (true when none were asked).
struct FoundedTeam {
  QString teamId;
  bool requirementsSaved = true;
};

// The one way the contract, team-founding, race and finance screens reach
// the league economy on the backend. Failures reach the caller as the
// backend raised them (refusals carry the server's message); screens turn
// them into words. The implementation keeps no state: two calls never
// interfere.
class EconomyService {
 public:
  virtual ~EconomyService() = default;

  static EconomyService& instance();
  // Installs `service` (not owned); nullptr restores the backend one (tests).
  static void setInstanceForTesting(EconomyService* service);

  // --- Contracts and teams ----------------------------------------------
  // The rider's active contract; none without one; fails for more than one.
  virtual QCoro::Task<std::optional<Contract>> activeContractForRider(QString riderId) = 0;
  // The team the user owns and has not dissolved.
  virtual QCoro::Task<std::optional<QString>> ownedTeamId(QString userId) = 0;
  // Any signed-in user may read these; failures are not logged here.
  virtual QCoro::Task<std::optional<PublicContractTerms>> publicContractTerms(QString riderId) = 0;
  // Drops the cached team data once the backend answered.
  virtual QCoro::Task<> breakContract(QString contractId) = 0;
  // Free agents whose name begins with the trimmed query (any case), by ZRS, at most `limit`.
  virtual QCoro::Task<QList<RiderStub>> searchFreeAgents(QString query, int limit) = 0;
  // The new team. `name` and `tag` come trimmed, the tag upper-cased.
  // Drops the cached team data after the founding and again after the
  // requirements are saved. The team exists once the procedure answered, so
  // a failing requirements update is logged and told in the answer, never
  // thrown: a retry would only meet "already own".
  virtual QCoro::Task<FoundedTeam> createTeamWithFounders(QString name, QString tag, QString commitment,
                                                      std::optional<QString> divisionId, QStringList founderIds,
                                                      QJsonArray requirements) = 0;
  // Why the user may not found a team; none when they may. Not logged here.
  virtual QCoro::Task<std::optional<QString>> myCreateTeamBlockReason() = 0;
  // {"distributed", "burned"}. Drops the cached team data and starts a
  // forced reload of the team context.
  virtual QCoro::Task<QJsonObject> dissolveClub(QString clubId) = 0;
  // Drops the cached team data once the backend answered.
  virtual QCoro::Task<> changeTeamDivision(QString teamId, QString divisionId, QString reason) = 0;
  virtual QCoro::Task<DivisionChangeOptions> divisionChangeOptions(QString teamId) = 0;

  // --- Races and entries --------------------------------------------------
  virtual QCoro::Task<std::optional<Race>> getRace(QString raceId) = 0;
  // The stage's race for the division (league races of the division first).
  virtual QCoro::Task<std::optional<Race>> raceForStage(QString stageId, std::optional<QString> divisionId) = 0;
  virtual QCoro::Task<QList<RaceResult>> raceResults(QString raceId) = 0;
  virtual QCoro::Task<RaceEntryStatus> myRaceEntry(QString raceId, QString riderId) = 0;
  virtual QCoro::Task<QList<ClubRaceEntry>> myClubRaceEntries(QString raceId) = 0;
  // Every asked race with its number of entries (0 when the answer names it not).
  virtual QCoro::Task<QHash<QString, qint64>> raceEntryCounts(QStringList raceIds) = 0;
  // The entry's id. Drops no cached data: the caller reloads what it shows.
  virtual QCoro::Task<QString> enterRace(QString raceId, QString riderId) = 0;
  virtual QCoro::Task<> cancelRaceEntry(QString entryId) = 0;
  virtual QCoro::Task<QList<RiderStub>> teamRosterStubs(QString teamId) = 0;

  // --- Credits -------------------------------------------------------------
  // Kinds: "club" (a team's treasury), "rider_free_agent_pouch" (the user's pouch).
  virtual QCoro::Task<QList<CreditLedgerEntry>> ledger(QString accountId, QString accountKind, int limit) = 0;
  virtual QCoro::Task<qint64> creditBalance(QString accountId, QString accountKind) = 0;
  virtual QCoro::Task<TeamCapStatus> teamCapStatus(QString teamId) = 0;
};

// The provider screens take the economy service from.
inline EconomyService& economyServiceProvider() {
  return EconomyService::instance();
}

}  // namespace qor
