#include "app/features/admin_console/tabs/admin_tabs_state.h"

namespace qor {

AdminTabsState& AdminTabsState::of(ValueNotifier<int>* refresh) {
  // Without a screen (a part built on its own) one state serves all.
  static AdminTabsState* loose = new AdminTabsState(nullptr);
  if (!refresh) return *loose;
  if (auto* held = refresh->findChild<AdminTabsState*>(QString(), Qt::FindDirectChildrenOnly)) return *held;
  auto* state = new AdminTabsState(refresh);
  connect(refresh, &Notifier::changed, state, [state] {
    for (const std::function<void()>& reload : std::as_const(state->reloads_)) reload();
  });
  return *state;
}

void AdminTabsState::onRefresh(const QString& key, std::function<void()> reload) {
  reloads_.insert(key, std::move(reload));
}

void AdminTabsState::log(const QString& line) {
  testLog_ = testLog_.isEmpty() ? line : testLog_ + u'\n' + line;
  // The first line never starts with a break or blanks.
  while (!testLog_.isEmpty() && testLog_.front().isSpace()) testLog_.remove(0, 1);
  Q_EMIT changed();
}

}  // namespace qor
