#pragma once

#include "app/features/roster/roster_staff_panel.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

class RosterManagementApi;

// The "TEAM ROLE" card of the rider contract page (key
// "roster-staff-panel"): the rider's roles and the captaincy and release
// buttons, which run the roster actions. It follows the team context live.
// "Release…" shows to whom may release (the owner, "roster.release") for
// every rider but the viewer; the release dialog says when the league
// refuses one.
class RosterStaffPanelView : public QWidget {
  Q_OBJECT
 public:
  RosterStaffPanelView(RosterStaffPanel::Args args, RosterManagementApi& api, QWidget* parent = nullptr);

  const QStringList& roles() const { return roles_; }
  bool isBusy() const { return busy_; }

 private:
  static QCoro::Task<> loadRoles(QPointer<RosterStaffPanelView> self);
  static QCoro::Task<> run(QPointer<RosterStaffPanelView> self, int which);
  void rebuild();
  bool mayOfferRelease(const QSet<QString>& caps) const;

  RosterStaffPanel::Args args_;
  RosterManagementApi& api_;
  QStringList roles_;
  bool busy_ = false;
  QWidget* body_ = nullptr;
};

}  // namespace qor
