/*
 * Shows the rows of the plane_tasks table as collapsible groups, with counts of active and waiting
 * tasks above them. The list and its loading flags live in AdminTabsState: loadTasks() fills it,
 * the state's changed signal calls rebuild(), and rebuild() makes a new body from whatever the
 * state then holds. The tab itself keeps no task data, so opening it again can show a list that
 * was read before.
 */
#include "app/features/admin_console/tabs/tasks_tab.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_tinted_box.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/admin_console/console/admin_console_api.h"
#include "app/features/admin_console/tabs/admin_tabs_state.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

namespace {

// A group head shows the first while open and the second while closed; group() picks the starting
// one and its toggled handler swaps them.
constexpr char16_t kExpandMore = 0xe5cf;
constexpr char16_t kChevronRight = 0xe5cc;

using ColorSource = QorTintedBox::ColorSource;

// The text colour is read once, here, while the tint receives the colour as a function it can call
// itself.
QWidget* badge(const QString& key, const QString& text, const ColorSource& color) {
  QLabel* label = qorPlainLabel(text, {QorType::font(12, 700), color()}, key);
  return new QorTintedBox(label, {.fill = QorTintedBox::tint(color, 0.15), .radius = 8, .padding = {8, 3, 8, 3}});
}

QWidget* taskRow(const PlaneTask& t) {
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("admin-task-") + t.identifier);
  auto* l = new QHBoxLayout(row);
  l->setContentsMargins(4, 4, 4, 4);
  l->setSpacing(8);
  const bool active = t.active();
  auto* dot = new QorTintedBox(new QWidget, {.fill = active ? ColorSource([] { return QorColors::primary(); })
                                                            : ColorSource([] { return QorColors::textMuted(); }),
                                              .radius = 4,
                                              .padding = {}});
  dot->setFixedSize(8, 8);
  dot->setObjectName(active ? QStringLiteral("admin-task-dot-active") : QStringLiteral("admin-task-dot"));
  l->addWidget(dot);
  // The tint's function below keeps its own copy of the priority, since t refers to a list element
  // that may be gone when the function is called.
  const QString priority = t.priority;
  QLabel* letter = qorPlainLabel(planePriorityLetter(priority), {QorType::font(12, 800), planePriorityColor(priority)},
                                 QStringLiteral("admin-task-priority"));
  l->addWidget(new QorTintedBox(letter, {.fill = QorTintedBox::tint([priority] { return planePriorityColor(priority); },
                                                                    0.15),
                                         .radius = 4,
                                         .padding = {5, 1, 5, 1}}));
  l->addWidget(qorPlainLabel(t.identifier, QorType::captionStyle(QorColors::textMuted(), 600),
                             QStringLiteral("admin-task-identifier")));
  QLabel* title = qorPlainLabel(t.title, QorType::bodyStyle(active ? QorColors::textPrimary() : QorColors::textSecondary()),
                                QStringLiteral("admin-task-title"));
  // With the width hint ignored, a long title cannot widen the row; the stretch then gives it the
  // space the other labels leave.
  title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  l->addWidget(title, 1);
  l->addWidget(qorPlainLabel(t.projectName, QorType::captionStyle(QorColors::textMuted()),
                             QStringLiteral("admin-task-project")));
  return row;
}

// Builds a head button with the group's rows beneath it. A group of unassigned tasks starts
// closed, the others open.
QWidget* group(const PlaneTaskGroup& g) {
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("admin-task-group-") + g.name);
  auto* l = new QVBoxLayout(box);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(2);
  auto* head = new QPushButton;
  head->setObjectName(QStringLiteral("admin-task-group-head-") + g.name);
  head->setFlat(true);
  head->setCheckable(true);
  // Set before toggled is connected, so the handler does not run for it. The icon and the body's
  // visibility therefore have to be given the same starting state by hand below.
  head->setChecked(!g.unassigned);
  head->setMinimumHeight(36);
  auto* hl = new QHBoxLayout(head);
  hl->setContentsMargins(4, 0, 4, 0);
  auto* chevron = new MaterialIconView(g.unassigned ? kChevronRight : kExpandMore, 18, QorColors::textMuted());
  hl->addWidget(chevron);
  hl->addWidget(qorPlainLabel(g.name, {QorType::font(14, 700), g.unassigned ? QorColors::textMuted()
                                                                              : QorColors::textPrimary()}));
  hl->addWidget(qorPlainLabel(QString::number(g.tasks.size()), QorType::captionStyle(QorColors::textMuted()),
                              QStringLiteral("admin-task-group-count")));
  hl->addStretch();
  l->addWidget(head);
  auto* tasks = new QWidget;
  tasks->setObjectName(QStringLiteral("admin-task-group-body"));
  auto* tl = new QVBoxLayout(tasks);
  tl->setContentsMargins(24, 0, 0, 4);
  tl->setSpacing(0);
  for (const PlaneTask& t : g.tasks) tl->addWidget(taskRow(t));
  tasks->setVisible(!g.unassigned);
  l->addWidget(tasks);
  // Having the body as context ends the connection when the body is deleted, so the handler cannot
  // reach it afterwards.
  QObject::connect(head, &QPushButton::toggled, tasks, [tasks, chevron](bool open) {
    tasks->setVisible(open);
    chevron->setIcon(open ? kExpandMore : kChevronRight);
  });
  return box;
}

}  // namespace

