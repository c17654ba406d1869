#include "app/main/startup.h"

#include "app/core/analytics/posthog_service.h"
#include "app/core/analytics/push_service.h"
#include "app/core/config/app_flags.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/kit/zwift_kit_catalog.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/moments/moment_trigger.h"
#include "app/core/moments/qor_feel_settings.h"
#include "app/core/navigation/app_mode.h"
#include "app/core/navigation/deep_links.h"
#include "app/core/honours/photoreal/views/install_photoreal_trophies.h"
#include "app/core/photoreal/photoreal_status.h"
#include "app/core/backend/auth_revision.h"
#include "app/core/backend/connection_recovery.h"
#include "app/core/account/last_seen_service.h"
#include "app/core/league/league_settings_service.h"
#include "app/core/account/milestone_service.h"
#include "app/core/backend/qor_image_fetch.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/account/user_status_service.h"
#include "app/core/team_identity/team_badge_cache.h"
#include "app/core/theme/qor_theme_mode.h"
#include "app/core/widgets/backdrop/qor_living_background.h"
#include "app/core/widgets/focus_keeper.h"
#include "app/main/app_root.h"
#include "app/main/error_hooks.h"
#include "app/main/heap_trim.h"
#include "app/main/module_install.h"
#include "app/main/qor_app.h"
#include "app/main/startup_sound.h"
#include "lib/base/asset_pack.h"
#include "lib/base/prefs.h"
#include "lib/base/unhandled.h"
#include "lib/ui/app_lifecycle.h"
#include "lib/ui/input_modality.h"
#include "lib/ui/slider_wheel_guard.h"
#include "lib/ui/text/bundled_fonts.h"

#include <QCoreApplication>

#include <memory>

