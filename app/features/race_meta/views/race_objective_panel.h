#pragma once

#include "app/core/widgets/qor_data_section.h"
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
class RaceObjectivePanel : public QorDataSection<std::optional<RaceObjective>> {
  Q_OBJECT
 public:
  RaceObjectivePanel(QString teamId, QString raceId, bool canEditAsStaff, bool adminAllowed, QWidget* parent = nullptr);

  // Staff rights win: the admin path only for a user who is not staff.
  bool adminPath() const { return !canEditAsStaff_ && adminAllowed_; }
  const std::optional<RaceObjective>& objective() const;
  bool isLoading() const { return loading_; }

 Q_SIGNALS:
  void loaded();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QCoro::Task<std::optional<RaceObjective>> fetchData() override;
  void loadEnded() override;
  static QCoro::Task<> openEditor(QPointer<RaceObjectivePanel> self);
  void rebuild();

  QString teamId_;
  QString raceId_;
  bool canEditAsStaff_;
  bool adminAllowed_;
  bool loading_ = true;
  bool loadFailed_ = false;
  bool editing_ = false;
  QWidget* content_ = nullptr;
};

}  // namespace qor