// The server sorts by priority and the rows are appended as they arrive, so groupPlaneTasks()
// receives them in that order.
QCoro::Task<QList<PlaneTask>> readPlaneTasks() {
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("plane_tasks"))
                          .select()
                          .order(QStringLiteral("priority"), backend::Order::Asc)
                          .execute();
  QList<PlaneTask> out;
  for (const QJsonObject& row : adminList(result.data)) out.append(PlaneTask::fromJson(row));
  co_return out;
}

TasksTab::TasksTab(const AdminPartContext& context, QWidget* parent)
    : QWidget(parent), state_(&AdminTabsState::of(context.refresh)) {
  setObjectName(QStringLiteral("admin-tasks-tab"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 8, 0, 0);
  connect(state_, &AdminTabsState::changed, this, [this] { rebuild(); });
  QPointer<AdminTabsState> held(state_);
  state_->onRefresh(QStringLiteral("tasks"), [held] { startDetached(loadTasks(held)); });
  // Reads only if no list is there and none is on its way, so switching between tabs does not
  // repeat the query. After a failed first read, opening the tab tries again.
  if (!state_->tasks.loaded && !state_->tasks.loading) startDetached(loadTasks(held));
  // A list that is already loaded may cause no further signal, so the first body is built
  // directly.
  rebuild();
}

// The member pointer tells the shared loader which of the state's lists to fill. A state that is
// already gone ends the call before anything is read.
QCoro::Task<> TasksTab::loadTasks(QPointer<AdminTabsState> state) {
  if (!state) co_return;
  std::function<QCoro::Task<QList<PlaneTask>>()> read = [] { return readPlaneTasks(); };
  co_await state->loadList<PlaneTask>(&AdminTabsState::tasks, std::move(read));
}

void TasksTab::rebuild() {
  const AdminLoadedList<PlaneTask>& tasks = state_->tasks;
  QWidget* next = nullptr;
  // A failure takes over the screen only while no list has ever been loaded. If a later refresh
  // fails, loaded is still checked first and the earlier tasks stay visible.
  if (!tasks.loaded && tasks.failure) {
    // The retry callback holds the state by a guarded pointer, as the error view may call it much
    // later.
    QPointer<AdminTabsState> held(state_);
    next = new LoadErrorView(tasks.failure, QStringLiteral("the tasks"), [held] { startDetached(loadTasks(held)); });
  } else if (!tasks.loaded) {
    next = new QWidget;
    next->setObjectName(QStringLiteral("admin-tasks-loading"));
    auto* l = new QVBoxLayout(next);
    l->addWidget(new QorSpinner(32), 0, Qt::AlignCenter);
  } else {
    next = new QWidget;
    auto* l = new QVBoxLayout(next);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->addWidget(qorPlainLabel(QStringLiteral("Plane Tasks"), {QorType::font(18, 700), QorColors::textPrimary()}), 1);
    const auto active = std::count_if(tasks.items.begin(), tasks.items.end(), [](const PlaneTask& t) { return t.active(); });
    const auto waiting =
        std::count_if(tasks.items.begin(), tasks.items.end(), [](const PlaneTask& t) { return t.waiting(); });
    header->addWidget(badge(QStringLiteral("admin-tasks-active"), QStringLiteral("%1 Active").arg(active),
                            [] { return QorColors::primary(); }));
    header->addWidget(badge(QStringLiteral("admin-tasks-todo"), QStringLiteral("%1 Todo").arg(waiting),
                            [] { return QorColors::textMuted(); }));
    l->addLayout(header);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    l->addWidget(divider);
    QList<QWidget*> groups;
    // The groups are built anew at each change of the state, so one the admin opened or closed by
    // hand returns to its starting state.
    for (const PlaneTaskGroup& g : groupPlaneTasks(tasks.items)) groups.append(group(g));
    l->addWidget(adminTabList(groups, QStringLiteral("admin-tasks-list"), 6), 1);
  }
  // All three cases end here with a complete widget in next, which takes the place of the previous
  // body.
  replaceAdminTabBody(layout_, body_, next);
}

}  // namespace qor
