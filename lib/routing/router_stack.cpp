// The router's page stacks: how go, push, pop and branch switches change
// them, and the events that follow.
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/routing/navigator.h"
#include "lib/routing/navigator_view.h"
#include "lib/routing/not_found_page.h"
#include "lib/routing/page_entry.h"
#include "lib/routing/routed_page.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "lib/routing/shell_context.h"

#include <QWidget>

namespace qor::routing {

namespace {

// Copies the state out of the entry, because keepOrMake may overwrite the state of a kept entry
// during the same navigation and observers still need the old one.
std::optional<RouteState> stateCopy(const std::shared_ptr<detail::PageEntry>& e) {
  if (!e) return std::nullopt;
  return e->state;
}

const RouteState* ptr(const std::optional<RouteState>& s) {
  return s ? &*s : nullptr;
}

// The path for messages. When the location can't be parsed, the state's own path is used instead.
QString readablePathOf(const RouteState& state) {
  if (std::optional<RouteLocation> loc = RouteLocation::parse(state.location)) return loc->readablePath();
  return state.path;
}

}  // namespace

// --- entries ----------------------------------------------------------------

Router::EntryPtr Router::makeEntry(const RouteResolution& res) {
  // An entry without a compiled route stands for a location that led to no page. Its message is
  // made here, so buildWidget can show it later without the resolution.
  auto e = std::make_shared<detail::PageEntry>();
  e->id = nextEntryId_++;
  e->state = res.state;
  e->compiled = res.compiled;
  if (res.compiled) {
    e->kind = res.compiled->route->kind;
  } else {
    const QString path = readablePathOf(res.state);
    e->missingText = NotFoundPage::noSuchPageText(path);
    qor::log("Router", res.outcome == RouteResolution::Outcome::unreadable
                           ? QStringLiteral("unreadable location ") + path
                           : QStringLiteral("no route for ") + path);
  }
  return e;
}

// Makes the window-stack entry that holds a shell. It gets no route state of its own, so code that
// needs the shown location goes through visibleEntry to the page inside. `shellIndex` must be a
// valid index into the table's shells.
Router::EntryPtr Router::makeShellEntry(int shellIndex) {
  auto e = std::make_shared<detail::PageEntry>();
  e->id = nextEntryId_++;
  const ShellRoute* route = table_.shells()[size_t(shellIndex)];
  e->shell = new ShellContext(this, route, shellIndex);
  e->kind = route->kind;
  return e;
}

// Decides whether a go may reuse the bottom page. From /item/7?tab=a to /item/7?tab=b the route
// and path parameters match, so a RoutedPage stays and `update` becomes true, while any other page
// already built is made anew. Shell entries and entries without a route are never reused.
Router::EntryPtr Router::keepOrMake(const EntryPtr& existing, const RouteResolution& res, bool* update) {
  *update = false;
  if (existing && !existing->shell && existing->compiled && existing->compiled == res.compiled &&
      existing->state.pathParameters == res.state.pathParameters) {
    QWidget* w = existing->widget;
    // Extra values are type-erased and can't be compared, so an extra on either side counts as a
    // change.
    const bool samePlainPage = existing->state.location == res.state.location && !existing->state.extra.has_value() &&
                               !res.state.extra.has_value();
    // An entry with no widget can simply take the new state, since buildWidget reads it when the
    // page is built. That is also why `update` stays false for it.
    if (!w || dynamic_cast<RoutedPage*>(w) || samePlainPage) {
      existing->state = res.state;
      *update = w != nullptr && dynamic_cast<RoutedPage*>(w) != nullptr;
      return existing;
    }
  }
  return makeEntry(res);
}

void Router::updatePage(const EntryPtr& entry) {
  auto* page = entry && entry->widget ? dynamic_cast<RoutedPage*>(entry->widget.data()) : nullptr;
  if (!page) return;
  // An exception from the page is logged and goes no further, so the navigation still reaches its
  // observers and signals.
  try {
    page->updateRoute(entry->state);
  } catch (...) {
    qor::log("Router", QStringLiteral("page update failed at ") + entry->state.path + QStringLiteral(": ") +
                           errorText(std::current_exception()));
  }
}

// Queues an empty result for the entry and, for a shell, for the pages of all its branches.
// Nothing is completed here, so code waiting on a push can't run halfway through a stack change.
// Taking the entry off its stack is up to the caller.
void Router::drop(const EntryPtr& entry) {
  if (!entry) return;
  finished_.push_back({entry->result, QVariant()});
  if (ShellContext* shell = entry->shell) {
    for (Navigator* nav : shell->navigators_)
      for (const EntryPtr& inner : nav->entries_) drop(inner);
  }
}

// `entry` may already be in the stack or be new. If it is there, it survives while the pages above
// and below it are dropped. On false nothing was touched.
bool Router::setRootTo(const EntryPtr& entry) {
  if (root_->entries_.size() == 1 && root_->entries_.front() == entry) return false;
  for (const EntryPtr& e : root_->entries_)
    if (e != entry) drop(e);
  root_->entries_ = {entry};
  return true;
}

// The page the user sees: for a shell on top, the last page of its current branch rather than the
// shell's entry. Null when that stack is empty.
Router::EntryPtr Router::visibleEntry() const {
  if (root_->entries_.empty()) return nullptr;
  const EntryPtr& top = root_->entries_.back();
  if (ShellContext* shell = top->shell) {
    const Navigator* nav = shell->currentNavigator();
    return nav && !nav->entries_.empty() ? nav->entries_.back() : nullptr;
  }
  return top;
}

// What a pop would take. The shell's current branch gives up its pages first; after that the whole
// shell goes, but only if something lies under it. With two window entries and a shell on top
// whose branch can't pop, the result is the shell's entry; with the shell alone it is null.
Router::EntryPtr Router::removableEntry() const {
  if (root_->entries_.empty()) return nullptr;
  const EntryPtr& top = root_->entries_.back();
  if (ShellContext* shell = top->shell) {
    const Navigator* nav = shell->currentNavigator();
    if (nav && nav->canPop()) return nav->entries_.back();
  }
  return root_->entries_.size() > 1 ? top : nullptr;
}

// Finds the shell even when full-window pages cover it. `rootIndex` may be null and is written
// only when the shell is found.
ShellContext* Router::liveShell(int shellIndex, int* rootIndex) const {
  for (size_t i = 0; i < root_->entries_.size(); ++i) {
    ShellContext* shell = root_->entries_[i]->shell;
    if (shell && shell->shellIndex_ == shellIndex) {
      if (rootIndex) *rootIndex = int(i);
      return shell;
    }
  }
  return nullptr;
}

ShellContext* Router::shownShell() const {
  return root_->entries_.empty() ? nullptr : root_->entries_.back()->shell.data();
}

// --- navigations ------------------------------------------------------------

void Router::startNow() {
  started_ = true;
  goNow(config_.initialLocation, {}, NavigationKind::go);
}

void Router::goNow(const QString& location, std::any extra, NavigationKind kind) {
  started_ = true;
  // `extra` is copied here because the stopped case below may still need it for the missing page.
  RouteResolution res = resolve(location, extra);
  if (res.outcome == RouteResolution::Outcome::stopped) {
    logStopped(res, location);
    // Never leave the window blank: a first navigation that stops names its location.
    if (!visibleEntry()) applyGo(missing(location, std::move(extra)), kind);
    return;
  }
  applyGo(res, kind);
}

void Router::applyGo(const RouteResolution& res, NavigationKind kind) {
  // Both the old state and the old branch must be read before the stacks change; they decide which
  // event is sent at the end.
  const std::optional<RouteState> before = stateCopy(visibleEntry());
  ShellContext* shellBefore = shownShell();
  const int branchBefore = shellBefore ? shellBefore->current_ : -1;

  EntryPtr page;
  bool update = false;
  if (res.shellIndex() >= 0) {
    int rootIndex = -1;
    ShellContext* shell = liveShell(res.shellIndex(), &rootIndex);
    const EntryPtr shellEntry = shell ? root_->entries_[size_t(rootIndex)] : makeShellEntry(res.shellIndex());
    shell = shellEntry->shell;
    Navigator* nav = shell->navigators_[size_t(res.branchIndex())];
    page = keepOrMake(nav->entries_.empty() ? nullptr : nav->entries_.front(), res, &update);
    // Only the bottom page can be kept, so pages pushed onto this branch leave with empty results.
    // The stacks of other branches stay as they are.
    for (const EntryPtr& e : nav->entries_)
      if (e != page) drop(e);
    nav->entries_ = {page};
    nav->notify(TransitionDirection::forward);
    shell->setCurrentIndex(res.branchIndex());
    if (setRootTo(shellEntry)) root_->notify(TransitionDirection::forward);
  } else {
    const EntryPtr bottom = root_->entries_.empty() ? nullptr : root_->entries_.front();
    // If the bottom entry is a shell it is not reused, and setRootTo then drops it together with
    // the pages of all its branches.
    page = keepOrMake(bottom, res, &update);
    setRootTo(page);
    root_->notify(TransitionDirection::forward);
  }
  // Runs once the stacks are final, so the page's updateRoute sees the router in its new position.
  if (update) updatePage(page);

  ShellContext* shellAfter = shownShell();
  const RouteState after = page->state;
  // Going from branch 0 to branch 2 of a shell that stays on top gives didChangeBranch(after, 0,
  // 2). A shell that was covered or not open before counts as a replacement.
  if (shellBefore && shellBefore == shellAfter && branchBefore != shellAfter->current_) {
    const int to = shellAfter->current_;
    notifyObservers([&](RouteObserver& o) { o.didChangeBranch(after, branchBefore, to); });
  } else {
    notifyObservers([&](RouteObserver& o) { o.didReplace(after, ptr(before)); });
  }
  announce(kind);
}

void Router::pushNow(const QString& location, std::any extra, Completer<QVariant> completer) {
  // Starting first puts the initial location underneath, so the pushed page has something to go
  // back to.
  if (!started_) startNow();
  RouteResolution res = resolve(location, std::move(extra));
  if (res.outcome == RouteResolution::Outcome::stopped) {
    logStopped(res, location);
    // A stopped push still queues an empty result; otherwise its caller would wait forever.
    finished_.push_back({completer, QVariant()});
    return;
  }
  const std::optional<RouteState> before = stateCopy(visibleEntry());
  EntryPtr page = makeEntry(res);
  page->result = completer;

  // A page without a route goes where the user is: on the shown shell's branch.
  const int shellIndex = res.shellIndex() >= 0             ? res.shellIndex()
                         : (!res.compiled && shownShell()) ? shownShell()->shellIndex_
                                                           : -1;
  if (shellIndex >= 0) {
    int rootIndex = -1;
    if (ShellContext* shell = liveShell(shellIndex, &rootIndex)) {
      // The shell has one widget: full-window pages above it make way.
      if (size_t(rootIndex) + 1 < root_->entries_.size()) {
        for (size_t i = size_t(rootIndex) + 1; i < root_->entries_.size(); ++i) drop(root_->entries_[i]);
        root_->entries_.resize(size_t(rootIndex) + 1);
        root_->notify(TransitionDirection::backward);
      }
      // The current branch takes the page, not the branch of its route: with branch 0 shown, a
      // location from branch 2 lands on branch 0.
      Navigator* nav = shell->currentNavigator();
      nav->entries_.push_back(page);
      nav->notify(TransitionDirection::forward);
    } else {
      // Only a location with a shell route gets here, as a page without one borrows the index of a
      // shell that is already open. The branch index is therefore valid. The new shell opens on
      // that branch with this page alone.
      const EntryPtr shellEntry = makeShellEntry(shellIndex);
      shellEntry->shell->setCurrentIndex(res.branchIndex());
      shellEntry->shell->navigators_[size_t(res.branchIndex())]->entries_ = {page};
      root_->entries_.push_back(shellEntry);
      root_->notify(TransitionDirection::forward);
    }
  } else {
    root_->entries_.push_back(page);
    root_->notify(TransitionDirection::forward);
  }

  const RouteState pushed = page->state;
  notifyObservers([&](RouteObserver& o) { o.didPush(pushed, ptr(before)); });
  announce(NavigationKind::push);
}

void Router::popNow(const EntryPtr& target, const QVariant& result) {
  // Pop guards may take their time, so the target is checked again: if another page is on top by
  // now, nothing is popped.
  if (!target || removableEntry() != target) return;
  const RouteState popped = *stateCopy(visibleEntry());
  const EntryPtr rootTop = root_->entries_.back();
  // The target is either a page inside the shell or the top window entry itself, which may be a
  // whole shell.
  if (rootTop->shell && rootTop != target) {
    Navigator* nav = rootTop->shell->currentNavigator();
    nav->entries_.pop_back();
    nav->notify(TransitionDirection::backward);
  } else {
    root_->entries_.pop_back();
    root_->notify(TransitionDirection::backward);
  }
  // Queued ahead of the empty result that drop adds for the same entry, so the order of these two
  // calls matters.
  finished_.push_back({target->result, result});
  drop(target);  // a popped shell's pages leave with it (the pop result is already set)

  const std::optional<RouteState> after = stateCopy(visibleEntry());
  notifyObservers([&](RouteObserver& o) { o.didPop(popped, ptr(after)); });
  announce(NavigationKind::pop);
}

void Router::switchBranch(ShellContext* shell, int index, bool initialLocation) {
  // The operation may run later, after the current navigation, and the shell may be gone by then.
  QPointer<ShellContext> guard(shell);
  runOp([this, guard, index, initialLocation] {
    if (guard) switchBranchNow(guard, index, initialLocation);
  });
}

void Router::switchBranchNow(ShellContext* shell, int index, bool initialLocation) {
  int rootIndex = -1;
  if (liveShell(shell->shellIndex_, &rootIndex) != shell) return;  // the shell was left meanwhile
  Navigator* nav = shell->branchNavigator(index);
  if (!nav) {
    qor::log("Router", QStringLiteral("no shell branch ") + QString::number(index));
    return;
  }
  // A branch never visited has no pages, so it opens at its initial location, just as when the
  // caller asks for that location.
  if (initialLocation || nav->entries_.empty()) {
    const QString initial = shell->branchInitialLocation(index);
    if (initial.isEmpty()) {
      qor::log("Router",
               QStringLiteral("shell branch ") + QString::number(index) + QStringLiteral(" has no initial location"));
      return;
    }
    goNow(initial, {}, NavigationKind::go);
    return;
  }
  // With the stack [shell, page], rootIndex is 0 and 0 + 1 differs from 2, so the shell is
  // covered. Choosing its current branch then still goes on and uncovers it.
  const bool shellShown = size_t(rootIndex) + 1 == root_->entries_.size();
  if (shellShown && index == shell->current_) return;

  // The branch comes back as it was left, unless the redirect now sends its location elsewhere.
  const RouteState top = nav->entries_.back()->state;
  RouteResolution res = resolve(top.location, top.extra);
  if (res.outcome == RouteResolution::Outcome::stopped) {
    logStopped(res, top.location);
    return;
  }
  // A redirect replaces the branch's whole stack with the new page; otherwise all pages pushed
  // there are still in place.
  if (res.state.location != top.location) {
    applyGo(res, NavigationKind::refresh);
    return;
  }

  const std::optional<RouteState> before = stateCopy(visibleEntry());
  const int from = shell->current_;
  const EntryPtr shellEntry = root_->entries_[size_t(rootIndex)];
  shell->setCurrentIndex(index);
  if (setRootTo(shellEntry)) root_->notify(TransitionDirection::backward);

  const RouteState after = *stateCopy(visibleEntry());
  if (shellShown) {
    notifyObservers([&](RouteObserver& o) { o.didChangeBranch(after, from, index); });
  } else {
    notifyObservers([&](RouteObserver& o) { o.didReplace(after, ptr(before)); });
  }
  announce(NavigationKind::branch);
}

// --- events -----------------------------------------------------------------

void Router::notifyObservers(const std::function<void(RouteObserver&)>& call) {
  // The copy also holds a reference to each observer, so one that is removed during the loop lives
  // until it ends. One added meanwhile is first called for the next event.
  const auto observers = observers_;  // an observer may remove itself
  for (const auto& o : observers) {
    try {
      call(*o);
    } catch (...) {
      qor::log("Router", QStringLiteral("route observer failed: ") + errorText(std::current_exception()));
    }
  }
}

// Updates the stored information before emitting, so slots that ask the router see the new
// location. Going to the same location twice gives two routeInformationChanged signals with
// different ids, but locationChanged only once.
void Router::announce(NavigationKind kind) {
  const EntryPtr shown = visibleEntry();
  if (!shown) return;
  information_ = RouteInformation{nextInformationId_++, kind, shown->state};
  const RouteInformation info = information_;
  if (info.state.location != lastLocation_) {
    lastLocation_ = info.state.location;
    Q_EMIT locationChanged(lastLocation_);
  }
  Q_EMIT routeInformationChanged(info);
}

// --- widgets ----------------------------------------------------------------

QWidget* Router::buildWidget(const EntryPtr& entry, QWidget* parent) {
  QWidget* w = nullptr;
  if (entry->shell) {
    w = entry->shell->buildWidget();
  } else if (entry->compiled) {
    if (const PageBuilder& builder = entry->compiled->route->builder) {
      try {
        w = builder(entry->state);
      } catch (...) {
        qor::log("Router", QStringLiteral("building ") + entry->state.path + QStringLiteral(" failed: ") +
                               errorText(std::current_exception()));
        w = nullptr;
      }
    }
    // Reached when the route has no builder, the builder threw or it returned null, so `w` is
    // never null below.
    if (!w) w = new NotFoundPage(NotFoundPage::buildFailedText(readablePathOf(entry->state)));
  } else {
    if (config_.notFoundBuilder) {
      try {
        w = config_.notFoundBuilder(entry->state);
      } catch (...) {
        qor::log("Router", QStringLiteral("not-found page failed: ") + errorText(std::current_exception()));
        w = nullptr;
      }
    }
    if (!w) w = new NotFoundPage(entry->missingText);
  }
  w->setParent(parent);
  entry->widget = w;
  widgetEntries_.insert(w, entry);
  // By the time destroyed is emitted the widget is partly torn down, so the pointer serves only as
  // a hash key and is not dereferenced.
  const QObject* key = w;
  connect(w, &QObject::destroyed, this, [this, key] { widgetEntries_.remove(key); });
  return w;
}

NavigatorView* Router::attachView(RouterView* view) {
  // A router serves one view at a time. The old view gives up its page widgets before the new one
  // builds any.
  if (view_ && view_ != view) view_->detachFromRouter();
  view_ = view;
  NavigatorView* made = nullptr;
  auto make = [this, view, &made] {
    if (!started_) startNow();
    made = new NavigatorView(this, root_, view);
  };
  // `make` writes to a local, so it must run before this function returns. During a navigation
  // runOp would put it off, hence the direct call.
  if (busy_) {
    make();
  } else {
    runOp(make);
  }
  return made;
}

void Router::detachView(RouterView* view) {
  // A view that was already replaced must not clear its successor.
  if (view_ == view) view_ = nullptr;
}

}  // namespace qor::routing
