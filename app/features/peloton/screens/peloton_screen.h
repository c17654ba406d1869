#pragma once

#include "app/core/feature/screen_request.h"
#include "app/core/league/records/peloton_division.h"
#include "app/core/league/records/peloton_rider_profile.h"
#include "app/core/league/records/peloton_team_entry.h"
#include "app/core/league/records/team_roster_entry.h"
#include "app/core/utils/last_seen.h"
#include "app/core/widgets/qor_screen.h"
#include "app/features/peloton/utils/peloton_rider_stats.h"
#include "app/features/peloton/v2/peloton_cards_host.h"
#include "app/features/peloton/screens/peloton_riders_tab.h"
#include "app/features/peloton/v2/peloton_sort.h"
#include "app/features/peloton/v2/peloton_teams_directory.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>


namespace qor {

class PelotonCardsView;
class PelotonTeamsTab;
class RiderFilterRail;
class RouteLinks;
class ShellTabBuilder;

// What the screen hands the rider sheet when a rider is opened.
struct PelotonRiderSheetRequest {
  std::optional<PelotonRiderProfile> profile;
  QString displayName;
  std::optional<QString> avatarUrl;
  QString riderId;
  std::optional<RiderLastSeen> lastSeen;
  std::optional<PelotonRiderView> view;
  std::function<void()> onToggleCompare;
  bool inCompare = false;
};

// "/peloton": the league's teams and riders in the shell's three tabs
// ("Teams", "All Riders", "Rules"). The team list comes from the league
// cache (at once when it holds one, then refreshed quietly); the rider list
// is one search of at most 200 riders by ZRS (by name and type on the
// server), with the riders' figures, last-seen records and the viewer's
// followed riders read alongside; sorting, the following-only switch and
// the card filters work on it in memory. Only the newest rider search
// applies its result. "?rider=<id>" and "?team=<id>" open that rider's or
// team's sheet, again on a repeated link while the page lives.
class PelotonScreen : public QorScreen, public PelotonCardsHost {
  Q_OBJECT
 public:
  struct Config {
    std::optional<QString> rider;
    std::optional<QString> team;
  };
  static constexpr int kSearchLimit = 200;
  static constexpr std::chrono::milliseconds kSearchDebounce{250};

  // How the sheets open: set by the parts that build them (the screen only
  // gathers what they show). Unset, nothing opens.
  using RiderSheetOpener = std::function<void(QWidget* context, PelotonRiderSheetRequest request,
                                              std::function<void()> onClosed)>;
  using TeamSheetOpener = std::function<void(QWidget* context, const PelotonTeamEntry& team,
                                             std::function<void(const TeamRosterEntry&)> onOpenRider)>;
  // Follow (true) or unfollow a rider as the signed-in viewer; throws on failure.
  using FollowWriter = std::function<QCoro::Task<>(QString riderId, bool follow)>;
  static void setRiderSheetOpener(RiderSheetOpener opener);
  static void setTeamSheetOpener(TeamSheetOpener opener);
  static void setFollowWriter(FollowWriter writer);

  explicit PelotonScreen(Config config, QString builtFor = {}, QWidget* parent = nullptr);
  ~PelotonScreen() override;
  static PelotonScreen* fromRequest(const ScreenRequest& request);

  // Whether `text` is a canonical 8-4-4-4-12 hexadecimal id.
  static bool isCanonicalId(const QString& text);

  // The loads; without `silent` they are the tabs' retry actions.
  void loadShared(bool silent = false);
  QCoro::Task<> loadRiders(bool silent = false);
  void onRouteLink(const QHash<QString, QString>& query);
  void openRiderProfile(const QString& riderId, const QString& displayName,
                        const std::optional<QString>& avatarUrl) override;
  void openRosterRider(const TeamRosterEntry& rider);
  void refreshFollowed();
  void onSearchChanged(const QString& text);
  void setSearchText(const QString& text);
  void handleSort(SortKey key);
  void setRidersView(PelotonRidersView view);
  // The saved-search hand-off: the search text, type and sort now, and applying
  // one (then a new search); a sort key no member has applies as ZRS.
  QJsonObject captureSpec() const;
  void applySavedSearch(const QJsonObject& spec);
  // The rider header's "Saved searches": the sheet with the current search.
  void openSavedSearches();
  void setFollowingOnly(bool on);
  void revisited() override;
  bool keepsFreshOnRevisit() const override { return true; }

