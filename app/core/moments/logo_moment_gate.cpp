/*
 * Grants a one-time moment by storing the claim first and reading it back, so true means the store
 * returned the new value.
 */
#include "app/core/moments/logo_moment_gate.h"

#include "app/core/constants/build_settings.h"
#include "lib/base/prefs.h"

namespace qor {

namespace {
const QString kWelcome = QStringLiteral("logo_moment_welcome_shown");
const QString kWhatsNew = QStringLiteral("logo_moment_whats_new_version");
}  // namespace

QCoro::Task<bool> LogoMomentGate::claimWelcome() {
  Prefs& store = prefs();
  if (store.getBool(kWelcome).value_or(false)) co_return false;
  store.setBool(kWelcome, true);
  co_return store.getBool(kWelcome).value_or(false);
}

QCoro::Task<bool> LogoMomentGate::claimWhatsNew(QString version) {
  const QString current = version.isEmpty() ? BuildSettings::current().appVersion : version;
  Prefs& store = prefs();
  // Only the last claimed version is kept, so claiming 1.2, then 1.3, then 1.2 again succeeds each
  // time. An absent entry never equals a version.
  if (store.getString(kWhatsNew) == current) co_return false;
  store.setString(kWhatsNew, current);
  // A write that did not take means the moment does not play.
  co_return store.getString(kWhatsNew) == current;
}

}  // namespace qor
