#pragma once

#include "app/core/feature/screen_registry.h"
#include "lib/backend/auth_events.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>

namespace qor {

// The start-up steps, in the order start-up runs them. A feature that must
// do something at start-up contributes to the step it belongs to; start-up
// runs the step's own work, then awaits the step's contributions in the
// order they were added. `afterFirstFrame` contributions start (not awaited)
// once the root view has painted its first frame.
enum class StartupStep {
  bindToolkit,
  appMode,
  fontFetchingOff,
  photoreal,
  errorHooks,
  backendClient,
  connectionRecovery,
  featureFlags,
  analytics,
  push,
  deepLinks,
  startupLoads,
  lastSeen,
  milestones,
  teamBadges,
  badgeRefreshOnSignIn,
  kitLicences,
  kitCatalogueAfterFirstFrame,
  themeMode,
  feelSettings,
  soundPlayers,
  momentLedger,
  momentTrigger,
  homeLayoutHints,
  rootView,
  afterFirstFrame,
};

// "bind toolkit", "app mode", ... (the step names start-up reports).
QString startupStepName(StartupStep step);

// The drop of a user's state on sign-out, in the order it runs: the
// milestones and the onboarding status first (the redirect that follows the
// sign-out must find the status unknown), then the league cache, the team
// context, the Zwift ID and the home layout hints.
enum class SignOutStep {
  milestones,
  onboardingStatus,
  leagueCache,
  teamContext,
  zwiftId,
  homeLayoutHints,
};

// Where everything a feature contributes to the app comes together. Each
// feature folder has one install function that fills it (screens, gates,
// per-user reset and reload, connection-recovery steps, start-up
// contributions, prefetch warm-ups); core concerns add their own from the
// module's start-up. Core reads the registry and never names a feature.
//
// Hooks run in the order they were added. Main thread only. Filled once
// when the module starts; tests may `clear()` it.
class FeatureRegistry {
 public:
  using Work = std::function<QCoro::Task<>()>;
  using UserReset = std::function<void()>;
  using UserReload = std::function<void(backend::AuthEvent)>;
  using WarmUp = std::function<QCoro::Task<>()>;

  static FeatureRegistry& instance();

  // Screens and gates, by their registry names.
  ScreenRegistry& screens() { return ScreenRegistry::instance(); }
  void registerScreen(const QString& screen, ScreenRegistry::ScreenBuilder builder);
  void registerGate(const QString& gate, ScreenRegistry::GateBuilder builder);

  // Per-user state. A reset runs on sign-out and drops everything of the
  // user who left; a reload runs after every other auth change (signed in,
  // initial session, user updated, ...) and decides by the event what to
  // load. Resets run before reloads of the same change: those placed at a
  // sign-out step in the steps' order, then the others in the order added.
  void addUserReset(SignOutStep step, QString owner, UserReset reset);
  void addUserReset(QString owner, UserReset reset);
  void addUserReload(QString owner, UserReload reload);
  // The owners of the resets, in the order a sign-out runs them.
  QStringList userResetOwners() const;
  // The owners of the reloads, in the order an auth change runs them.
  QStringList userReloadOwners() const;
  // Runs the hooks for `event`; a hook that throws is logged and the rest run.
  void runUserHooks(backend::AuthEvent event) const;

  // Work that needs the session a user is about to end: a sign-out the user
  // asks for (`signOutUser`) starts these all at once and awaits them
  // together before the session goes, so one slow step holds back none of
  // the others. A failing step is logged; the others run on.
  void addBeforeSignOut(QString owner, Work step);
  QStringList beforeSignOutOwners() const;
  QCoro::Task<> runBeforeSignOut() const;

  // The steps of the connection-recovery pass, after the session refresh,
  // when the backend answers again. A failing step is logged and the next
  // one runs.
  void addRecoveryStep(QString owner, Work step);
  // The steps of the probe run while offline, after the session refresh.
  void addProbeStep(QString owner, Work step);
  // The owners of the recovery steps, in the order the pass runs them.
  QStringList recoveryStepOwners() const;
  QCoro::Task<> runRecoverySteps() const;
  QCoro::Task<> runProbeSteps() const;

  // Work at a fixed place of the start-up order.
  void addStartup(StartupStep step, QString owner, Work work);
  // Awaits the contributions of `step`; failures are logged and swallowed.
  QCoro::Task<> runStartup(StartupStep step) const;
  int startupCount(StartupStep step) const;

  // A page's warm-up, by its exact route path; a later one for the same path
  // replaces the earlier. Warm-ups must swallow their own errors.
  void addWarmUp(QString path, WarmUp warmUp);
  // The warm-up of `path`; none when no feature added one.
  WarmUp warmUpFor(const QString& path) const;

  // Whether the module's installs have filled the registry; clear() forgets it.
  bool isInstalled() const { return installed_; }
  void markInstalled() { installed_ = true; }

  // Forgets every hook (tests). Screens and gates are forgotten as well.
  void clear();

 private:
  struct Named {
    QString owner;
    Work work;
  };
  struct Reset {
    QString owner;
    UserReset reset;
    int place;  // the sign-out step, or after every step
  };
  struct Reload {
    QString owner;
    UserReload reload;
  };
  struct Contribution {
    StartupStep step;
    QString owner;
    Work work;
  };
  struct PathWarmUp {
    QString path;
    WarmUp warmUp;
  };

  static QCoro::Task<> runAll(QList<Named> steps, QString what);
  static QCoro::Task<> runTogether(QList<Named> steps, QString what);
  static QCoro::Task<> startStep(Named step);

  QList<Reset> resets_;
  QList<Reload> reloads_;
  QList<Named> beforeSignOut_;
  QList<Named> recovery_;
  QList<Named> probe_;
  QList<Contribution> startup_;
  QList<PathWarmUp> warmUps_;
  bool installed_ = false;
};

}  // namespace qor
