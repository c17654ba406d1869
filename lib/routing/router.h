#pragma once

#include "lib/base/async.h"
#include "lib/routing/back_dispatcher.h"
#include "lib/routing/route_information.h"
#include "lib/routing/route_resolution.h"
#include "lib/routing/route_table.h"
#include "lib/routing/router_config.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <any>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace qor {
class Notifier;
}

namespace qor::routing {

class Navigator;
class NavigatorView;
class RouterView;
class ShellContext;

namespace detail {
struct PageEntry;
}

// Decides whether the page it guards may be popped (true) — asking the user
// if it must. See Router::addPopGuard.
using PopGuard = std::function<QCoro::Task<bool>()>;

// The app's router: maps locations to pages, keeps the page stacks (the
// window's own and one per shell branch), runs the redirects and tells
// observers and listeners about every navigation.
//
// Navigation works before any view exists: the router holds the stacks and a
// RouterView builds the page widgets when it is attached (only the pages it
// shows; a page under another is built when it comes to the top).
//
// - go: the location's page replaces the stack it lives in. A location in a
//   shell branch shows the shell (kept if it is open) with that branch
//   current and its stack set to the page; other branches keep theirs. When
//   the page at the bottom of that stack is the same route with the same
//   path parameters, it is kept: a RoutedPage gets updateRoute(), another
//   page is rebuilt if the query or extra value changed.
// - push: the page goes on top of the current navigator: the shell's current
//   branch when the location lies in the open shell (whichever branch its
//   route belongs to), else the window's stack. The task completes with the
//   pop result when the page is popped, or empty when it leaves otherwise.
// - pop: removes the topmost page after its pop guards agree.
//
// A global redirect runs before every go, push, refresh and branch switch,
// then the matched route's redirect; at most `redirectLimit` in a row, one
// more stops the navigation (logged) and the router stays where it was.
// A location that cannot be parsed or matches no route shows a plain
// "No such page" page naming its path.
//
// UI thread only. A navigation asked for while another is being carried out
// (from a builder, observer or signal) runs right after it.
class Router : public QObject {
  Q_OBJECT
 public:
  explicit Router(RouterConfig config, QObject* parent = nullptr);
  ~Router() override;

  // Goes to the initial location unless a navigation came first.
  void start();
  bool isStarted() const { return started_; }

  void go(QString location, std::any extra = {});
  QCoro::Task<QVariant> push(QString location, std::any extra = {});
  // Asks the topmost page's pop guards, then pops it; false when nothing was popped.
  QCoro::Task<bool> pop(QVariant result = {});
  bool canPop() const;
  // Leaves the current page: back when there is a page to go back to, else
  // to `fallback` (a page opened straight from a link has nothing under it).
  void popOr(QString fallback);

  // Runs the redirect again for the current location now, and goes where it leads.
  void refresh();
  // The same, once, on the next event-loop turn however often it is asked meanwhile.
  void scheduleRefresh();
  // Every emission of `signal` schedules a refresh.
  template <class Sender, class Signal>
  void addRefreshSource(Sender* sender, Signal signal) {
    connect(sender, signal, this, [this] { scheduleRefresh(); });
  }
  void addRefreshNotifier(qor::Notifier* notifier);

  // The location shown (through the shell); empty before the router started.
  QString currentLocation() const;
  std::optional<RouteState> currentState() const;
  const RouteInformation& currentRouteInformation() const { return information_; }

  // Where `location` leads now, redirects included, without navigating.
  RouteResolution resolve(QString location, std::any extra = {}) const;

  void addObserver(std::shared_ptr<RouteObserver> observer);
  void removeObserver(const RouteObserver* observer);

  BackDispatcher& backDispatcher() { return *back_; }
  // The user's Back: the back handlers first, else a guarded pop. False when
  // nothing took it (no handler accepted and nothing can be popped).
  bool handleBack();

