/*
 * Runs navigations one at a time over a root navigator whose entries may belong to shells. Public
 * calls hand their work to runOp(), which queues it while another operation runs. resolve() turns
 * a location into a state by parsing, matching and following redirects until one stays. Results
 * for waiting callers collect in finished_ and are delivered by flushFinished() once the queue is
 * empty and busy_ is cleared, so resumed code can start a navigation of its own. Pop guards are
 * asked before the pop enters the queue, as they may take long to answer.
 */
#include "lib/routing/router.h"

#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/notifier.h"
#include "lib/base/unhandled.h"
#include "lib/routing/navigator.h"
#include "lib/routing/page_entry.h"
#include "lib/routing/router_view.h"
#include "lib/routing/shell_context.h"

#include <QWidget>

namespace qor::routing {

namespace {

// The part of an unreadable location that can be named: before the query,
// control characters replaced, at most 200 characters.
QString readableRaw(QStringView raw) {
  // Both "?" and "#" end the readable part, whichever comes first.
  const qsizetype cut = raw.indexOf(u'?');
  QStringView head = cut >= 0 ? raw.left(cut) : raw;
  const qsizetype hash = head.indexOf(u'#');
  if (hash >= 0) head = head.left(hash);
  constexpr qsizetype kMax = 200;
  QString out;
  out.reserve(std::min(head.size(), kMax) + 1);
  for (qsizetype i = 0; i < head.size() && out.size() < kMax; ++i) {
    const QChar c = head[i];
    const bool bad = c.unicode() < 0x20 || c.unicode() == 0x7f || c.isSurrogate();
    out += bad ? QChar(QChar::ReplacementCharacter) : c;
  }
  // Marks text that was cut, so the result can have 201 characters.
  if (head.size() > kMax) out += QChar(0x2026);
  return out;
}

// The path of `location` for a log line or a page: the readable path, or the
// cleaned raw text when it cannot be parsed. Never the query.
QString pathForPeople(const QString& location) {
  if (std::optional<RouteLocation> loc = RouteLocation::parse(location)) return loc->readablePath();
  return readableRaw(location);
}

// Compares canonical texts, so "/mail/" equals "/mail". Unreadable text is never the same, and
// resolve() then goes on to report it as unreadable.
bool sameLocation(const QString& next, const QString& canonical) {
  std::optional<RouteLocation> loc = RouteLocation::parse(next);
  return loc && loc->toString() == canonical;
}

// A redirect is caller code and may throw; the failure is logged and reported through `failed`,
// because an empty return alone means "stay".
std::optional<QString> runRedirect(const Redirect& redirect, const RouteState& state, bool* failed) {
  try {
    return redirect(state);
  } catch (...) {
    qor::log("Router", QStringLiteral("redirect failed at ") + pathForPeople(state.location) + QStringLiteral(": ") +
                           errorText(std::current_exception()));
    *failed = true;
    return std::nullopt;
  }
}

}  // namespace

Router::Router(RouterConfig config, QObject* parent)
    : QObject(parent),
      config_(std::move(config)),
      table_(config_.routes),
      root_(new Navigator(this)),
      back_(new BackDispatcher(this)),
      observers_(config_.observers) {
  // A negative limit counts as 0, which stops a navigation at its first real redirect.
  if (config_.redirectLimit < 0) config_.redirectLimit = 0;
}

Router::~Router() {
  // Set first, so that code resumed below cannot start a navigation: runOp() ignores it and push()
  // completes empty.
  destroying_ = true;
  if (view_) view_->detachFromRouter();
  // Every page still in a stack leaves now: pending pushes complete empty.
  for (const EntryPtr& e : root_->entries_) drop(e);
  // The entries are held in a local until the waiters have run, while the navigator already shows
  // an empty stack.
  std::vector<EntryPtr> gone = std::move(root_->entries_);
  root_->entries_.clear();
  // Moved out before completing, so the loop does not walk a member that resumed code could reach.
  auto finished = std::move(finished_);
  finished_.clear();
  for (auto& [completer, value] : finished) completer.complete(value);
  gone.clear();
}

// --- public navigation ------------------------------------------------------

void Router::start() {
  runOp([this] {
    if (!started_) startNow();
  });
}

void Router::go(QString location, std::any extra) {
  runOp([this, location = std::move(location), extra = std::move(extra)]() mutable {
    goNow(location, std::move(extra), NavigationKind::go);
  });
}

QCoro::Task<QVariant> Router::push(QString location, std::any extra) {
  Completer<QVariant> completer;
  // runOp() would discard the operation, and a caller awaiting the result would wait for ever.
  if (destroying_) {
    completer.complete(QVariant());
    return completer.future();
  }
  runOp([this, location = std::move(location), extra = std::move(extra), completer]() mutable {
    pushNow(location, std::move(extra), completer);
  });
  return completer.future();
}

QCoro::Task<bool> Router::pop(QVariant result) {
  if (destroying_) co_return false;
  EntryPtr target = removableEntry();
  // While a guard is still asking, a second pop of the same page returns false instead of asking
  // twice.
  if (!target || target->guardRunning) co_return false;
  // These are copies, so guards may be added or removed while one of them is awaited.
  std::vector<PopGuard> guards = guardsOf(target);
  if (!guards.empty()) {
    // The router may be deleted during co_await; members may be touched after it only if `self` is
    // still set.
    QPointer<Router> self(this);
    target->guardRunning = true;
    bool allowed = true;
    for (const PopGuard& guard : guards) {
      try {
        allowed = co_await guard();
      } catch (...) {
        qor::log("Router", QStringLiteral("pop guard failed: ") + errorText(std::current_exception()));
        // A guard that throws counts as a refusal, so the page stays.
        allowed = false;
      }
      if (!self) co_return false;
      // The first refusal decides, and later guards are not asked.
      if (!allowed) break;
    }
    target->guardRunning = false;
    // Something else may have been pushed or popped while the guards asked.
    if (!allowed || destroying_ || removableEntry() != target) co_return false;
  }
  // The pop runs at once when no operation is running; otherwise it waits its turn, and true is
  // returned before it has happened.
  runOp([this, target, result] { popNow(target, result); });
  co_return true;
}

bool Router::canPop() const {
  return removableEntry() != nullptr;
}

void Router::popOr(QString fallback) {
  if (canPop())
    startDetached(pop());
  else
    go(std::move(fallback));
}

void Router::refresh() {
  runOp([this] { refreshNow(); });
}

void Router::scheduleRefresh() {
  // Several calls before the event loop runs lead to one refresh.
  if (refreshScheduled_ || destroying_) return;
  refreshScheduled_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before refreshing, so a change made during the refresh can schedule another one.
        refreshScheduled_ = false;
        refresh();
      },
      Qt::QueuedConnection);
}

