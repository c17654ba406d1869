#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace qor {

// Whether the animated logo moment may play: the welcome once per install
// ("logo_moment_welcome_shown"), what's new once per app version
// ("logo_moment_whats_new_version"). A claim that answers true has already
// stored itself.
class LogoMomentGate {
 public:
  static QCoro::Task<bool> claimWelcome();
  // The build's app version unless one is given.
  static QCoro::Task<bool> claimWhatsNew(QString version = {});
};

}  // namespace qor
