/*
 * Declares the backend implementation of the economy interface, which callers reach through
 * EconomyService::instance(). The class has no fields of its own, so the operations share nothing
 * here except the backend client and the app's cached team data. The three groups of methods are
 * defined in separate sources: contracts and teams, then races and rosters, then credits and caps.
 */
#pragma once

#include "app/core/economy/economy_service.h"

namespace qor {

// The economy service over the app's backend client, taken anew at every
// call (the client is the one configured at start-up). Every operation
// except the public contract terms and the create-team block reason logs
// "[SupabaseEconomyService] <operation> failed: <error>" and rethrows.
class SupabaseEconomyService : public EconomyService {
 public:
  QCoro::Task<std::optional<Contract>> activeContractForRider(QString riderId) override;
  // Gives a single id even if the user owns several teams, and which one is not fixed by any
  // order.
  QCoro::Task<std::optional<QString>> ownedTeamId(QString userId) override;
  QCoro::Task<std::optional<PublicContractTerms>> publicContractTerms(QString riderId) override;
  QCoro::Task<> breakContract(QString contractId) override;
  QCoro::Task<QList<RiderStub>> searchFreeAgents(QString query, int limit) override;
  // When this returns, the team exists, even with requirementsSaved false; only the requirements
  // are then left to store.
  QCoro::Task<FoundedTeam> createTeamWithFounders(QString name, QString tag, QString commitment,
                                              std::optional<QString> divisionId, QStringList founderIds,
                                              QJsonArray requirements) override;
  QCoro::Task<std::optional<QString>> myCreateTeamBlockReason() override;
  QCoro::Task<QJsonObject> dissolveClub(QString clubId) override;
  QCoro::Task<> changeTeamDivision(QString teamId, QString divisionId, QString reason) override;
  QCoro::Task<DivisionChangeOptions> divisionChangeOptions(QString teamId) override;

  QCoro::Task<std::optional<Race>> getRace(QString raceId) override;
  QCoro::Task<std::optional<Race>> raceForStage(QString stageId, std::optional<QString> divisionId) override;
  QCoro::Task<QList<RaceResult>> raceResults(QString raceId) override;
  // Having no entry is an ordinary status, not an error.
  QCoro::Task<RaceEntryStatus> myRaceEntry(QString raceId, QString riderId) override;
  QCoro::Task<QList<ClubRaceEntry>> myClubRaceEntries(QString raceId) override;
  QCoro::Task<QHash<QString, qint64>> raceEntryCounts(QStringList raceIds) override;
  QCoro::Task<QString> enterRace(QString raceId, QString riderId) override;
  QCoro::Task<> cancelRaceEntry(QString entryId) override;
  QCoro::Task<QList<RiderStub>> teamRosterStubs(QString teamId) override;

  // The limit counts ledger rows; looking up race names neither adds nor removes any.
  QCoro::Task<QList<CreditLedgerEntry>> ledger(QString accountId, QString accountKind, int limit) override;
  QCoro::Task<qint64> creditBalance(QString accountId, QString accountKind) override;
  // An empty cap in the result is the backend's null and must not be treated as 0.
  QCoro::Task<TeamCapStatus> teamCapStatus(QString teamId) override;
};

}  // namespace qor