void Router::addRefreshNotifier(qor::Notifier* notifier) {
  if (notifier) addRefreshSource(notifier, &qor::Notifier::changed);
}

// The back dispatcher comes first, then the page stack. True means the back action was used up,
// even if a guard later refuses the pop; false leaves it to the caller.
bool Router::handleBack() {
  if (destroying_) return false;
  if (back_->dispatch()) return true;
  if (!canPop()) return false;
  QCoro::Task<bool> popping = pop();  // runs on by itself when a guard asks the user
  Q_UNUSED(popping);
  return true;
}

// --- state ------------------------------------------------------------------

QString Router::currentLocation() const {
  // Empty text means that no page is shown.
  const EntryPtr e = visibleEntry();
  return e ? e->state.location : QString();
}

std::optional<RouteState> Router::currentState() const {
  const EntryPtr e = visibleEntry();
  if (!e) return std::nullopt;
  return e->state;
}

ShellContext* Router::currentShell() const {
  return shownShell();
}

void Router::addObserver(std::shared_ptr<RouteObserver> observer) {
  if (observer) observers_.push_back(std::move(observer));
}

void Router::removeObserver(const RouteObserver* observer) {
  std::erase_if(observers_, [observer](const auto& o) { return o.get() == observer; });
}

int Router::addPopGuard(QWidget* context, PopGuard guard) {
  // 0 means nothing was registered.
  if (!context || !guard) return 0;
  const int id = nextGuardId_++;
  guards_.push_back({id, context, std::move(guard)});
  // The guard goes with its context widget, so callers need not remove it themselves.
  connect(context, &QObject::destroyed, this, [this, id] { removePopGuard(id); });
  return id;
}