namespace qor {

namespace {

// Owns the listeners start-up installs for the life of the app.
QObject& startupContext() {
  static QObject context;
  return context;
}

// The user-status and league-settings loads, in that order.
QList<StartupLoad> startupNetworkLoads() {
  return {
      [] { return UserStatusService::instance().loadStatus(); },
      [] { return LeagueSettingsService::instance().load(); },
  };
}

// Start-up's preference writes (the moment trigger's last-open time and the
// like) wait for the first frame: each is a file written and synced to disk,
// which on a busy disk takes longer than the whole frame. They are written
// once after it, or when the app quits before it.
void holdPreferenceWritesUntilFirstFrame(AppRoot* root) {
  Prefs& store = prefs();
  store.holdSaves();
  auto released = std::make_shared<bool>(false);
  auto release = [released, store = QPointer<Prefs>(&store)] {
    if (*released || !store) return;
    *released = true;
    store->releaseSaves();
  };
  root->afterFirstFrame(release);
  root->afterFirstFrame(trimHeapWhenSettled);
  if (auto* app = QCoreApplication::instance())
    QObject::connect(app, &QCoreApplication::aboutToQuit, &startupContext(), release);
}

}  // namespace

std::optional<QString> startupLinkOf(const QStringList& arguments) {
  if (arguments.size() == 1 && arguments.first().startsWith(QStringLiteral("qor:"), Qt::CaseInsensitive))
    return arguments.first();
  return std::nullopt;
}

QCoro::Task<> runStartup(StartupOptions options, QPointer<AppRoot> root) {
  useOneHeapArena();
  if (root) holdPreferenceWritesUntilFirstFrame(root);
  installModule();
  const FeatureRegistry& features = FeatureRegistry::instance();
  auto step = [&options](StartupStep which) {
    if (options.onStep) options.onStep(startupStepName(which));
  };

  // The toolkit is bound: the application object exists before the module runs.
  step(StartupStep::bindToolkit);
  installSliderWheelGuard(QCoreApplication::instance());
  installInputModality(QCoreApplication::instance());
  installFocusKeeper(QCoreApplication::instance());
  co_await features.runStartup(StartupStep::bindToolkit);
  // The saved mode is current before anything can create the router.
  step(StartupStep::appMode);
  co_await AppModeService::instance().load();
  co_await features.runStartup(StartupStep::appMode);
  // Nothing fetches fonts at run time: every typeface ships with the app.
  // The emoji font is in the asset pack beside the module, registered first.
  step(StartupStep::fontFetchingOff);
  ensureAssetPack();
  registerBundledFonts();
  installQorImageLoader();
  co_await features.runStartup(StartupStep::fontFetchingOff);
  step(StartupStep::photoreal);
  installPhotoreal();
  installPhotorealTrophies();
  co_await features.runStartup(StartupStep::photoreal);
  step(StartupStep::errorHooks);
  installErrorHooks();
  co_await features.runStartup(StartupStep::errorHooks);
  step(StartupStep::backendClient);
  co_await SupabaseService::initialize();
  co_await features.runStartup(StartupStep::backendClient);
  // The recovery steps themselves come from the registry.
  step(StartupStep::connectionRecovery);
  installConnectionRecovery();
  co_await features.runStartup(StartupStep::connectionRecovery);
  // Cached flags first, then a refresh now and on every resume.
  step(StartupStep::featureFlags);
  co_await AppFlags::instance().loadCached();
  startDetached(AppFlags::instance().refresh());
  AppLifecycle::instance().observe(&startupContext(), [](AppLifecycleState state) {
    if (state == AppLifecycleState::resumed) startDetached(AppFlags::instance().refresh());
  });
  co_await features.runStartup(StartupStep::featureFlags);
  step(StartupStep::analytics);
  co_await PostHogService::initialize();
  co_await features.runStartup(StartupStep::analytics);
  step(StartupStep::push);
  co_await PushService::instance().init();
  co_await features.runStartup(StartupStep::push);
  // A start-up link is routed now, before the root view exists.
  step(StartupStep::deepLinks);
  if (auto link = startupLinkOf(options.arguments)) ProcessDeepLinkSource::instance().setStartupLink(link);
  co_await DeepLinkService::instance().init();
  co_await features.runStartup(StartupStep::deepLinks);
  // User status and league settings together, for at most 800 ms.
  step(StartupStep::startupLoads);
  co_await runStartupLoads(startupNetworkLoads());
  co_await features.runStartup(StartupStep::startupLoads);
  step(StartupStep::lastSeen);
  LastSeenService::instance().start();
  co_await features.runStartup(StartupStep::lastSeen);
  step(StartupStep::milestones);
  startDetached(MilestoneService::instance().ensureLoaded());
  co_await features.runStartup(StartupStep::milestones);
  step(StartupStep::teamBadges);
  startDetached(TeamBadgeCache::instance().ensureLoaded());
  co_await features.runStartup(StartupStep::teamBadges);
  // On each sign-in while the badge cache is empty, one refresh; also on the
  // sign-in of another account than the last one, so that a session never
  // draws a team by a look older than its own sign-in (a look reset while
  // another account was signed in here showed the new name beside the old
  // crest until the cache's timed reload). A renewed token is no sign-in.
  step(StartupStep::badgeRefreshOnSignIn);
  // The account of a session restored at start is the last one already.
  auto lastUser = std::make_shared<std::optional<QString>>(SupabaseService::currentUserId());
  QObject::connect(&authRevision(), &Notifier::changed, &startupContext(), [lastUser] {
    const std::optional<QString> user = SupabaseService::currentUserId();
    const bool anotherAccount = user && user != *lastUser;
    if (user) *lastUser = user;
    if (user && (TeamBadgeCache::instance().isEmpty() || anotherAccount))
      startDetached(TeamBadgeCache::instance().refresh());
  });
  co_await features.runStartup(StartupStep::badgeRefreshOnSignIn);
  step(StartupStep::kitLicences);
  registerZwiftKitLicences();
  co_await features.runStartup(StartupStep::kitLicences);
  step(StartupStep::kitCatalogueAfterFirstFrame);
  if (root) root->afterFirstFrame([] { startDetached(ZwiftKitCatalog::instance().ensureLoaded()); });
  co_await features.runStartup(StartupStep::kitCatalogueAfterFirstFrame);
  step(StartupStep::themeMode);
  co_await loadThemeModePreference();
  // The palette is known: the first page's backdrop is drawn on another
  // core while this one builds the page.
  if (options.viewSize.isValid()) QorLivingBackground::prepareFirstScene(options.viewSize, options.viewRatio);
  co_await features.runStartup(StartupStep::themeMode);
  step(StartupStep::feelSettings);
  co_await QorFeelSettings::instance().load();
  co_await features.runStartup(StartupStep::feelSettings);
  step(StartupStep::soundPlayers);
  wireSoundPlayers();
  co_await features.runStartup(StartupStep::soundPlayers);
  step(StartupStep::momentLedger);
  co_await MomentLedger::instance().reload();
  co_await features.runStartup(StartupStep::momentLedger);
  step(StartupStep::momentTrigger);
  startDetached(MomentTrigger::instance().start());
  co_await features.runStartup(StartupStep::momentTrigger);
  step(StartupStep::homeLayoutHints);
  co_await features.runStartup(StartupStep::homeLayoutHints);
  step(StartupStep::rootView);
  if (root) {
    if (features.startupCount(StartupStep::afterFirstFrame) > 0)
      root->afterFirstFrame([] { startDetached(FeatureRegistry::instance().runStartup(StartupStep::afterFirstFrame)); });
    root->setContent(options.rootView ? options.rootView() : new QorApp());
  }
  co_await features.runStartup(StartupStep::rootView);
}

}  // namespace qor
