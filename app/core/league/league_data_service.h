#pragma once

#include "app/core/league/league_records.h"
#include "app/core/utils/last_seen.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

// The one place where the app reads the league's shared data from the
// backend: seasons, stages, teams, rosters, standings, jerseys, the peloton
// directory and the signed-in user's own rows. It keeps no state; the league
// cache and the screens call it. Every read completes with its records or
// fails with the error of the failed read (a row field of the wrong JSON
// type fails as RecordFormatError); only lastSeenFor and the role rows are
// tolerant.
class LeagueDataService {
 public:
  virtual ~LeagueDataService();

  // The shared instance (SupabaseLeagueDataService), created on first use.
  static LeagueDataService& instance();
  // Installs `service` (not owned) as the instance; nullptr restores the default (tests).
  static void setInstanceForTesting(LeagueDataService* service);

  struct PelotonSearch {
    QString query;                     // matched case-insensitively inside display names
    std::optional<QString> specialty;  // exact match when given
    int limit = 200;
  };

  // "fn_league_season": the current season, or none.
  virtual QCoro::Task<std::optional<LeagueSeason>> leagueSeason() = 0;
  // The most recently ended completed or archived season.
  virtual QCoro::Task<std::optional<LeagueSeason>> latestFinishedSeason() = 0;
  // "fn_standings_latest" with "p_season" and "p_division", each only when
  // given; an answer that is no object gives the empty standings.
  virtual QCoro::Task<StandingsLatest> standingsLatest(std::optional<QString> seasonId = std::nullopt,
                                                       std::optional<QString> divisionId = std::nullopt) = 0;
  // "fn_my_home_summary"; the free-agent default when signed out or for an
  // answer that is no object.
  virtual QCoro::Task<HomeSummary> homeSummary() = 0;
  // "fn_current_team_riders": rider id -> team id.
  virtual QCoro::Task<RiderTeamMap> currentTeams() = 0;
  // The signed-in rider's active roster rows, newest season first; empty when signed out.
  virtual QCoro::Task<QList<MyRosterRow>> myActiveRosterRows() = 0;
  // The club the signed-in user owns and has not dissolved; none when signed out.
  virtual QCoro::Task<std::optional<QString>> myOwnedClubId() = 0;
  // The signed-in rider's team in the season; none when signed out.
  virtual QCoro::Task<std::optional<QString>> myTeamId(QString seasonId) = 0;
  // The team's active division enrolment of the season (lowest tier wins).
  virtual QCoro::Task<std::optional<QString>> enrolledDivisionId(QString teamId, QString seasonId) = 0;
  // The division of the signed-in rider's team in the season; none without a team.
  virtual QCoro::Task<std::optional<QString>> myDivisionId(QString seasonId) = 0;
  // The team standings of the season's latest stage, by position.
  virtual QCoro::Task<QList<TeamStandingRow>> teamStandings(QString seasonId) = 0;
  // Every team that is not dissolved, with its division, standing, roster
  // size, zrs total, kit colour, identity and requirements; sorted by tier,
  // position, then name.
  virtual QCoro::Task<QList<PelotonTeamEntry>> fetchAllPelotonTeams(QString seasonId) = 0;
  virtual QCoro::Task<QList<PelotonRiderEntry>> searchPelotonFull(PelotonSearch search) = 0;
  // The rider's profile with team, role, jersey places and condition; none
  // when the rider does not exist.
  virtual QCoro::Task<std::optional<PelotonRiderProfile>> fetchRiderProfile(QString riderId) = 0;
  // "rider_last_seen" of the distinct ids; empty for no ids and on any failure.
  virtual QCoro::Task<QHash<QString, RiderLastSeen>> lastSeenFor(QStringList riderIds) = 0;
  // The team's active "team_riders" rows (with the given columns) of riders
  // who still ride for the team, one per rider.
  virtual QCoro::Task<QList<QJsonObject>> currentRoster(QString teamId,
                                                        QString select = QStringLiteral("rider_id")) = 0;
  virtual QCoro::Task<QList<TeamRosterEntry>> teamRoster(QString teamId) = 0;
  // The team's summary with its two latest standings positions when a
  // season is given; none when the team does not exist.
  virtual QCoro::Task<std::optional<TeamSummary>> teamSummaryFor(QString teamId,
                                                                 std::optional<QString> seasonId = std::nullopt) = 0;
  // The season's stages by stage number.
  virtual QCoro::Task<QList<LeagueStage>> stagesForSeason(QString seasonId) = 0;

  // --- Pure rules of these reads ---------------------------------------

