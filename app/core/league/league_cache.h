#pragma once

#include "app/core/league/league_cache_answers.h"
#include "app/core/league/league_records.h"
#include "lib/base/cached_family.h"
#include "lib/base/cached_value.h"
#include "lib/base/notifier.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qor {

// The league data that many screens share, kept per signed-in user with a
// lifetime per entry, so that moving between screens does not reload it.
// Each entry is a CachedValue or CachedFamily (stale values are served at
// once and reloaded in the background), except that the transfer hub (10 s)
// is never served stale and a standings read may ask to wait for a fresh
// board. Every read first checks the signed-in user: when another user (or
// nobody) is signed in, the whole cache is dropped before the read.
// Screens that change league data invalidate what they touched; changes()
// tells listeners after background reloads and invalidations. Main thread only.
class LeagueCache {
 public:
  // Loaders that are not league data service reads.
  struct Sources {
    std::function<QCoro::Task<std::optional<QString>>()> rosterSeasonId;  // "fn_roster_season"
    std::function<QCoro::Task<HomeBoard>()> homeBoard;                    // fetchHomeBoard()
    std::function<QCoro::Task<TransferHub>()> transferHub;                // fetchTransferHub()
  };
  static Sources defaultSources();

  // Takes a home summary the cache hands out; not awaited, failures ignored.
  using HomeSummaryObserver = std::function<QCoro::Task<>(HomeSummary)>;

  // The key of a standings member: the season part is always none for reads
  // through the cache, so the procedure picks the season.
  struct StandingsKey {
    std::optional<QString> seasonId;
    std::optional<QString> divisionId;
    bool operator==(const StandingsKey&) const = default;
  };

  struct StandingsRead {
    std::optional<QString> divisionId;
    bool force = false;
    bool waitIfStale = false;  // a stale (or empty) board waits for a forced load
  };

  explicit LeagueCache(Sources sources = defaultSources());
  ~LeagueCache();
  LeagueCache(const LeagueCache&) = delete;
  LeagueCache& operator=(const LeagueCache&) = delete;

  static LeagueCache& instance();
  // Installs `cache` (not owned) as the instance; nullptr restores the default (tests).
  static void setInstanceForTesting(LeagueCache* cache);

  // Pinged after a background reload of any entry but the transfer hub, and
  // by invalidateMyTeam, invalidateStandings and invalidateSeason.
  Notifier& changes() { return changes_; }

  // Time sources of the transfer hub and standings entries (the cache clock by default).
  void setTransferHubClock(CacheClock clock);
  void setStandingsClock(CacheClock clock);
  void setHomeSummaryObserver(HomeSummaryObserver observer) { homeSummaryObserver_ = std::move(observer); }
  bool hasHomeSummaryObserver() const { return static_cast<bool>(homeSummaryObserver_); }

  // --- Reads (each runs the user check first) ---------------------------
  CacheRead<std::optional<LeagueSeason>> leagueSeason();                     // 300 s
  CacheRead<std::optional<LeagueSeason>> resultsSeason();                    // 300 s
  CacheRead<std::optional<QString>> rosterSeasonId();                        // 300 s
  CacheRead<QList<MyRosterRow>> myRosterRows(bool force = false);            // 120 s
  CacheRead<RiderTeamMap> currentTeams(bool force = false);                  // 120 s
  CacheRead<std::optional<QString>> myOwnedClubId(bool force = false);       // 120 s
  CacheRead<std::optional<TeamSummary>> myTeamSummary(bool force = false);   // 60 s
  CacheRead<QList<PelotonTeamEntry>> pelotonTeams(const QString& seasonId);  // 60 s per season
  // Every summary it gives, a cached one too, is handed to the observer first.
  CacheRead<HomeSummary> homeSummary();                            // 60 s
  CacheRead<HomeBoard> homeBoard();                                // 60 s
  CacheRead<StandingsLatest> standingsLatest(StandingsRead read);  // 60 s per division
  CacheRead<StandingsLatest> standingsLatest() { return standingsLatest(StandingsRead()); }
  // The stored hub while fresh; otherwise a forced load to wait for.
  CacheRead<TransferHub> transferHub(bool force = false);  // 10 s

  // The roster row of the team the rider rides for now (the rider -> team
  // map decides); none when signed out or when no row is of that team.
  QCoro::Task<std::optional<MyRosterRow>> myRosterTeam(bool force = false);
  // The roster team's id, else the owned club's.
  QCoro::Task<std::optional<QString>> myTeamSummaryId();

  // --- Peeks (the user check, but never a load) -------------------------
  std::optional<TransferHub> peekTransferHub();
  // The peloton teams of the current season when that season is known.
  std::optional<QList<PelotonTeamEntry>> peekPelotonTeams();
  std::optional<StandingsLatest> peekStandingsLatest(const std::optional<QString>& divisionId = std::nullopt);

  // --- Invalidations (no user check) ------------------------------------
  // A team or roster changed: roster rows, rider teams, owned club, team
  // summary, peloton teams, home summary and board, standings, transfer hub. Pings.
  void invalidateMyTeam();
  // Results moved: team summary, peloton teams, home summary and board, standings. Pings.
  void invalidateStandings();
  // An offer changed: transfer hub and home board. No ping.
  void invalidateTransferHub();
  // The home board only. No ping.
  void invalidateHomeBoard();
  // Season administration: every entry cleared. Pings.
  void invalidateSeason();
  // Sign-out: every entry cleared and the user forgotten. No ping.
  void clear();

  // The user the entries belong to.
  const std::optional<QString>& userId() const { return userId_; }

 private:
  void checkUser();
  void clearAll();
  void ping() { changes_.notify(); }
  QCoro::Task<std::optional<TeamSummary>> fetchMyTeamSummary();

  Sources sources_;
  Notifier changes_;
  std::optional<QString> userId_;
  CacheClock transferHubClock_;
  CacheClock standingsClock_;
  HomeSummaryObserver homeSummaryObserver_;
  std::shared_ptr<LeagueCache*> self_;  // composite reads hold it weakly across their waits

  CachedValue<std::optional<LeagueSeason>> leagueSeason_;
  CachedValue<std::optional<LeagueSeason>> resultsSeason_;
  CachedValue<std::optional<QString>> rosterSeasonId_;
  CachedValue<QList<MyRosterRow>> myRosterRows_;
  CachedValue<RiderTeamMap> currentTeams_;
  CachedValue<std::optional<QString>> myOwnedClub_;
  CachedValue<std::optional<TeamSummary>> myTeamSummary_;
  CachedFamily<QString, QList<PelotonTeamEntry>> pelotonTeams_;
  CachedValue<HomeSummary> homeSummary_;
  CachedValue<HomeBoard> homeBoard_;
  CachedFamily<StandingsKey, StandingsLatest> standingsLatest_;
  CachedValue<TransferHub> transferHub_;
};

}  // namespace qor
