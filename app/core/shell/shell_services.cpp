/*
 * Lets core use features it cannot name, through functions they install. The mail source reports
 * totals back through setUnreadTotal, and the helpers at the end look up their hook on each call
 * and cope with an empty one.
 */
#include "app/core/shell/shell_services.h"

#include <algorithm>

namespace qor {

ShellMailBadge& ShellMailBadge::instance() {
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

void ShellMailBadge::setUnreadTotal(int total) {
  total = std::max(0, total);
  // Runs before setValue, while total_ still holds the old count. A first total of 3 only sets the
  // baseline; 5 after it stamps the time.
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

void bindSeveralSquadsToTeamContext() {
  if (const auto& bind = ShellHooks::instance().bindSeveralSquads) bind();
}

bool globalSearchInstalled() {
  return static_cast<bool>(ShellHooks::instance().globalSearch);
}

bool openGlobalSearch(QWidget* context) {
  const auto& open = ShellHooks::instance().globalSearch;
  if (!open) return false;
  open(context);
  return true;
}

}  // namespace qor
