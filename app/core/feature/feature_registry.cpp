#include "app/core/feature/feature_registry.h"

#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/settle_all.h"

#include <algorithm>
#include <array>

namespace qor {

namespace {

constexpr std::array kStepNames{
    "bind toolkit",    "app mode",       "font fetching off", "photoreal",     "error hooks",
    "backend client",  "connection recovery", "feature flags", "analytics",    "push",
    "deep links",      "startup loads",  "last seen",         "milestones",    "team badges",
    "badge refresh on sign-in", "kit licences", "kit catalogue after first frame", "theme mode", "feel settings",
    "sound players",   "moment ledger",  "moment trigger",    "home layout hints", "root view",
    "after first frame",
};
static_assert(kStepNames.size() == static_cast<size_t>(StartupStep::afterFirstFrame) + 1);

void logFailure(const QString& what, const QString& owner, const QString& error) {
  log(QStringLiteral("Feature"), what + QStringLiteral(" of ") + owner + QStringLiteral(" failed: ") + error);
}

}  // namespace

QString startupStepName(StartupStep step) {
  return QString::fromLatin1(kStepNames[static_cast<size_t>(step)]);
}

FeatureRegistry& FeatureRegistry::instance() {
  static FeatureRegistry registry;
  return registry;
}

void FeatureRegistry::registerScreen(const QString& screen, ScreenRegistry::ScreenBuilder builder) {
  screens().registerScreen(screen, std::move(builder));
}

void FeatureRegistry::registerGate(const QString& gate, ScreenRegistry::GateBuilder builder) {
  screens().registerGate(gate, std::move(builder));
}

namespace {
constexpr int kUnplaced = static_cast<int>(SignOutStep::homeLayoutHints) + 1;
}  // namespace

void FeatureRegistry::addUserReset(SignOutStep step, QString owner, UserReset reset) {
  const int place = static_cast<int>(step);
  // Kept in running order: after every reset of the same or an earlier place.
  auto at = std::find_if(resets_.begin(), resets_.end(), [place](const Reset& r) { return r.place > place; });
  resets_.insert(at, {std::move(owner), std::move(reset), place});
}

void FeatureRegistry::addUserReset(QString owner, UserReset reset) {
  resets_.append({std::move(owner), std::move(reset), kUnplaced});
}

QStringList FeatureRegistry::userResetOwners() const {
  QStringList owners;
  for (const Reset& r : resets_) owners << r.owner;
  return owners;
}

void FeatureRegistry::addUserReload(QString owner, UserReload reload) {
  reloads_.append({std::move(owner), std::move(reload)});
}

QStringList FeatureRegistry::userReloadOwners() const {
  QStringList owners;
  for (const Reload& r : reloads_) owners << r.owner;
  return owners;
}

void FeatureRegistry::runUserHooks(backend::AuthEvent event) const {
  if (event == backend::AuthEvent::SignedOut) {
    for (const Reset& r : resets_) {
      try {
        r.reset();
      } catch (...) {
        logFailure(QStringLiteral("user reset"), r.owner, errorText(std::current_exception()));
      }
    }
  }
  for (const Reload& r : reloads_) {
    try {
      r.reload(event);
    } catch (...) {
      logFailure(QStringLiteral("user reload"), r.owner, errorText(std::current_exception()));
    }
  }
}

void FeatureRegistry::addRecoveryStep(QString owner, Work step) {
  recovery_.append({std::move(owner), std::move(step)});
}

void FeatureRegistry::addBeforeSignOut(QString owner, Work step) {
  beforeSignOut_.append({std::move(owner), std::move(step)});
}

QStringList FeatureRegistry::beforeSignOutOwners() const {
  QStringList owners;
  for (const Named& s : beforeSignOut_) owners << s.owner;
  return owners;
}

QCoro::Task<> FeatureRegistry::runBeforeSignOut() const {
  return runTogether(beforeSignOut_, QStringLiteral("before sign-out"));
}

void FeatureRegistry::addProbeStep(QString owner, Work step) {
  probe_.append({std::move(owner), std::move(step)});
}

QStringList FeatureRegistry::recoveryStepOwners() const {
  QStringList owners;
  for (const Named& s : recovery_) owners << s.owner;
  return owners;
}

QCoro::Task<> FeatureRegistry::runAll(QList<Named> steps, QString what) {
  for (const Named& s : steps) {
    try {
      co_await s.work();
    } catch (...) {
      logFailure(what, s.owner, errorText(std::current_exception()));
    }
  }
}

QCoro::Task<> FeatureRegistry::runTogether(QList<Named> steps, QString what) {
  std::vector<QCoro::Task<>> started;
  started.reserve(static_cast<size_t>(steps.size()));
  // Every step is called before any is awaited: each runs up to its first wait at once.
  for (const Named& s : steps) started.push_back(startStep(s));
  const std::vector<std::exception_ptr> failures = co_await settleAll(std::move(started));
  for (size_t i = 0; i < failures.size(); ++i)
    if (failures[i]) logFailure(what, steps[static_cast<qsizetype>(i)].owner, errorText(failures[i]));
}

// A step's task; a step that throws before its first wait fails its task instead.
QCoro::Task<> FeatureRegistry::startStep(Named step) {
  QCoro::Task<> work = step.work();
  co_await std::move(work);
}

QCoro::Task<> FeatureRegistry::runRecoverySteps() const {
  return runAll(recovery_, QStringLiteral("recovery step"));
}

QCoro::Task<> FeatureRegistry::runProbeSteps() const {
  return runAll(probe_, QStringLiteral("probe step"));
}

void FeatureRegistry::addStartup(StartupStep step, QString owner, Work work) {
  startup_.append({step, std::move(owner), std::move(work)});
}

QCoro::Task<> FeatureRegistry::runStartup(StartupStep step) const {
  QList<Named> steps;
  for (const Contribution& c : startup_)
    if (c.step == step) steps.append({c.owner, c.work});
  return runAll(std::move(steps), QStringLiteral("start-up contribution"));
}

int FeatureRegistry::startupCount(StartupStep step) const {
  int n = 0;
  for (const Contribution& c : startup_)
    if (c.step == step) ++n;
  return n;
}

void FeatureRegistry::addWarmUp(QString path, WarmUp warmUp) {
  for (PathWarmUp& w : warmUps_) {
    if (w.path == path) {
      w.warmUp = std::move(warmUp);
      return;
    }
  }
  warmUps_.append({std::move(path), std::move(warmUp)});
}

FeatureRegistry::WarmUp FeatureRegistry::warmUpFor(const QString& path) const {
  for (const PathWarmUp& w : warmUps_)
    if (w.path == path) return w.warmUp;
  return {};
}

void FeatureRegistry::clear() {
  resets_.clear();
  reloads_.clear();
  beforeSignOut_.clear();
  recovery_.clear();
  probe_.clear();
  startup_.clear();
  warmUps_.clear();
  screens().clear();
  installed_ = false;
}

}  // namespace qor
