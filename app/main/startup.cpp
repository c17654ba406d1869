#include "app/main/startup.h"

#include "app/core/analytics/posthog_service.h"
#include "app/core/analytics/push_service.h"
#include "app/core/config/app_flags.h"
#include "app/core/kit/zwift_kit_catalog.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/moments/qor_feel_settings.h"
#include "app/core/navigation/app_mode.h"
#include "app/core/navigation/deep_links.h"
#include "app/core/photoreal/photoreal_status.h"
#include "app/core/services/auth_revision.h"
#include "app/core/services/connection_recovery.h"
#include "app/core/services/last_seen_service.h"
#include "app/core/services/milestone_service.h"
#include "app/core/services/qor_image_fetch.h"
#include "app/core/services/supabase_service.h"
#include "app/core/team/team_context_service.h"
#include "app/core/team_identity/team_badge_cache.h"
#include "app/core/theme/qor_theme_mode.h"
#include "app/features/home/services/home_layout_hints.h"
#include "app/main/app_root.h"
#include "app/main/error_hooks.h"
#include "app/main/qor_app.h"
#include "app/main/startup_sound.h"
#include "lib/base/unhandled.h"
#include "lib/ui/app_lifecycle.h"
#include "lib/ui/text/bundled_fonts.h"

namespace qor {

namespace {

// Owns the listeners start-up installs for the life of the app.
QObject& startupContext() {
  static QObject context;
  return context;
}

}  // namespace

std::optional<QString> startupLinkOf(const QStringList& arguments) {
  if (arguments.size() == 1 && arguments.first().startsWith(QLatin1String("qor:"), Qt::CaseInsensitive))
    return arguments.first();
  return std::nullopt;
}

QCoro::Task<> runStartup(StartupOptions options, QPointer<AppRoot> root) {
  auto step = [&options](const char* name) {
    if (options.onStep) options.onStep(QString::fromLatin1(name));
  };

  // 1. The toolkit is bound: the application object exists before the module runs.
  step("bind toolkit");
  // 2. The saved mode is current before anything can create the router.
  step("app mode");
  co_await AppModeService::instance().load();
  // 3. Nothing fetches fonts at run time: every typeface ships with the app.
  step("font fetching off");
  registerBundledFonts();
  installQorImageLoader();
  // 4.
  step("photoreal");
  installPhotoreal();
  // 5.
  step("error hooks");
  installErrorHooks();
  // 6.
  step("backend client");
  co_await SupabaseService::initialize();
  // 7.
  step("connection recovery");
  installConnectionRecovery();
  TeamContextService::installConnectionRecoveryStep();
  // 8. Cached flags first, then a refresh now and on every resume.
  step("feature flags");
  co_await AppFlags::instance().loadCached();
  startDetached(AppFlags::instance().refresh());
  AppLifecycle::instance().observe(&startupContext(), [](AppLifecycleState state) {
    if (state == AppLifecycleState::resumed) startDetached(AppFlags::instance().refresh());
  });
  // 9, 10.
  step("analytics");
  co_await PostHogService::initialize();
  step("push");
  co_await PushService::instance().init();
  // 11. A start-up link is routed now, before the root view exists.
  step("deep links");
  if (auto link = startupLinkOf(options.arguments)) ProcessDeepLinkSource::instance().setStartupLink(link);
  co_await DeepLinkService::instance().init();
  // 12. User status and league settings together, for at most 800 ms.
  step("startup loads");
  co_await runStartupLoads(startupNetworkLoads());
  // 13–15.
  step("last seen");
  LastSeenService::instance().start();
  step("milestones");
  startDetached(MilestoneService::instance().ensureLoaded());
  step("team badges");
  startDetached(TeamBadgeCache::instance().ensureLoaded());
  // 16. On each sign-in while the badge cache is empty, one refresh.
  step("badge refresh on sign-in");
  QObject::connect(&authRevision(), &Notifier::changed, &startupContext(), [] {
    if (SupabaseService::isAuthenticated() && TeamBadgeCache::instance().all().isEmpty())
      startDetached(TeamBadgeCache::instance().refresh());
  });
  // 17, 18.
  step("kit licences");
  registerZwiftKitLicences();
  step("kit catalogue after first frame");
  if (root) root->afterFirstFrame([] { startDetached(ZwiftKitCatalog::instance().ensureLoaded()); });
  // 19, 20.
  step("theme mode");
  co_await loadThemeModePreference();
  step("feel settings");
  co_await QorFeelSettings::instance().load();
  // 21.
  step("sound players");
  wireSoundPlayers();
  // 22, 23.
  step("moment ledger");
  co_await MomentLedger::instance().reload();
  step("moment trigger");
  startDetached(MomentTrigger::instance().start());
  // 24.
  step("home layout hints");
  co_await HomeLayoutHints::instance().load();
  // 25.
  step("root view");
  if (root) root->setContent(options.rootView ? options.rootView() : new QorApp());
}

}  // namespace qor
