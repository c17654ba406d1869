/*
 * Turns app lifecycle changes into at most one pool replacement per return from the background.
 */
#include "app/core/backend/qor_http_resume_reset.h"

#include "app/core/backend/qor_http_client.h"

namespace qor {

QorHttpResumeReset::QorHttpResumeReset(QorHttpClient* client, QObject* parent) : QObject(parent), client_(client) {}

void QorHttpResumeReset::observe(AppLifecycle& lifecycle) {
  lifecycle.observe(this, [this](AppLifecycleState state) { didChangeAppLifecycleState(state); });
}

void QorHttpResumeReset::didChangeAppLifecycleState(AppLifecycleState state) {
  switch (state) {
    case AppLifecycleState::hidden:
    case AppLifecycleState::paused:
    case AppLifecycleState::detached:
      beenAway_ = true;
      break;
    // Neither sets nor clears the flag: paused, inactive, resumed still drops the connections,
    // while inactive, resumed alone keeps them.
    case AppLifecycleState::inactive:
      break;
    case AppLifecycleState::resumed:
      if (beenAway_ && client_) client_->dropIdleConnections();
      beenAway_ = false;
      break;
  }
}

}  // namespace qor
