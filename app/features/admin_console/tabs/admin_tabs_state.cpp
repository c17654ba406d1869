/*
 * Keeps one state object per refresh signal, so that what a part holds outlives its rebuilt
 * widgets, and offers two helpers for building and swapping tab bodies. When the signal changes,
 * the state runs the reloads that parts registered with it.
 */
#include "app/features/admin_console/tabs/admin_tabs_state.h"

#include <QVBoxLayout>

#include <QScrollArea>

namespace qor {

AdminTabsState& AdminTabsState::of(ValueNotifier<int>* refresh) {
  // Without a screen (a part built on its own) one state serves all.
  static AdminTabsState* loose = new AdminTabsState(nullptr);
  if (!refresh) return *loose;
  if (auto* held = refresh->findChild<AdminTabsState*>(QString(), Qt::FindDirectChildrenOnly)) return *held;
  auto* state = new AdminTabsState(refresh);
  connect(refresh, &Notifier::changed, state, [state] {
    // The hash has no fixed order, so no reload may count on another having run first.
    for (const std::function<void()>& reload : std::as_const(state->reloads_)) reload();
  });
  return *state;
}

// A key holds one reload: registering again replaces the old one, so a rebuilt part does not load
// twice. The function stays as long as the state and can outlive the widget that registered it.
void AdminTabsState::onRefresh(const QString& key, std::function<void()> reload) {
  reloads_.insert(key, std::move(reload));
}

void AdminTabsState::log(const QString& line) {
  testLog_ = testLog_.isEmpty() ? line : testLog_ + u'\n' + line;
  // The first line never starts with a break or blanks.
  while (!testLog_.isEmpty() && testLog_.front().isSpace()) testLog_.remove(0, 1);
  Q_EMIT changed();
}

QScrollArea* adminTabList(const QList<QWidget*>& rows, const QString& key, int spacing) {
  auto* list = new QWidget;
  auto* l = new QVBoxLayout(list);
  l->setContentsMargins(0, 0, 0, 32);
  l->setSpacing(spacing);
  for (QWidget* row : rows) l->addWidget(row);
  // The stretch takes the spare height, keeping a few rows at the top.
  l->addStretch();
  auto* scroll = new QScrollArea;
  if (!key.isEmpty()) scroll->setObjectName(key);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(list);
  return scroll;
}

void replaceAdminTabBody(QVBoxLayout* layout, QPointer<QWidget>& body, QWidget* next) {
  if (body) {
    layout->removeWidget(body);
    // deleteLater waits for the event loop, so the old body is hidden now and can still finish a
    // handler that led here.
    body->hide();
    body->deleteLater();
  }
  body = next;
  // Added at the end of the layout, so the body keeps its place only while it is the last item.
  layout->addWidget(next);
}

}  // namespace qor
