/*
 * Keeps the process-wide state behind the mail badge and the hooks through which the shell calls a
 * global search installed from elsewhere.
 */
#include "app/core/widgets/app_shell/shell_services.h"

#include "lib/base/log.h"

namespace qor {

ShellMailBadge& ShellMailBadge::instance() {
  // Never deleted, so it stays valid even while other static objects are destroyed at exit.
  static auto* badge = new ShellMailBadge;
  return *badge;
}

void ShellMailBadge::setSource(Source source) {
  source_ = std::move(source);
}

void ShellMailBadge::attach() {
  if (source_.attach) source_.attach();
}

void ShellMailBadge::detach() {
  if (source_.detach) source_.detach();
  counted_ = false;
  grewAt_.reset();
  total_.setValue(0);
}

// The first total after a start or detach() is only a baseline: 0 to 5 marks no arrival, a later 5
// to 7 does. Negative totals count as 0.
void ShellMailBadge::setUnreadTotal(int total) {
  total = std::max(0, total);
  if (counted_ && total > total_.value()) grewAt_ = clock().monotonic();
  counted_ = true;
  total_.setValue(total);
}

bool ShellMailBadge::justArrived() const {
  return grewAt_ && clock().monotonic() - *grewAt_ < kJustArrived;
}

ShellHooks& ShellHooks::instance() {
  static auto* hooks = new ShellHooks;
  return *hooks;
}

void openGlobalSearch(QWidget* context) {
  if (const auto& open = ShellHooks::instance().globalSearch) {
    open(context);
    return;
  }
  log("Shell", "no global search installed");
}

}  // namespace qor