  // The rows of riders still on the team: objects whose "status" is absent
  // or "active", whose "team_id" is absent or the team, with a text
  // "rider_id" whose current team is the team; the first row of each rider.
  static QList<QJsonObject> currentRosterRows(const QJsonValue& rows, const QString& teamId,
                                              const RiderTeamMap& riderTeams);
  // The first embedded roster entry (one object or a list) of the team whose
  // "status" is absent or "active"; none when the team id is none.
  static std::optional<QJsonObject> currentTeamEntry(const QJsonValue& embedded, const std::optional<QString>& teamId);
  // The season whose results are shown: the current one when it has
  // results, else the latest finished one as final standings.
  static std::optional<LeagueSeason> pickResultsSeason(const std::optional<LeagueSeason>& current,
                                                       const std::optional<LeagueSeason>& latestFinished);
  // One group per division id (first-appearance order), sorted by tier.
  static QList<PelotonDivision> groupDivisions(const QList<PelotonTeamEntry>& teams);
};

// The backend implementation over SupabaseService::client().
class SupabaseLeagueDataService : public LeagueDataService {
 public:
  // What these reads take from elsewhere: the rider -> team map and the
  // results season (the league cache's entries by default) and the roster
  // salaries of a team ("fn_roster_salaries" by default). Each function
  // returns the task of its read.
  struct Sources {
    std::function<QCoro::Task<RiderTeamMap>()> currentTeams;
    std::function<QCoro::Task<std::optional<LeagueSeason>>()> resultsSeason;
    std::function<QCoro::Task<QHash<QString, qint64>>(QString teamId)> rosterSalaries;
  };

  SupabaseLeagueDataService();
  explicit SupabaseLeagueDataService(Sources sources);
  ~SupabaseLeagueDataService() override;

  // The league cache's sources and the roster-salaries procedure.
  static Sources defaultSources();

  QCoro::Task<std::optional<LeagueSeason>> leagueSeason() override;
  QCoro::Task<std::optional<LeagueSeason>> latestFinishedSeason() override;
  QCoro::Task<StandingsLatest> standingsLatest(std::optional<QString> seasonId = std::nullopt,
                                               std::optional<QString> divisionId = std::nullopt) override;
  QCoro::Task<HomeSummary> homeSummary() override;
  QCoro::Task<RiderTeamMap> currentTeams() override;
  QCoro::Task<QList<MyRosterRow>> myActiveRosterRows() override;
  QCoro::Task<std::optional<QString>> myOwnedClubId() override;
  QCoro::Task<std::optional<QString>> myTeamId(QString seasonId) override;
  QCoro::Task<std::optional<QString>> enrolledDivisionId(QString teamId, QString seasonId) override;
  QCoro::Task<std::optional<QString>> myDivisionId(QString seasonId) override;
  QCoro::Task<QList<TeamStandingRow>> teamStandings(QString seasonId) override;
  QCoro::Task<QList<PelotonTeamEntry>> fetchAllPelotonTeams(QString seasonId) override;
  QCoro::Task<QList<PelotonRiderEntry>> searchPelotonFull(PelotonSearch search) override;
  QCoro::Task<std::optional<PelotonRiderProfile>> fetchRiderProfile(QString riderId) override;
  QCoro::Task<QHash<QString, RiderLastSeen>> lastSeenFor(QStringList riderIds) override;
  QCoro::Task<QList<QJsonObject>> currentRoster(QString teamId, QString select = QStringLiteral("rider_id")) override;
  QCoro::Task<QList<TeamRosterEntry>> teamRoster(QString teamId) override;
  QCoro::Task<std::optional<TeamSummary>> teamSummaryFor(QString teamId,
                                                         std::optional<QString> seasonId = std::nullopt) override;
  QCoro::Task<QList<LeagueStage>> stagesForSeason(QString seasonId) override;

 private:
  Sources sources_;
};

// --- Standings selection rules ----------------------------------------

// Among "team_division_enrollments" rows whose embedded "divisions" belongs
// to the season and whose "division_id" is a text: the division of the
// lowest tier (absent tier = 0; the earliest row wins a tie).
std::optional<QString> pickEnrolledDivision(const QJsonArray& rows, const QString& seasonId);
// Jersey -> the rider's position in the row of the latest stage ("stages"
// embedded), a row of the given division winning a tie of stages.
QHash<QString, int> latestJerseyPositions(const QJsonArray& rows, const std::optional<QString>& divisionId);
// The preferred id when the list holds it, else the first; none for an empty list.
std::optional<QString> defaultDivisionId(const QStringList& divisionIds, const std::optional<QString>& preferredId);

// "fn_roster_salaries" of the team: rider id -> salary; empty on any
// failure, which is logged.
QCoro::Task<QHash<QString, qint64>> fetchRosterSalaries(QString teamId);

}  // namespace qor