  // Guards the page that contains `context` (found when a pop asks, so the
  // context may register before its page is placed). A pop asks the guards
  // of the page being removed in the order they were added; the first false
  // keeps the page. While a page's guards are asking, another pop of it gets
  // false at once; if the page is no longer on top when they agree, nothing
  // is popped. The guard goes with its context object.
  int addPopGuard(QWidget* context, PopGuard guard);
  void removePopGuard(int id);

  // True when `widget` lies in the topmost page (or in the chrome of the
  // shell shown on top, outside its pages).
  bool isTopmost(const QWidget* widget) const;
  // The state of the page that contains `widget`.
  std::optional<RouteState> stateOf(const QWidget* widget) const;
  // The router whose view contains `widget`, else the one that the window
  // of `widget` shows (an overlay on the window lies outside the view): the
  // one way any widget of a window reaches its router.
  static Router* of(const QWidget* widget);

  Navigator& rootNavigator() const { return *root_; }
  // The shell shown on top of the window's stack; null when none.
  ShellContext* currentShell() const;

  const RouterConfig& config() const { return config_; }
  const RouteTable& table() const { return table_; }

 Q_SIGNALS:
  // The current location's text changed.
  void locationChanged(const QString& location);
  // A navigation happened (one event each, also to the same location again).
  void routeInformationChanged(const qor::routing::RouteInformation& information);

 private:
  friend class NavigatorView;
  friend class RouterView;
  friend class ShellContext;

  using EntryPtr = std::shared_ptr<detail::PageEntry>;

  void runOp(std::function<void()> op);
  void flushFinished();

  // Navigation steps; each runs inside runOp.
  void startNow();
  void goNow(const QString& location, std::any extra, NavigationKind kind);
  void pushNow(const QString& location, std::any extra, Completer<QVariant> completer);
  void popNow(const EntryPtr& target, const QVariant& result);
  void refreshNow();
  void switchBranch(ShellContext* shell, int index, bool initialLocation);
  void switchBranchNow(ShellContext* shell, int index, bool initialLocation);
  void applyGo(const RouteResolution& resolution, NavigationKind kind);

  EntryPtr makeEntry(const RouteResolution& resolution);
  EntryPtr makeShellEntry(int shellIndex);
  EntryPtr keepOrMake(const EntryPtr& existing, const RouteResolution& resolution, bool* update);
  void updatePage(const EntryPtr& entry);
  void drop(const EntryPtr& entry);
  // Makes `entry` the only entry of the window's stack; true when that changed the stack.
  bool setRootTo(const EntryPtr& entry);
  EntryPtr visibleEntry() const;
  EntryPtr removableEntry() const;
  ShellContext* liveShell(int shellIndex, int* rootIndex) const;
  ShellContext* shownShell() const;
  EntryPtr entryOf(const QWidget* widget) const;
  std::vector<PopGuard> guardsOf(const EntryPtr& entry) const;
  RouteResolution missing(const QString& location, std::any extra) const;
  void logStopped(const RouteResolution& resolution, const QString& requested) const;

  void notifyObservers(const std::function<void(RouteObserver&)>& call);
  void announce(NavigationKind kind);

  // For views.
  QWidget* buildWidget(const EntryPtr& entry, QWidget* parent);
  NavigatorView* attachView(RouterView* view);
  void detachView(RouterView* view);

  RouterConfig config_;
  RouteTable table_;
  Navigator* root_;
  BackDispatcher* back_;
  std::vector<std::shared_ptr<RouteObserver>> observers_;

  bool started_ = false;
  bool busy_ = false;
  bool destroying_ = false;
  bool refreshScheduled_ = false;
  std::deque<std::function<void()>> queued_;
  std::vector<std::pair<Completer<QVariant>, QVariant>> finished_;

  struct GuardRecord {
    int id = 0;
    QPointer<QWidget> context;
    PopGuard guard;
  };
  std::vector<GuardRecord> guards_;
  int nextGuardId_ = 1;

  QHash<const QObject*, std::weak_ptr<detail::PageEntry>> widgetEntries_;
  RouteInformation information_;
  QString lastLocation_;
  quint64 nextEntryId_ = 1;
  quint64 nextInformationId_ = 1;
  QPointer<RouterView> view_;
};

}  // namespace qor::routing
