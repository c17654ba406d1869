#pragma once

#include "app/features/race_plan/race_plan_api.h"
#include "lib/base/load_ticket.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace qor {

class ThisWeekSection;

// The coach page of one team ("coach-view"): a header with the team's name,
// "Refresh" and, with several coach teams, "Switch team"; the next stage; one
// card per racing rider; the footnote; and the team's availability card for
// those who may see it. Every load shows the spinner first; a failure
// replaces the view (no stale data), read-only for an admin refused while
// viewing the team.
class CoachView : public QWidget {
  Q_OBJECT
 public:
  CoachView(QString teamId, QStringList coachTeams, QHash<QString, QString> names, std::function<void(QString)> onTeam,
            QWidget* parent = nullptr);

  void load();
  bool isLoading() const { return loading_; }
  const std::optional<TeamCoachView>& view() const { return view_; }

 Q_SIGNALS:
  void loaded();

 private:
  static QCoro::Task<> run(QPointer<CoachView> self, LoadTicket ticket, QString teamId);
  void rebuild();
  void editCondition(const CoachRider& rider);
  static QCoro::Task<> runEdit(QPointer<CoachView> self, QString teamId, CoachRider rider);

  QString teamId_;
  QStringList coachTeams_;
  QHash<QString, QString> names_;
  std::function<void(QString)> onTeam_;
  std::optional<TeamCoachView> view_;
  std::optional<QString> error_;
  bool adminRefusal_ = false;
  bool loading_ = true;
  LoadTickets loads_;
  QWidget* body_ = nullptr;
  // Kept across rebuilds so that a reload of the coach view keeps the week shown.
  QPointer<ThisWeekSection> week_;
  QWidget* parking_ = nullptr;  // hidden; holds the week while no body shows it
};

// The empty, refused and failed states of the coach page ("coach-empty").
QWidget* coachEmpty(const std::optional<QString>& message, std::function<void()> onRetry);

}  // namespace qor
