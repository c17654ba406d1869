#pragma once

#include "app/core/routing/route_arguments.h"
#include "app/core/widgets/motion/qor_cross_fade.h"
#include "app/features/race_desk/services/race_desk_load.h"
#include "lib/base/clock.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace qor {

struct TeamContext;
class QorKeptScrollArea;
class QorRefreshButton;
class ThisWeekSection;

// The sides of the race desk hub (RaceDeskView, in the routing's arguments)
// that the signed-in user may see. Everyone sees at least the desk side.
struct RaceDeskSides {
  bool coach = false;
  bool desk = false;
  bool operator==(const RaceDeskSides&) const = default;
};

// Both sides without a context, before its capabilities arrived or while an
// administrator views the app as a team; else the desk for "lineup.edit" on
// any team and the coach side for "availability.view_team",
// "condition.edit" or "training.view" on any team.
RaceDeskSides raceDeskSides(const TeamContext* context);

// "RaceDeskView.desk", "RaceDeskView.coach".
QString raceDeskViewText(RaceDeskView side);

// The ZRL area's "ZRL ROUNDS" section of a team, which that area installs;
// until then the desk shows no ZRL section.
using ZrlDeskSectionFactory = std::function<QWidget*(const QString& teamId)>;
void setZrlDeskSectionFactory(ZrlDeskSectionFactory factory);

// The race desk's empty block ("race-desk-empty" the message): the given
// message, else who the desk is for, and a "Retry" ("race-desk-retry") when
// a retry is given.
class RaceDeskEmpty : public QWidget {
  Q_OBJECT
 public:
  explicit RaceDeskEmpty(std::optional<QString> message = std::nullopt, std::function<void()> onRetry = {},
                         QWidget* parent = nullptr);
};

// The desk view of one team shares its name with the hub's side
// enumeration; it lives in this namespace to keep the two apart.
namespace desk {

// The League desk of one team (or its ZRL desk): the header with Refresh and
// the team menu, the pause notice, the week, a card a coming stage, the last
// race, the ZRL rounds and the availability matrix. Loads when created; a
// stage page opened from it reloads it silently once closed.
class RaceDeskView : public QWidget {
  Q_OBJECT
 public:
  struct Inputs {
    QString teamId;
    bool leagueRights = false;
    RaceDeskLoad::StatusOf statusOf;  // LeagueStatusCache::statusOf when empty
    QStringList teams;                // the teams the user may run a desk for
    QHash<QString, QString> teamNames;
    std::function<void(QString teamId)> onPickTeam;
  };
  // How a stage page is opened (stage id, tab, team); completes once the
  // page is closed. navigateToStage by default.
  using StageOpener = std::function<QCoro::Task<>(QWidget* context, QString stageId, QString tab, QString teamId)>;

  explicit RaceDeskView(Inputs inputs, QWidget* parent = nullptr);
  ~RaceDeskView() override;

  const QString& teamId() const { return inputs_.teamId; }
  bool leagueRights() const { return inputs_.leagueRights; }
  const RaceDeskState& state() const { return load_->state(); }
  // A full load (spinner) or a silent one that keeps the desk when it fails.
  void load(bool silent = false);
  // Opens the stage page on `tab` for the desk's team; once it is closed, a
  // silent reload while the desk is still shown.
  void open(const QString& stageId, const QString& tab);
  // Names that arrived after the view was made (the team menu's labels).
  void setTeamNames(QHash<QString, QString> names);
  void setStageOpener(StageOpener opener) { opener_ = std::move(opener); }

 Q_SIGNALS:
  // The shown state changed (a load started or ended).
  void changed();

 private:
  static QCoro::Task<> runOpen(QPointer<RaceDeskView> self, StageOpener opener, QString stageId, QString tab,
                               QString teamId);
  void rebuild();
  QWidget* header(const QString& teamName);
  QWidget* teamMenu(const QString& shownName);
  void park(QWidget* w);
  void showBody(QWidget* body);

  Inputs inputs_;
  RaceDeskLoad* load_ = nullptr;
  StageOpener opener_;
  QVBoxLayout* layout_ = nullptr;
  QWidget* parking_ = nullptr;
  QorKeptScrollArea* scroll_ = nullptr;
  QPointer<QWidget> other_;  // the spinner or the empty block while one is shown
  // Kept for the view's life, moved into each rebuilt list so their own
  // loads survive a rebuild.
  QorRefreshButton* refresh_ = nullptr;
  ThisWeekSection* week_ = nullptr;
  QPointer<QWidget> lastRace_;
  QPointer<QWidget> zrl_;
  QPointer<QWidget> availability_;
};

}  // namespace desk

// The desk side of the hub: picks the team among those the user may run a
// desk for (the picked one, else the first) and shows its desk view, a
// fresh one for each team. With two or more teams their names are read once
// per distinct list.
class RaceDeskScreen : public QWidget {
  Q_OBJECT
 public:
  explicit RaceDeskScreen(QWidget* parent = nullptr);

  desk::RaceDeskView* view() const { return view_; }
  void selectTeam(const QString& teamId);

 private:
  static QCoro::Task<> loadContext(QPointer<RaceDeskScreen> self, bool force);
  static QCoro::Task<> nameTeams(QPointer<RaceDeskScreen> self, QStringList teams);
  void rebuild();
  void show(QWidget* body);

  std::optional<QString> selected_;
  QHash<QString, QString> names_;
  QStringList named_;
  bool contextLoading_ = false;
  QPointer<QWidget> body_;
  QPointer<desk::RaceDeskView> view_;
};

// The race desk hub at "/ds" (desk side first) and "/coach" (coach side
// first): the sides the user may see, with a switch at the top when both
// are allowed ("race-desk-switch"). The chosen side outlives rebuilds and
// context changes, not the screen.
class RaceDeskHub : public QWidget {
  Q_OBJECT
 public:
  explicit RaceDeskHub(RaceDeskView first = RaceDeskView::desk, QWidget* parent = nullptr);
  ~RaceDeskHub() override;

  RaceDeskView chosenSide() const { return chosen_; }
  // The side shown now.
  RaceDeskView shownSide() const { return shown_; }
  bool showsSwitch() const;
  void choose(RaceDeskView side);

 private:
  void scheduleRebuild();
  void rebuild();
  void crossFadeTo(QWidget* next);

  RaceDeskView chosen_;
  RaceDeskView shown_;
  QVBoxLayout* layout_ = nullptr;
  QWidget* switchRow_ = nullptr;
  QWidget* body_ = nullptr;
  QPointer<QWidget> side_;
  std::unique_ptr<QorCrossFade> fade_;
  TimerHandle pending_;
};

}  // namespace qor
