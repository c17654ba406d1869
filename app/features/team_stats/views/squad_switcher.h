#pragma once

#include "app/features/team_stats/models/team_stats_models.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

struct TeamStatsScope;

// The squad chip of a team stats page header: the chosen squad's league dot
// and name, or "Whole team" without a dot. When the team has two or more
// squads, a club action is given or the whole team is offered, the chip
// ["squad-switcher"] opens a menu (tooltip "Pick a squad") of the squads
// ["squad-switcher-squad-<id>": dot, name, division label], then "Whole
// team" ["squad-switcher-team"] when offered, then "Club overview"
// ["squad-switcher-club"] with the club action. Otherwise it is a plain chip
// ["squad-switcher-chip"] that does nothing.
class SquadSwitcher : public QWidget {
  Q_OBJECT
 public:
  using Select = std::function<void(const std::optional<Squad>& squad)>;

  SquadSwitcher(QList<Squad> squads, std::optional<Squad> current, Select onSelect, std::function<void()> onClub,
                bool offerWholeTeam, QWidget* parent = nullptr);

  bool opensMenu() const;
  // Opens the menu under the chip (nothing for a plain chip).
  void openMenu();

 private:
  static QCoro::Task<> runMenu(QPointer<SquadSwitcher> self);

  QList<Squad> squads_;
  std::optional<Squad> current_;
  Select onSelect_;
  std::function<void()> onClub_;
  bool offerWholeTeam_;
};

// The view for a team without squads ["team-stats-no-squads"]: "Your team
// has no ZRL squad yet.", what a squad is and who makes one, and "Open Club"
// ["team-stats-open-club"], which opens "/club" on top of the page.
class NoSquadsView : public QWidget {
  Q_OBJECT
 public:
  explicit NoSquadsView(const TeamStatsScope& scope, QWidget* parent = nullptr);
};

}  // namespace qor
