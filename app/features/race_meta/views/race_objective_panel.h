#pragma once

#include "app/features/race_meta/models/race_objective.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// "TEAM OBJECTIVE" of one team for one race ("race-objective-panel"): the
// objective and its target, and for team staff (or, without staff rights, a
// league admin on the admin path) "Set" / "Edit" ("set-objective-btn"),
// which opens the objective dialog and is disabled while it is open. It
// loads once and again after each save; a failed refresh keeps the last
// objective, and a failed first read says so instead of "No objective set"
// (which would invite overwriting an objective that exists).
class RaceObjectivePanel : public QWidget {
  Q_OBJECT
 public:
  RaceObjectivePanel(QString teamId, QString raceId, bool canEditAsStaff, bool adminAllowed,
                     QWidget* parent = nullptr);

  // Staff rights win: the admin path only for a user who is not staff.
  bool adminPath() const { return !canEditAsStaff_ && adminAllowed_; }
  const std::optional<RaceObjective>& objective() const { return objective_; }
  bool isLoading() const { return loading_; }

 Q_SIGNALS:
  void loaded();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  static QCoro::Task<> load(QPointer<RaceObjectivePanel> self, quint64 generation);
  static QCoro::Task<> openEditor(QPointer<RaceObjectivePanel> self);
  void startLoad();
  void rebuild();

  QString teamId_;
  QString raceId_;
  bool canEditAsStaff_;
  bool adminAllowed_;
  bool loading_ = true;
  bool loadFailed_ = false;
  bool editing_ = false;
  quint64 generation_ = 0;
  std::optional<RaceObjective> objective_;
  QWidget* content_ = nullptr;
};

}  // namespace qor
