#include "app/core/shell/shell_services.h"

#include "app/core/shell/shell_nav_tables.h"
#include "app/core/team/team_context_service.h"
#include "lib/base/prefs.h"

#include <QCoreApplication>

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
  static bool bound = false;
  if (bound) return;
  bound = true;
  struct Follow {
    std::optional<QString> team;
    bool read = false;
  };
  auto follow = std::make_shared<Follow>();
  auto apply = [follow] {
    const auto& ctx = TeamContextService::instance().contextNotifier().value();
    const std::optional<QString> team = ctx ? ctx->teamId : std::nullopt;
    if (follow->read && team == follow->team) return;
    follow->read = true;
    follow->team = team;
    teamRunsSeveralSquads().setValue(team &&
                                     prefs().getBool(QStringLiteral("team_stats.club.") + *team).value_or(false));
  };
  QObject::connect(&TeamContextService::instance().contextNotifier(), &Notifier::changed, QCoreApplication::instance(),
                   apply);
  apply();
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
