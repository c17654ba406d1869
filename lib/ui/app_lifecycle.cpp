/*
 * Folds Qt's application state, the tracked window's visibility and the quit signal into one
 * lifecycle state. Each of these sources ends in update(), which works out the state again from
 * scratch and emits only when it differs. A state pinned by a test takes the place of the derived
 * one.
 */
#include "lib/ui/app_lifecycle.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>

namespace qor {

QString toString(AppLifecycleState state) {
  switch (state) {
    case AppLifecycleState::resumed:
      return QStringLiteral("resumed");
    case AppLifecycleState::inactive:
      return QStringLiteral("inactive");
    case AppLifecycleState::hidden:
      return QStringLiteral("hidden");
    case AppLifecycleState::paused:
      return QStringLiteral("paused");
    case AppLifecycleState::detached:
      return QStringLiteral("detached");
  }
  // Reached only by a value outside the enumerators.
  return {};
}

AppLifecycle& AppLifecycle::instance() {
  // Kept to the end of the process: observers may still ask while the
  // application object is being torn down.
  static AppLifecycle* const lifecycle = new AppLifecycle();
  return *lifecycle;
}

AppLifecycle::AppLifecycle() {
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(app, &QGuiApplication::applicationStateChanged, this, [this] { update(); });
    connect(app, &QCoreApplication::aboutToQuit, this, [this] {
      // Never set back, so the derived state stays detached from here on.
      quitting_ = true;
      update();
    });
  }
  // Set directly without a signal; no window is known yet, so only the application state counts.
  state_ = derive(QGuiApplication::applicationState(), false, false);
}

AppLifecycleState AppLifecycle::derive(Qt::ApplicationState appState, bool windowHidden, bool quitting) {
  // The order decides when several conditions hold: a suspended application with a minimised
  // window is paused, not hidden, and quitting beats both.
  if (quitting) return AppLifecycleState::detached;
  if (appState == Qt::ApplicationSuspended) return AppLifecycleState::paused;
  if (windowHidden || appState == Qt::ApplicationHidden) return AppLifecycleState::hidden;
  if (appState == Qt::ApplicationInactive) return AppLifecycleState::inactive;
  return AppLifecycleState::resumed;
}

void AppLifecycle::setMainWindow(QWidget* window) {
  if (window_ == window) return;
  if (window_) window_->removeEventFilter(this);
  // Otherwise the old window's later destruction would clear the window tracked by then.
  disconnect(windowGone_);
  window_ = window;
  if (window_) {
    window_->installEventFilter(this);
    // A destroyed window stops counting.
    windowGone_ = connect(window_, &QObject::destroyed, this, [this] {
      window_ = nullptr;
      update();
    });
  }
  // The new window may be hidden already, so this call can emit stateChanged() before it returns.
  update();
}

void AppLifecycle::setStateForTesting(std::optional<AppLifecycleState> state) {
  pinned_ = state;
  update();
}

bool AppLifecycle::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_) {
    switch (event->type()) {
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::WindowStateChange:
        update();
        break;
      default:
        break;
    }
  }
  // The base class returns false, so the window still receives the event.
  return QObject::eventFilter(watched, event);
}

void AppLifecycle::update() {
  AppLifecycleState next;
  if (pinned_) {
    // While pinned, window and application events still arrive here but change nothing; unpinning
    // derives the state from current conditions.
    next = *pinned_;
  } else {
    // isHidden() is already set when the hide event arrives; a window that
    // was never shown counts as hidden too.
    const bool windowHidden = window_ && (window_->isHidden() || window_->isMinimized());
    next = derive(QGuiApplication::applicationState(), windowHidden, quitting_);
  }
  if (next == state_) return;
  // Stored before emitting, so state() agrees with the signal's argument.
  state_ = next;
  Q_EMIT stateChanged(state_);
}

}  // namespace qor
