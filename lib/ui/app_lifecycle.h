#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>
#include <utility>

namespace qor {

enum class AppLifecycleState {
  resumed,   // visible and active
  inactive,  // visible, another application has the focus
  hidden,    // the main window is minimised or hidden
  paused,    // the system suspended the application
  detached,  // the application is shutting down
};

QString toString(AppLifecycleState state);

// The app's lifecycle state, derived from Qt's application state and the
// main window's state. Observers connect to stateChanged() with a context
// object (see observe()). Created on first use, which must come after the
// QGuiApplication exists. Main thread only.
class AppLifecycle : public QObject {
  Q_OBJECT
 public:
  static AppLifecycle& instance();

  AppLifecycleState state() const { return state_; }

  // The window whose minimised or hidden state counts; nullptr (or the
  // window's destruction) stops tracking it. Without a window only the
  // application state is used.
  void setMainWindow(QWidget* window);
  QWidget* mainWindow() const { return window_; }

  // Calls `fn(AppLifecycleState)` on every change while `context` lives.
  template <class Fn>
  QMetaObject::Connection observe(QObject* context, Fn&& fn) {
    return connect(this, &AppLifecycle::stateChanged, context, std::forward<Fn>(fn));
  }

  // Tests: pins the state (emitting when it changes); nullopt goes back to
  // the derived state.
  void setStateForTesting(std::optional<AppLifecycleState> state);

  // The rule: shutting down → detached; suspended → paused; the window
  // minimised or hidden (or the application hidden) → hidden; inactive →
  // inactive; active → resumed.
  static AppLifecycleState derive(Qt::ApplicationState appState, bool windowHidden, bool quitting);

 Q_SIGNALS:
  void stateChanged(qor::AppLifecycleState state);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  AppLifecycle();
  void update();

  AppLifecycleState state_ = AppLifecycleState::resumed;
  std::optional<AppLifecycleState> pinned_;
  QPointer<QWidget> window_;
  QMetaObject::Connection windowGone_;
  bool quitting_ = false;
};

}  // namespace qor
