#pragma once

#include "app/core/league/league_entry_service.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

// Lets a rider leave a team outside the League on their own: no contract is
// involved there. Hidden for the owner, for a team in the League and while
// the team's status is not remembered; follows the status cache's revision.
// View key of the card "leave-manager-team-panel".
class LeaveManagerTeamPanel : public QWidget {
  Q_OBJECT
 public:
  LeaveManagerTeamPanel(QString teamId, std::optional<QString> ownerId, SupabaseLeagueEntryService service,
                        std::function<void()> afterLeaving, int spaceAbove = 12, QWidget* parent = nullptr);

  bool isBusy() const { return busy_; }

 private:
  void onRevision();
  void rebuild();
  void leave();
  static QCoro::Task<> runLeave(QPointer<LeaveManagerTeamPanel> self);

  QString teamId_;
  std::optional<QString> ownerId_;
  SupabaseLeagueEntryService service_;
  std::function<void()> afterLeaving_;
  int spaceAbove_;
  std::optional<QString> status_;
  bool busy_ = false;
  QPointer<QWidget> card_;
};

}  // namespace qor
