#pragma once

#include "app/core/league/records/team_roster_entry.h"
#include "app/core/league/records/team_summary.h"
#include "app/features/roster/models/roster_availability.h"
#include "app/features/roster/models/roster_menu_action.h"
#include "app/features/roster/views/roster_row.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "lib/base/async.h"
#include "lib/ui/motion/animated_value.h"

#include <any>
#include <memory>
#include <exception>
#include <optional>

class QVBoxLayout;

namespace qor {

class InviteCard;
class QorCollapsibleSection;
class QorKeptScrollArea;
class QorMomentController;
class RosterDiscordController;
class RosterList;
class TeamDiscordPanel;
namespace ui {
class ListModel;
}

// Riders who joined a team since this device last showed its roster. The
// roster is remembered per team under "qor_moments_roster:{team}" on every
// call; the first visit answers nothing; the user is never an arrival.
QSet<QString> rosterArrivalsSinceLastVisit(const QString& teamId, const QStringList& riderIds,
                                           const std::optional<QString>& me);

// The roster tab of My Team: the team's header, status strip, release
// requests, one painted row per rider with its chips and menu, and the
// owner's danger zone; skeletons while loading, "No active team", or the
// load error with "Retry". One load pass at a time: requests during a pass
// lead to exactly one more, silent pass. Background passes keep what is
// shown. Reloads on the league cache's changes and after its own actions.
class RosterTab : public QWidget {
  Q_OBJECT
 public:
  explicit RosterTab(QWidget* parent = nullptr);
  ~RosterTab() override;

  // Asks for a pass; completes when the pass it joined or started ended.
  QCoro::Task<> load(bool silent = false);
  // After an action: the reload token grows, then a pass that is not silent.
  QCoro::Task<> reloadAfterAction();

  // State, for the view and the tests.
  bool isLoading() const { return loading_; }
  bool hasError() const { return static_cast<bool>(error_); }
  const std::optional<TeamSummary>& summary() const { return summary_; }
  const QList<TeamRosterEntry>& roster() const { return roster_; }
  const QSet<QString>& arrivals() const { return arrivals_; }
  int reloadTick() const { return reloadTick_; }
  int passCount() const { return passes_; }
  const QHash<QString, RosterAvailability>& availability() const { return availability_; }
  const QHash<QString, int>& jerseyNumbers() const { return jerseyNumbers_; }

  bool isOwner() const;
  std::optional<QString> me() const;
  QSet<QString> capsFor(const QString& teamId) const;
  // The entries of a rider's menu; empty when the row has none.
  QList<RosterMenuAction> menuFor(const TeamRosterEntry& entry) const;
  // Runs a chosen menu entry for a rider (what the menu's pop-over does).
  QCoro::Task<> onMenu(RosterMenuAction action, TeamRosterEntry entry);
  // Opens a rider's menu as the dots do.
  void openMenuFor(const QString& riderId);
  RosterList* list() const { return list_; }
  // What the "Riders" tile does: the "ROSTER" label to the top of the view.
  void scrollToRoster();
  // Which riders have linked Discord and the rows' badges.
  RosterDiscordController* discord() const { return discord_.get(); }
  // The newcomers' joined moments that play now.
  const RosterJoinedPlay& joinedPlay() const { return joined_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  static QCoro::Task<> runPasses(QPointer<RosterTab> self, bool silent);
  static QCoro::Task<> loadOnce(QPointer<RosterTab> self, bool silent);
  static QCoro::Task<> loadAvailability(QPointer<RosterTab> self, QString teamId, bool again);
  static QCoro::Task<> loadNumbers(QPointer<RosterTab> self, QString teamId, bool force);
  static QCoro::Task<> readLeagueStatus(QPointer<RosterTab> self, QString teamId);
  static QCoro::Task<> openDissolveSheet(QPointer<RosterTab> self, TeamSummary summary);
  static QCoro::Task<> chooseFromMenu(QPointer<RosterTab> self, QString riderId);
  static QCoro::Task<> openAndReload(QPointer<RosterTab> self, QString location, std::any extra);
  void rebuild();
  // The newcomers' moments: each rider's small one, and the owner's big one for the first of them.
  void greetArrivals(const QSet<QString>& arrivals);
  // The small ones of those not greeted yet, once the tab shows their rows.
  void playArrivals();
  QWidget* buildContent();
  QWidget* buildHeader();
  QWidget* statusStrip();
  QWidget* buildDangerZone();
  void openRider(const TeamRosterEntry& entry);
  // The person menu of a rider, from the row's avatar (`at`: global position).
  void openPerson(const TeamRosterEntry& entry, QPoint at);
  void navigate(const QString& location);
  bool outsideLeague() const;
  bool staffFor(const QString& teamId) const;
  // The team's invite card, for those who may invite.
  bool mayInvite(const QString& teamId) const;
  bool hasTeamRole(const QString& role) const;
  QWidget* inviteCardFor(const QString& teamId);
  void keepInviteCard();

  bool loading_ = true;
  std::exception_ptr error_;
  std::optional<TeamSummary> summary_;
  QList<TeamRosterEntry> roster_;
  QSet<QString> arrivals_;
  std::optional<QString> teamId_;
  int reloadTick_ = 0;
  bool inFlight_ = false;
  bool reloadPending_ = false;
  Completer<void> currentPass_;  // the pass that runs now; joiners wait for it
  int passes_ = 0;
  std::optional<qint64> balance_;
  bool canEditIdentity_ = false;
  QHash<QString, RosterAvailability> availability_;
  std::optional<QString> availabilityTeamId_;
  std::optional<QString> numbersTeamId_;
  QHash<QString, int> jerseyNumbers_;
  bool statusAsked_ = false;
  QString kitCheckedFor_;
  std::optional<QString> kitPending_;  // a changed kit's signature: the header's moment plays

  // The cards of other areas, kept across rebuilds: built again only for
  // another team or reload token, so a rebuild of the tab reads nothing.
  struct HostedCards {
    QString key;  // team id and reload token they were built for
    QPointer<QWidget> releaseRequests;
    QPointer<QWidget> season;
    QPointer<QWidget> leave;
    std::optional<QString> leaveOwner;  // the owner the leave panel was made with
  };
  HostedCards hosted_;
  void keepHostedCards();
  void buildHostedCards(const QString& teamId);

  // The team's Discord panel in its section, both kept across rebuilds; the
  // panel is built when the section first opens and reloads with the reload token.
  std::unique_ptr<RosterDiscordController> discord_;
  QPointer<QorCollapsibleSection> discordSection_;
  QPointer<TeamDiscordPanel> discordPanel_;
  QWidget* discordSection(const QString& teamId);

  // Newcomers whose small moment waits for the tab to show, and those whose moment plays now.
  QSet<QString> toGreet_;
  RosterJoinedPlay joined_;
  QorMomentController* joinedClock_ = nullptr;
  QPointer<InviteCard> inviteCard_;

  QVBoxLayout* layout_ = nullptr;
  QWidget* content_ = nullptr;
  RosterList* list_ = nullptr;
  QorKeptScrollArea* scroll_ = nullptr;
  QStringList shownRiders_;  // the riders of the list's rows, in order
  QPointer<QWidget> rosterLabel_;
  ui::ListModel* model_ = nullptr;
  // The list's scroll on its way to the "ROSTER" label.
  AnimatedValue<double> scrollY_;
};

}  // namespace qor
