#include "app/core/shell/app_shell.h"

#include "app/core/league/route_prefetch.h"
#include "app/core/league/season_progress_loader.h"
#include "app/core/moments/pop_up_prefs.h"
#include "app/core/moments/prompt_queue.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/league/system_announcements_service.h"
#include "app/core/team/team_context_service.h"
#include "app/core/shell/shell_services.h"
#include "lib/backend/backend_client.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/first_paint.h"

#include <utility>

// What the shell starts while a signed-in user works: the services that
// follow the user, the auth changes and the prompts after the first frame.
namespace qor {

namespace {
// Runs a prompt hook for the shell while it is still there; true once done.
QCoro::Task<bool> runHook(std::function<QCoro::Task<>(QWidget*)> hook, QPointer<AppShell> shell) {
  if (hook && shell) co_await hook(shell);
  co_return true;
}
}  // namespace

void AppShell::startServices() {
  // No step holds up or fails the shell: each one's failure stays with it.
  auto step = [](const char* what, const std::function<void()>& run) {
    try {
      run();
    } catch (const std::exception& e) {
      log("Shell", QStringLiteral("%1 failed: %2").arg(QString::fromLatin1(what), QString::fromUtf8(e.what())));
    }
  };
  step("several squads", [] { bindSeveralSquadsToTeamContext(); });
  QPointer<AppShell> guard(this);
  LeaguePrefetch::instance();
  prefetchTimer_ = clock().singleShot(std::chrono::seconds(1), [] {
    try {
      if (auto task = LeaguePrefetch::instance().afterSignIn()) startDetached(std::move(*task));
    } catch (const std::exception& e) {
      log("Shell", QStringLiteral("warm-up failed: %1").arg(QString::fromUtf8(e.what())));
    }
  });
  step("auth changes", [this] {
    if (!SupabaseService::isInitialized()) return;
    SupabaseService::authStateChanges(this, [this](backend::AuthChange change) {
      if (change.event == backend::AuthEvent::SignedIn) {
        attachPending_ = false;
        attachUserServices();
      } else if (change.event == backend::AuthEvent::SignedOut) {
        attachPending_ = false;
        prefetchTimer_.cancel();
        detachUserServices();
      }
    });
  });
  // The per-user services, their reads and the prompts wait for the shell's
  // first frame: their answers would otherwise be read and the chrome built
  // again before it. A shell that is not painted (a minimised window) starts
  // them a second after it was shown.
  attachPending_ = true;
  auto afterFirstFrame = [guard] {
    if (guard) guard->startAfterFirstFrame();
  };
  firstFrameFallback_ = clock().singleShot(std::chrono::seconds(1), afterFirstFrame);
  afterFirstPaint(this, afterFirstFrame);
}

void AppShell::startAfterFirstFrame() {
  if (startedAfterFirstFrame_) return;
  startedAfterFirstFrame_ = true;
  firstFrameFallback_.cancel();
  auto step = [](const char* what, const std::function<void()>& run) {
    try {
      run();
    } catch (const std::exception& e) {
      log("Shell", QStringLiteral("%1 failed: %2").arg(QString::fromLatin1(what), QString::fromUtf8(e.what())));
    }
  };
  QPointer<AppShell> guard(this);
  step("season progress", [] { startDetached(SeasonProgressLoader::instance().refresh()); });
  step("team context", [guard] { startDetached(reloadTeamContext(guard)); });
  // An auth change since the start has attached or detached them already.
  step("user services", [this] {
    if (std::exchange(attachPending_, false)) attachUserServices();
  });
  step("announcements", [] { SystemAnnouncementsService::instance().start(); });
  startDetached(runStartPrompts(guard));
}

void AppShell::attachUserServices() {
  ShellMailBadge::instance().attach();
  const ShellHooks& hooks = ShellHooks::instance();
  if (hooks.attachNotifications) hooks.attachNotifications();
  if (hooks.attachDataExport) hooks.attachDataExport();
  startDetached(PopUpPrefs::instance().load());
}

void AppShell::detachUserServices() {
  ShellMailBadge::instance().detach();
  const ShellHooks& hooks = ShellHooks::instance();
  if (hooks.detachNotifications) hooks.detachNotifications();
  if (hooks.detachDataExport) hooks.detachDataExport();
}

QCoro::Task<> AppShell::runStartPrompts(QPointer<AppShell> shell) {
  if (!shell) co_return;
  // An error of the update check reaches the global hooks and skips the prompts.
  if (const auto check = ShellHooks::instance().updateCheck) co_await check(shell);
  if (!shell) co_return;
  std::function<QCoro::Task<bool>()> whatsNew = [shell]() -> QCoro::Task<bool> {
    return runHook(ShellHooks::instance().whatsNewCheck, shell);
  };
  co_await PromptQueue::instance().run<bool>(QStringLiteral("whats-new"), whatsNew);
  if (!shell) co_return;
  std::function<QCoro::Task<bool>()> consent = [shell]() -> QCoro::Task<bool> {
    return runHook(ShellHooks::instance().consentCheck, shell);
  };
  co_await PromptQueue::instance().run<bool>(QStringLiteral("consent"), consent);
}

QCoro::Task<> AppShell::reloadTeamContext(QPointer<AppShell> shell) {
  try {
    co_await TeamContextService::instance().load();
  } catch (const std::exception& e) {
    log("Shell", QStringLiteral("team context failed: %1").arg(QString::fromUtf8(e.what())));
  }
  // Loaded or not, the chrome shows what is known now.
  if (shell) shell->rebuildChrome();
}

}  // namespace qor
