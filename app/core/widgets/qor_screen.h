#pragma once

#include "lib/base/clock.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>

namespace qor {

class ConnectionStatus;

// The base of every screen: it owns the load contract, so a screen says only
// what it loads (fetch) and how it shows it (showContent).
//
// - load() shows the loading state (unless silent while something is shown),
//   awaits fetch(), and then, if the screen still exists and no newer load
//   has started since, keeps the result and shows the content, the empty
//   state, or the error (with "Retry") or offline state. A newer load
//   discards an older one's result; a silent load that fails keeps what is
//   shown. load() never throws.
// - The first load starts when the screen is first shown.
// - When the backend answers again after being offline the screen reloads
//   silently (at once while visible, else when it is shown again).
// - Shown again after being hidden (ticker mode back on, or revisited()
//   from a container), it reloads silently when its last good load is older
//   than revisitMaxAge() or a reconnect happened while it was hidden.
// - On a palette or accent change the current state is built anew: the
//   state views from the new styles and the content by showContent().
//
// fetch() runs while the screen may go away: it takes what it needs by value
// before its first co_await, touches no member after one, and returns the
// step that stores its result in the screen (run only while the screen lives
// and the load is the newest). QorDataScreen<Data> does this for one value.
class QorScreen : public QWidget {
  Q_OBJECT
 public:
  struct LoadOptions {
    bool force = false;   // bypass caches: passed on to fetch()
    bool silent = false;  // keep what is shown while loading; keep it on failure
  };
  enum class State { idle, loading, content, empty, error, offline };

  explicit QorScreen(QWidget* parent = nullptr);
  ~QorScreen() override;

  QCoro::Task<> load(LoadOptions options);
  QCoro::Task<> load() { return load(LoadOptions()); }
  // Starts a load without waiting for it.
  void reload(LoadOptions options);
  void reload() { reload(LoadOptions()); }

  // The page is shown again: reloads silently when reloadDue() says so.
  virtual void revisited();
  // Whether a revisit should reload; consumes a pending reconnect.
  bool reloadDue();

  State state() const { return state_; }
  bool isLoading() const { return inFlight_ > 0; }
  // The failure of the last load that finished, cleared by a good one.
  std::exception_ptr lastError() const { return lastError_; }
  std::optional<UtcTime> lastLoadedAt() const { return lastLoadedAt_; }
  // Shown and with ticker mode on at its place.
  bool pageVisible() const;

 Q_SIGNALS:
  void stateChanged();
  // A load finished and was kept (whatever state it led to).
  void settled();

 protected:
  using Keep = std::function<void()>;
  virtual QCoro::Task<Keep> fetch(LoadOptions options) = 0;
  // Puts what was kept on screen, in contentArea() (setContent() replaces its
  // child). Called after every kept load and after a palette change, so it
  // reads colours and styles anew each time.
  virtual void showContent() = 0;
  // Whether what was kept counts as nothing to show.
  virtual bool isEmpty() const { return false; }
  virtual QString emptyText() const;
  // The line shown for a failed load: friendlyErrorText by default.
  virtual QString errorText(const std::exception_ptr& error) const;
  virtual std::chrono::seconds revisitMaxAge() const { return std::chrono::seconds(60); }

  QWidget* contentArea() const { return content_; }
  // Makes `content` the content area's only child; the previous one goes.
  void setContent(QWidget* content);
  // The state view in use (null in the content and idle states).
  QWidget* stateView() const { return stateView_; }

  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void setState(State state);
  void present();
  void presentStateView();
  void followVisibility();
  void reconnected();
  void themeChanged();
  bool offlineNow() const;

  State state_ = State::idle;
  QWidget* content_ = nullptr;
  QPointer<QWidget> stateView_;
  QPointer<QWidget> contentChild_;
  QPointer<ConnectionStatus> status_;
  quint64 generation_ = 0;
  int inFlight_ = 0;
  std::exception_ptr lastError_;
  std::optional<UtcTime> lastLoadedAt_;
  bool reloadPending_ = false;
  bool visible_ = false;
};

}  // namespace qor