  // PelotonCardsHost.
  const QList<PelotonRiderEntry>& riders() const override { return riders_; }
  const PelotonStatsMap& stats() const override { return stats_; }
  const QSet<QString>& followedIds() const override { return followedIds_; }
  const QList<PelotonTeamEntry>& teams() const override { return teams_; }
  std::optional<QString> specialty() const override { return specialty_; }
  void v2SetSpecialty(std::optional<QString> specialty) override;
  void toggleFollow(const QString& riderId) override;
  bool followBusy(const QString& riderId) const override;
  void openRiderMenu(const PelotonRiderView& rider) override;
  QWidget* hostWidget() override { return this; }
  void repaint() override;

  // The state the tabs show.
  bool sharedLoading() const { return sharedLoading_; }
  std::exception_ptr sharedError() const { return sharedError_; }
  const QList<PelotonDivision>& divisions() const { return divisions_; }
  bool ridersLoading() const { return ridersLoading_; }
  std::exception_ptr ridersError() const { return ridersError_; }
  const QHash<QString, RiderLastSeen>& lastSeen() const { return lastSeen_; }
  PelotonSort sort() const { return sort_; }
  PelotonRidersView ridersView() const { return ridersView_; }
  bool followingOnly() const { return followingOnly_; }
  bool openingProfile() const { return openingProfile_; }
  const std::optional<QString>& pendingTeamId() const { return pendingTeamId_; }
  QString searchText() const { return searchText_; }
  // The search came back full: there are riders beyond it.
  const PelotonRiderStats& statsOf(const PelotonRiderEntry& entry) const { return stats_.at(entry.id); }
  // The riders to show before the cards' own filters, in display order.
  QList<PelotonRiderEntry> sortedRiders() const;
  // The riders shown: sorted, then narrowed by the card filters when a cards view is attached.
  QList<PelotonRiderEntry> shownRiders() const;
  PelotonRidersTab* ridersTab() const { return ridersTab_; }
  // The cards view: the card filters, the shortlist, compare and the extras.
  PelotonCardsView& cards() const { return *cards_; }

  // The card filters and shortlist, once the cards view attaches them.
  using ShownFilter = std::function<QList<PelotonRiderEntry>(const QList<PelotonRiderEntry>&)>;
  void setShownFilter(ShownFilter filter) { shownFilter_ = std::move(filter); }

 Q_SIGNALS:
  void ridersChanged();
  void teamsChanged();

 protected:
  QCoro::Task<Keep> fetch(LoadOptions options) override;
  void showContent() override;
  QWidget* createLoadingView() override;

 private:
  QWidget* buildPage();
  QWidget* buildTab(int index);
  QWidget* rulesBody();
  QWidget* teamsTab();
  void openDeepLinkedRider();
  void openDeepLinkedTeam();
  void showPendingTeam();
  void onCacheChanged();
  void showBusyLayer(bool shown);
  static QCoro::Task<> openProfile(QPointer<PelotonScreen> self, QString riderId, QString displayName,
                                   std::optional<QString> avatarUrl);
  static QCoro::Task<> refreshFollowedTask(QPointer<PelotonScreen> self);
  static QCoro::Task<> toggleFollowTask(QPointer<PelotonScreen> self, QString riderId, QString name, bool follow);

  Config config_;
  RouteLinks* links_ = nullptr;
  bool sharedLoading_ = true;
  std::exception_ptr sharedError_;
  QList<PelotonTeamEntry> teams_;
  QList<PelotonDivision> divisions_;
  QList<PelotonRiderEntry> riders_;
  QHash<QString, RiderLastSeen> lastSeen_;
  PelotonStatsMap stats_;
  QSet<QString> followedIds_;
  QSet<QString> followBusy_;
  bool ridersLoading_ = true;
  std::exception_ptr ridersError_;
  QString searchText_;
  TimerHandle searchDebounce_;
  quint64 loadGeneration_ = 0;
  std::optional<QString> specialty_;
  PelotonSort sort_{SortKey::zrs, true};
  PelotonRidersView ridersView_ = PelotonRidersView::general;
  bool followingOnly_ = false;
  bool openingProfile_ = false;
  std::optional<QString> pendingTeamId_;
  std::optional<Micros> ridersLoadedAt_;  // monotonic
  bool ridersReloadFlagged_ = false;
  ShownFilter shownFilter_;
  PelotonCardsView* cards_ = nullptr;
  QPointer<ShellTabBuilder> tabs_;
  QPointer<PelotonRidersTab> ridersTab_;
  QPointer<PelotonTeamsTab> teamsTab_;
  QPointer<RiderFilterRail> filterRail_;
  // The teams directory's view, search, filters and sort outlive its tab.
  std::shared_ptr<PelotonTeamsSettings> teamsSettings_ = std::make_shared<PelotonTeamsSettings>();
  QPointer<QWidget> busyLayer_;
};

}  // namespace qor
