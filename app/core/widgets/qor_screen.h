#pragma once

#include "lib/base/clock.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>

namespace qor {

class ConnectionStatus;
class Notifier;
class PageRevisit;
class QorKeptScrollArea;

// The base of every screen: it owns the load contract, so a screen says only
// what it loads (fetch) and how it shows it (showContent).
//
// - load() shows the loading state (unless silent while something is shown),
//   awaits fetch(), and then, if the screen still exists and no newer load
//   has started since, keeps the result and shows the content, the empty
//   state, or the error (with "Retry") or offline state. A newer load
//   discards an older one's result; a silent load that fails keeps what is
//   shown. load() never throws.
// - The first load starts when the screen is first shown with ticker mode on
//   at its place (a screen built in a branch that is not shown loads when
//   its branch is shown).
// - A screen reloads nothing by itself unless it keeps the revisit rule
//   (keepsFreshOnRevisit(), for the few pages that are kept alive and
//   shown again). Such a screen follows PageRevisit's rule, with its reload
//   triggers (the league cache's changes unless it names others): shown
//   again (ticker mode back on), or told revisited() by a container, it
//   reloads silently when its last good load is at least revisitMaxAge()
//   old, when a trigger fired while it was hidden, or when the backend came
//   back since. A reconnect while shown reloads it soon; while hidden, when
//   it is shown. A trigger while shown does nothing: a shown screen follows
//   live changes by its own listeners.
// - A failed load shows the error line or, while the backend cannot be
//   reached, "Waiting for connection…"; both offer "Retry". A screen without
//   the revisit rule does not load again by itself when the connection is back.
// - While loading with nothing kept to show it shows the kit's spinner,
//   centred (a screen may shape its own placeholder).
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

  // `reloadTriggers` are read once, here; by default the league cache's changes.
  explicit QorScreen(QWidget* parent = nullptr, std::optional<QList<Notifier*>> reloadTriggers = std::nullopt);
  ~QorScreen() override;

  QCoro::Task<> load(LoadOptions options);
  QCoro::Task<> load() { return load(LoadOptions()); }
  // Starts a load without waiting for it.
  void reload(LoadOptions options);
  void reload() { reload(LoadOptions()); }

  // The page is shown again: reloads silently when reloadDue() says so (or
  // starts the first load when none has started yet).
  virtual void revisited();
  // Whether a revisit should reload (PageRevisit's rule at revisitMaxAge());
  // consumes a pending reload.
  bool reloadDue();

  State state() const { return state_; }
  bool isLoading() const { return inFlight_ > 0; }
  // The failure of the last load that finished, cleared by a good one.
  std::exception_ptr lastError() const { return lastError_; }
  std::optional<UtcTime> lastLoadedAt() const;
  // Ticker mode is on at its place (PageRevisit's visibility).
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
  // The view shown while loading with nothing kept to show: the state view's
  // spinner by default; a screen may shape its own placeholder instead.
  virtual QWidget* createLoadingView();
  // Whether the screen keeps the revisit rule (reloads when shown again, on a
  // trigger while hidden, on a reconnect); false for most screens.
  virtual bool keepsFreshOnRevisit() const { return false; }
  virtual std::chrono::seconds revisitMaxAge() const { return std::chrono::seconds(60); }
  // The view of the failed state, built anew each time it is shown: by
  // default the error line of errorText() with "Retry" (or, while the backend
  // cannot be reached, "Waiting for connection…" with "Retry"). A screen whose
  // page names its own builds it here.
  virtual QWidget* failureView(const std::exception_ptr& error, bool offline, std::function<void()> retry);

  QWidget* contentArea() const { return content_; }
  // Makes `content` the content area's only child; the previous one goes.
  void setContent(QWidget* content);
  // Shows `page` scrolled, in the screen's one kept scroll area: a reload
  // that shows new data keeps the reader's place (see QorKeptScrollArea).
  // Another setContent() ends the area. Returns the area (no horizontal bar).
  QorKeptScrollArea* setScrolledContent(QWidget* page);
  // The state view in use (null in the content and idle states).
  QWidget* stateView() const { return stateView_; }

  void showEvent(QShowEvent* event) override;

 private:
  void setState(State state);
  void present();
  void presentStateView();
  void themeChanged();
  bool offlineNow() const;

  State state_ = State::idle;
  QWidget* content_ = nullptr;
  QPointer<QWidget> stateView_;
  QPointer<QWidget> contentChild_;
  QPointer<ConnectionStatus> status_;
  PageRevisit* revisit_ = nullptr;
  quint64 generation_ = 0;
  int inFlight_ = 0;
  std::exception_ptr lastError_;
};

}  // namespace qor