void Router::removePopGuard(int id) {
  std::erase_if(guards_, [id](const GuardRecord& g) { return g.id == id; });
}

std::vector<PopGuard> Router::guardsOf(const EntryPtr& entry) const {
  std::vector<PopGuard> found;
  QWidget* page = entry ? entry->widget.data() : nullptr;
  if (!page) return found;
  // A guard belongs to the page when its context is the page widget or lies inside it. Guards are
  // asked in the order they were added.
  for (const GuardRecord& g : guards_)
    if (g.context && (g.context == page || page->isAncestorOf(g.context))) found.push_back(g.guard);
  return found;
}

bool Router::isTopmost(const QWidget* widget) const {
  const EntryPtr e = entryOf(widget);
  if (!e || root_->entries_.empty()) return false;
  const EntryPtr& rootTop = root_->entries_.back();
  if (e == rootTop) return true;
  // Inside a shell, the page on top is the current entry of the shell, provided that the shell
  // itself is on top of the root stack.
  if (ShellContext* shell = rootTop->shell) return shell->currentEntry() == e.get();
  return false;
}

std::optional<RouteState> Router::stateOf(const QWidget* widget) const {
  const EntryPtr e = entryOf(widget);
  if (!e) return std::nullopt;
  if (e->shell) {
    // For a widget that belongs to the shell itself, the state of the page shown inside it is the
    // useful one; the shell's own state is used when it has no current entry.
    if (const detail::PageEntry* inner = e->shell->currentEntry()) return inner->state;
  }
  return e->state;
}

Router* Router::of(const QWidget* widget) {
  // Walking up from the widget finds the nearest view, which matters when views are nested.
  for (const QWidget* w = widget; w; w = w->parentWidget())
    if (const auto* view = qobject_cast<const RouterView*>(w)) return view->router();
  // Overlays sit on the window beside the router's view, not inside it:
  // they reach the router that the window shows.
  const QWidget* window = widget ? widget->window() : nullptr;
  if (!window) return nullptr;
  for (const RouterView* view : window->findChildren<RouterView*>())
    if (view->router()) return view->router();
  return nullptr;
}

Router::EntryPtr Router::entryOf(const QWidget* widget) const {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    const auto it = widgetEntries_.constFind(w);
    if (it == widgetEntries_.cend()) continue;
    // The map can hold a record whose entry is gone or has since been given another widget; such a
    // record is passed over and the walk goes on upwards.
    if (EntryPtr e = it->lock(); e && e->widget == w) return e;
  }
  return nullptr;
}

// --- resolving --------------------------------------------------------------

