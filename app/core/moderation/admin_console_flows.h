#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace qor {

// A rider or team picked in the admin tools.
struct PickedRider {
  QString riderId;
  QString displayName;
};
struct PickedTeam {
  QString id;
  QString name;
};

// The admin console's own flows that the user and team sheets start: the
// console installs them when it is built. A sheet offers the button of a
// flow only while the flow is installed; each flow reports its own outcome
// in floating messages. The bool flows complete true when the action ran.
struct AdminConsoleFlows {
  std::function<QCoro::Task<>(QWidget*, PickedRider)> assistRider;
  std::function<QCoro::Task<>(QWidget*, PickedTeam)> assistTeam;
  // (context, rider id of the duplicate account, its display name)
  std::function<QCoro::Task<>(QWidget*, QString, QString)> mergeRider;
  // (context, display name, rider id)
  std::function<QCoro::Task<>(QWidget*, QString, QString)> eraseRider;
  // (context, rider id, display name, on): asks a logged reason, then sets the support role.
  std::function<QCoro::Task<bool>(QWidget*, QString, QString, bool)> supportRole;
  // (context, team id, team name): asks a logged reason, then acts.
  std::function<QCoro::Task<bool>(QWidget*, QString, QString)> resetTeamLook;
  std::function<QCoro::Task<bool>(QWidget*, QString, QString)> dissolveTeam;

  // The installed flows (all empty until the console installs them).
  static const AdminConsoleFlows& installed();
  static void install(AdminConsoleFlows flows);
};

}  // namespace qor
