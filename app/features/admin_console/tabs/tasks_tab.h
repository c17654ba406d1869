#pragma once

#include "app/features/admin_console/console/admin_console_parts.h"
#include "app/features/admin_console/tabs/admin_tabs_models.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace qor {

class AdminTabsState;

// Every task the tracker mirrors into "plane_tasks", by priority.
QCoro::Task<QList<PlaneTask>> readPlaneTasks();

// A read-only board of the tracker's tasks by assignee, with the counts of
// active and waiting work.
class TasksTab : public QWidget {
  Q_OBJECT
 public:
  explicit TasksTab(const AdminPartContext& context, QWidget* parent = nullptr);

  static QCoro::Task<> loadTasks(QPointer<AdminTabsState> state);

 private:
  void rebuild();

  AdminTabsState* state_;
  QVBoxLayout* layout_ = nullptr;
  QPointer<QWidget> body_;
};

}  // namespace qor