RouteResolution Router::resolve(QString location, std::any extra) const {
  RouteResolution r;
  QString current = std::move(location);
  for (;;) {
    std::optional<RouteLocation> loc = RouteLocation::parse(current);
    if (!loc) {
      RouteResolution m = missing(current, std::move(extra));
      // missing() starts a new result, so the redirects followed so far are carried over.
      m.redirects = r.redirects;
      return m;
    }
    // `extra` is copied, because another round may need it after this state is dropped.
    RouteState state = RouteState::fromLocation(*loc, extra);
    std::optional<RouteMatch> match = table_.match(*loc);
    if (match) {
      state.pattern = match->compiled->pattern.text();
      state.pathParameters = std::move(match->pathParameters);
    }

    bool failed = false;
    std::optional<QString> next;
    if (config_.redirect) next = runRedirect(config_.redirect, state, &failed);
    // A redirect to the place already reached counts as staying; otherwise a fixed redirect to
    // "/login" would loop there up to the limit.
    if (next && sameLocation(*next, state.location)) next.reset();
    // The route's own redirect is asked only when the global one stays. After any move the next
    // round begins with the global one again, for the new location.
    if (!failed && !next && match && match->compiled->route->redirect) {
      next = runRedirect(match->compiled->route->redirect, state, &failed);
      if (next && sameLocation(*next, state.location)) next.reset();
    }
    if (failed) {
      r.outcome = RouteResolution::Outcome::stopped;
      r.state = std::move(state);
      r.stopReason = QStringLiteral("the redirect failed");
      return r;
    }
    if (!next) {
      r.outcome = match ? RouteResolution::Outcome::matched : RouteResolution::Outcome::notFound;
      r.compiled = match ? match->compiled : nullptr;
      r.state = std::move(state);
      return r;
    }
    // With a limit of 2, two moves are followed and a third stops the navigation; `state` is then
    // the location that asked for the third.
    if (++r.redirects > config_.redirectLimit) {
      r.outcome = RouteResolution::Outcome::stopped;
      r.state = std::move(state);
      r.stopReason =
          QStringLiteral("more than ") + QString::number(config_.redirectLimit) + QStringLiteral(" redirects in a row");
      return r;
    }
    current = std::move(*next);
  }
}

RouteResolution Router::missing(const QString& location, std::any extra) const {
  RouteResolution r;
  if (std::optional<RouteLocation> loc = RouteLocation::parse(location)) {
    r.outcome = RouteResolution::Outcome::notFound;
    r.state = RouteState::fromLocation(*loc, std::move(extra));
  } else {
    r.outcome = RouteResolution::Outcome::unreadable;
    // Unreadable text has no canonical form, so the state carries the cleaned text without its
    // query.
    r.state.location = readableRaw(location);
    r.state.path = r.state.location;
    r.state.extra = std::move(extra);
  }
  return r;
}

void Router::logStopped(const RouteResolution& resolution, const QString& requested) const {
  qor::log("Router", QStringLiteral("navigation to ") + pathForPeople(requested) + QStringLiteral(" stopped: ") +
                         resolution.stopReason);
}

// --- refresh ----------------------------------------------------------------

void Router::refreshNow() {
  if (!started_) return;
  const EntryPtr current = visibleEntry();
  if (!current) return;
  // A copy, so that location and extra hold still while the redirects run.
  const RouteState state = current->state;
  RouteResolution res = resolve(state.location, state.extra);
  if (res.outcome == RouteResolution::Outcome::stopped) {
    logStopped(res, state.location);
    return;
  }
  // Redirects can also lead back to where they began; the page is then left alone, as it is when
  // none moved.
  if (res.redirects == 0 || res.state.location == state.location) return;
  applyGo(res, NavigationKind::refresh);
}

// --- running navigations ----------------------------------------------------

void Router::runOp(std::function<void()> op) {
  if (destroying_) return;
  // A call made from within an operation, for example by an observer, is put behind it and so
  // never sees a half-changed stack.
  if (busy_) {
    queued_.push_back(std::move(op));
    return;
  }
  QPointer<Router> self(this);
  busy_ = true;
  op();
  // Operations added by a running one are handled in this same loop, in the order they arrived. An
  // operation may delete the router, hence the check of `self` before members are read.
  while (self && !destroying_ && !queued_.empty()) {
    std::function<void()> next = std::move(queued_.front());
    queued_.pop_front();
    next();
  }
  if (!self) return;
  // Cleared before the waiters resume, so a navigation they start runs directly instead of being
  // queued with nobody to run it.
  busy_ = false;
  flushFinished();
}

void Router::flushFinished() {
  QPointer<Router> self(this);
  // Resumed waiters can add new results or delete the router, so both are checked before each
  // batch.
  while (self && !finished_.empty()) {
    // The batch is a local: its remaining waiters are still completed if one of them deletes the
    // router.
    auto batch = std::move(finished_);
    finished_.clear();
    // Waiters resume here and may navigate again.
    for (auto& [completer, value] : batch) completer.complete(value);
  }
}

}  // namespace qor::routing
