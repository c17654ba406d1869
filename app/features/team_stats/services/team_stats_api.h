#pragma once

#include "app/features/team_stats/models/team_stats_models.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// The team stats procedures of the backend. The service keeps no state and
// no cache: every call goes to the backend once, and a refusal or a failed
// connection reaches the caller as the backend client's error, unchanged.
// An answer of the wrong JSON type where a list, number or text is required
// fails the call with RecordFormatError.
class TeamStatsApi {
 public:
  virtual ~TeamStatsApi() = default;
  static TeamStatsApi& instance();
  static void setInstanceForTesting(TeamStatsApi* api);

  // ---- reads ----
  virtual QCoro::Task<TeamSquads> squads(QString teamId) = 0;
  virtual QCoro::Task<ClubOverview> club(QString teamId) = 0;
  // Nothing when the answer does not hold both squads.
  virtual QCoro::Task<std::optional<SquadCompare>> compare(QString teamId, QString squadA, QString squadB) = 0;
  virtual QCoro::Task<SquadStandings> standings(QString teamId, QString squadId) = 0;
  // No squad: the whole team.
  virtual QCoro::Task<TeamStatsOverview> overview(QString teamId, std::optional<QString> squadId) = 0;
  virtual QCoro::Task<PowerProfile> power(QString teamId, std::optional<QString> squadId) = 0;
  // Always asks for five ideas.
  virtual QCoro::Task<RecruitIdeas> recruitIdeas(QString teamId, std::optional<QString> squadId,
                                                 QList<SquadRole> roles) = 0;
  virtual QCoro::Task<CompetitionConfig> competitionConfig(QString season) = 0;
  virtual QCoro::Task<SignupTicks> signupTicks(QString eventId) = 0;
  virtual QCoro::Task<SquadAttendance> attendance(QString teamId, std::optional<QString> squadId,
                                                  AttendanceWindow window) = 0;
  virtual QCoro::Task<MyAttendance> myAttendance() = 0;
  // A null answer is no moves; elements without an "id" are skipped.
  virtual QCoro::Task<QList<SquadMove>> mySquadMoves() = 0;
  virtual QCoro::Task<TeamSquadMoves> teamSquadMoves(QString teamId) = 0;
  virtual QCoro::Task<RacePrefs> myRacePrefs() = 0;

  // ---- writes ----
  // The stored preference comes back.
  virtual QCoro::Task<RacePrefs> setMyRacePrefs(std::optional<QString> timeZone, std::optional<int> fromUtc,
                                                std::optional<int> toUtc) = 0;
  // Rider id to ticked (true) or not (false).
  virtual QCoro::Task<> setSignupTicks(QString eventId, QMap<QString, bool> ticks) = 0;
  // No link (or a blank one) unlinks. `fields` are the squad's competition
  // fields. Nothing when the answer holds no squad.
  virtual QCoro::Task<std::optional<Squad>> linkWtrl(QString squadId, std::optional<QString> url, QJsonObject fields,
                                                     bool iAmCaptain) = 0;
  virtual QCoro::Task<> setDivisionPlace(QString eventId, int place, std::optional<int> of,
                                         std::optional<double> points) = 0;
  virtual QCoro::Task<> saveMoveRule(QString season, MoveRuleEarliest earliest) = 0;
  // How many rules were stored: the answer truncated, 0 for none.
  virtual QCoro::Task<int> saveDivisionRules(QString season, QJsonArray rows) = 0;
  virtual QCoro::Task<int> saveLeagueTimes(QString season, int round, QJsonArray rows) = 0;
  // `rounds` count only for a loan (sent in ascending order); `swapRiderId` only for a swap.
  virtual QCoro::Task<> proposeMove(QString teamId, QString riderId, QString toSquadId, MoveKind kind,
                                    std::optional<QString> note, QList<int> rounds,
                                    std::optional<QString> swapRiderId) = 0;
  // The proposal's state afterwards; "applied" when the answer names none.
  virtual QCoro::Task<QString> respondMove(QString proposalId, bool accept) = 0;
  virtual QCoro::Task<> withdrawMove(QString proposalId) = 0;
  virtual QCoro::Task<> endLoan(QString teamId, QString riderId) = 0;
  // No squad id creates a squad; the saved squad's id comes back.
  virtual QCoro::Task<QString> saveSquad(QString teamId, std::optional<QString> squadId, QJsonObject fields) = 0;
  virtual QCoro::Task<> archiveSquad(QString squadId) = 0;
};

class SupabaseTeamStatsApi : public TeamStatsApi {
 public:
  QCoro::Task<TeamSquads> squads(QString teamId) override;
  QCoro::Task<ClubOverview> club(QString teamId) override;
  QCoro::Task<std::optional<SquadCompare>> compare(QString teamId, QString squadA, QString squadB) override;
  QCoro::Task<SquadStandings> standings(QString teamId, QString squadId) override;
  QCoro::Task<TeamStatsOverview> overview(QString teamId, std::optional<QString> squadId) override;
  QCoro::Task<PowerProfile> power(QString teamId, std::optional<QString> squadId) override;
  QCoro::Task<RecruitIdeas> recruitIdeas(QString teamId, std::optional<QString> squadId,
                                         QList<SquadRole> roles) override;
  QCoro::Task<CompetitionConfig> competitionConfig(QString season) override;
  QCoro::Task<SignupTicks> signupTicks(QString eventId) override;
  QCoro::Task<SquadAttendance> attendance(QString teamId, std::optional<QString> squadId,
                                          AttendanceWindow window) override;
  QCoro::Task<MyAttendance> myAttendance() override;
  QCoro::Task<QList<SquadMove>> mySquadMoves() override;
  QCoro::Task<TeamSquadMoves> teamSquadMoves(QString teamId) override;
  QCoro::Task<RacePrefs> myRacePrefs() override;
  QCoro::Task<RacePrefs> setMyRacePrefs(std::optional<QString> timeZone, std::optional<int> fromUtc,
                                        std::optional<int> toUtc) override;
  QCoro::Task<> setSignupTicks(QString eventId, QMap<QString, bool> ticks) override;
  QCoro::Task<std::optional<Squad>> linkWtrl(QString squadId, std::optional<QString> url, QJsonObject fields,
                                             bool iAmCaptain) override;
  QCoro::Task<> setDivisionPlace(QString eventId, int place, std::optional<int> of,
                                 std::optional<double> points) override;
  QCoro::Task<> saveMoveRule(QString season, MoveRuleEarliest earliest) override;
  QCoro::Task<int> saveDivisionRules(QString season, QJsonArray rows) override;
  QCoro::Task<int> saveLeagueTimes(QString season, int round, QJsonArray rows) override;
  QCoro::Task<> proposeMove(QString teamId, QString riderId, QString toSquadId, MoveKind kind,
                            std::optional<QString> note, QList<int> rounds,
                            std::optional<QString> swapRiderId) override;
  QCoro::Task<QString> respondMove(QString proposalId, bool accept) override;
  QCoro::Task<> withdrawMove(QString proposalId) override;
  QCoro::Task<> endLoan(QString teamId, QString riderId) override;
  QCoro::Task<QString> saveSquad(QString teamId, std::optional<QString> squadId, QJsonObject fields) override;
  QCoro::Task<> archiveSquad(QString squadId) override;
};

}  // namespace qor
