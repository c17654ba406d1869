#pragma once

#include "app/core/league/records/peloton_rider_entry.h"
#include "app/core/league/records/peloton_team_entry.h"
#include "app/core/league/records/team_roster_entry.h"
#include "app/core/team/team_context.h"
#include "app/core/widgets/people/person_ref.h"
#include "app/features/peloton/utils/peloton_rider_stats.h"
#include "app/features/peloton/v2/peloton_extras.h"
#include "app/features/peloton/v2/team_view_header.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace qor {

class AdaptiveSheet;

// The riders named to start a team's next race, and its round.
struct TeamNextStarters {
  QSet<QString> riderIds;
  std::optional<int> round;
};

// Whether the signed-in user may apply to join the team: yes without a team
// context, no for one's own team or for a user who may assign managers in
// any team.
bool mayApplyToTeam(const std::optional<TeamContext>& context, const QString& teamId);

// Staff role keys that put a roster member among the staff.
bool isTeamStaffRole(const QString& role);
// Each roster member's staff roles (its role list, else its single role), in
// roster order, as (entry, role label) pairs.
QList<QPair<TeamRosterEntry, QString>> teamStaffOf(const QList<TeamRosterEntry>& roster);
// "1/10" style roster count and the other figures of the header.
QList<TeamHeroFact> teamSheetFacts(const PelotonTeamEntry& team, const std::optional<TeamZrlLine>& zrlLine,
                                   const QString& flag);
// A person's picture address when it is https, else empty (initials show).
QString httpsPictureUrl(const std::optional<QString>& url);
// "Division" chip: the division name; else "D" and the tier; else "—".
QString teamDivisionText(const PelotonTeamEntry& team);

// The peloton's sheet about one team: its kit hero and figures, the apply
// and team card buttons, and the tabs roster, results, staff, trophies and
// team card. A roster tile or staff chip calls `onOpenRider`; the sheet never
// opens a rider's sheet itself.
//
// Keys: "team-kit-hero", "team-view-close", "team-tab-<tab>",
// "team-apply-btn", "team-view-card-btn", "team-roster-<rider id>" (its more
// button "team-roster-more-<rider id>"), "staff-chip-<rider id>",
// "team-sheet-roster-spinner", "team-sheet-empty", "team-starter-<rider id>".
class PelotonTeamSheet : public QWidget {
  Q_OBJECT
 public:
  using OpenRider = std::function<void(const TeamRosterEntry&)>;
  // Where the starters of the user's own team's next race come from (a later
  // area brings the race season board); without one no starter marks show.
  using StartersSource = std::function<QCoro::Task<std::optional<TeamNextStarters>>(QString teamId)>;
  // Turns a team's language into its flag; without one no flag shows.
  using LanguageFlag = std::function<QString(const std::optional<QString>& language)>;

  static void setStartersSource(StartersSource source);
  static void setLanguageFlag(LanguageFlag flag);

  // Opens the sheet over `parent`'s window (at most 960 wide); completes once it has closed.
  static QCoro::Task<> show(QWidget* parent, const PelotonTeamEntry& team, OpenRider onOpenRider);

  PelotonTeamSheet(PelotonTeamEntry team, OpenRider onOpenRider, QPointer<AdaptiveSheet> layer,
                   QWidget* parent = nullptr);
  ~PelotonTeamSheet() override;

  // As tall as the window allows: the sheet scrolls itself, and keeps one
  // height while its tabs change.
  QSize sizeHint() const override { return {960, 4000}; }

  TeamViewTab tab() const { return tab_; }
  void selectTab(TeamViewTab tab);
  // Whether any load of the sheet is still under way (tests wait for none).
  bool isBusy() const { return pendingLoads_ > 0; }

  const std::optional<QList<TeamRosterEntry>>& roster() const { return roster_; }
  const PelotonStatsMap& stats() const { return stats_; }
  const PelotonExtras& extras() const { return extras_; }

  QList<PelotonRiderEntry> entries(const QList<TeamRosterEntry>& roster) const;
  PelotonRiderView viewOf(const PelotonRiderEntry& entry) const;
  PersonRef personOf(const TeamRosterEntry& entry) const;

 private:
  static QCoro::Task<> loadZrl(QPointer<PelotonTeamSheet> self);
  static QCoro::Task<> loadStarters(QPointer<PelotonTeamSheet> self);
  static QCoro::Task<> readRoster(QPointer<PelotonTeamSheet> self, int generation);
  static QCoro::Task<> loadRosterExtras(QPointer<PelotonTeamSheet> self, QList<PelotonRiderEntry> entries);
  void retryRoster();
  void rebuildHeader();
  void rebuildTab();
  QWidget* rosterFuture(const std::function<QWidget*(const QList<TeamRosterEntry>&)>& builder);
  QWidget* rosterTab();
  QWidget* staffTab();
  QWidget* staffChips(const QList<TeamRosterEntry>& roster);
  QWidget* cardTab();
  void closeSheet();

  PelotonTeamEntry team_;
  OpenRider onOpenRider_;
  QPointer<AdaptiveSheet> layer_;
  TeamIdentity identity_;
  TeamViewTab tab_ = TeamViewTab::roster;

  bool rosterRequested_ = false;
  int rosterGeneration_ = 0;
  std::optional<QList<TeamRosterEntry>> roster_;
  std::exception_ptr rosterError_;
  std::optional<TeamZrlLine> zrlLine_;
  PelotonExtras extras_;
  PelotonStatsMap stats_;
  QSet<QString> starters_;
  std::optional<int> startersRound_;
  int pendingLoads_ = 0;

  QVBoxLayout* headerSlot_ = nullptr;
  QVBoxLayout* tabSlot_ = nullptr;
  QWidget* header_ = nullptr;
  QWidget* tabContent_ = nullptr;
  TeamViewTabBar* tabBar_ = nullptr;
};

}  // namespace qor
