#pragma once

#include "app/features/admin_console/console/admin_console_api.h"
#include "lib/base/notifier.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

namespace qor {

class AdminLoader;

// A waiting count as a pill: the success colour below 1, else the warning colour.
QWidget* adminCountPill(qint64 count, const QString& key = {});

// The People section's queues: registration requests and Zwift ID checks
// with their counts (a tap opens the routed screen that decides them), and
// for a league admin the reminder to riders without a Zwift ID.
class AdminPeopleQueuesView : public QWidget {
  Q_OBJECT
 public:
  using Load = std::function<QCoro::Task<ConsoleSummary>()>;
  AdminPeopleQueuesView(ValueNotifier<int>* refresh, bool leagueAdmin, Load load, QWidget* parent = nullptr);
  AdminLoader* loader() const { return loader_; }

 private:
  QWidget* build(const ConsoleSummary& summary);
  void nudge();

  bool leagueAdmin_ = false;
  AdminLoader* loader_ = nullptr;
};

// The Teams section's League join / leave requests and where one team is handled.
class AdminTeamRequestsView : public QWidget {
  Q_OBJECT
 public:
  using Load = std::function<QCoro::Task<ConsoleSummary>()>;
  AdminTeamRequestsView(ValueNotifier<int>* refresh, Load load, QWidget* parent = nullptr);
  AdminLoader* loader() const { return loader_; }

 private:
  AdminLoader* loader_ = nullptr;
};

}  // namespace qor
