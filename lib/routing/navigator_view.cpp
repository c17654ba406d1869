/*
 * Keeps the widgets of one page stack in step with its navigator. Each change signal reaches
 * sync(), which runs syncOnce() to drop pages that left, build the top one if needed and switch to
 * it, with or without a transition. The outgoing widget stays in transitionFrom_ until
 * endTransition() hides it and, if its page left the stack, schedules its deletion. A new pass
 * first finishes a transition that is still running, so there is one outgoing page at a time.
 */
#include "lib/routing/navigator_view.h"

#include "lib/routing/navigator.h"
#include "lib/routing/page_entry.h"
#include "lib/routing/router.h"
#include "lib/routing/ticker_mode.h"

#include <QApplication>
#include <QResizeEvent>

#include <algorithm>

namespace qor::routing {

NavigatorView::NavigatorView(Router* router, Navigator* navigator, QWidget* parent)
    : QWidget(parent), router_(router), navigator_(navigator) {
  setObjectName(QStringLiteral("router-navigator"));
  if (navigator_) {
    connect(navigator_, &Navigator::changed, this, [this](TransitionDirection d) { sync(d); });
    sync(TransitionDirection::forward);
  }
}

NavigatorView::~NavigatorView() {
  detach();
}

void NavigatorView::detach() {
  // Must come first: ending the transition hides the outgoing page and still needs the state
  // cleared below.
  finishTransition();
  for (Page& p : pages_)
    if (auto e = p.entry.lock(); e && e->widget == p.widget) e->widget = nullptr;
  pages_.clear();
  shown_ = nullptr;
  if (navigator_) disconnect(navigator_, nullptr, this, nullptr);
  navigator_ = nullptr;
}

bool NavigatorView::holds(const QWidget* widget) const {
  return std::any_of(pages_.begin(), pages_.end(), [widget](const Page& p) { return p.widget == widget; });
}

void NavigatorView::sync(TransitionDirection direction) {
  // The stack may change while a pass runs, for instance while a page is built. Such a call only
  // asks for another pass, so pages_ is not altered in the middle of a loop.
  if (syncing_) {
    syncAgain_ = true;
    return;
  }
  syncing_ = true;
  do {
    syncAgain_ = false;
    syncOnce(direction);
  } while (syncAgain_);
  syncing_ = false;
}

void NavigatorView::syncOnce(TransitionDirection direction) {
  if (!navigator_ || !router_) return;
  finishTransition();

  QWidget* prev = shown_;
  // Noted before any widget is hidden, because hiding the focused widget moves the focus away.
  QWidget* focus = QApplication::focusWidget();
  const bool focusInPrev = prev && focus && (focus == prev || prev->isAncestorOf(focus));

  const auto& entries = navigator_->entries_;
  const std::shared_ptr<detail::PageEntry> top = entries.empty() ? nullptr : entries.back();

  // Pages whose entry left the stack (or got another widget) leave the view.
  std::vector<QPointer<QWidget>> leaving;
  for (auto it = pages_.begin(); it != pages_.end();) {
    auto e = it->entry.lock();
    const bool stays =
        e && it->widget && e->widget == it->widget && std::find(entries.begin(), entries.end(), e) != entries.end();
    if (stays) {
      ++it;
      continue;
    }
    if (it->widget) leaving.push_back(it->widget);
    it = pages_.erase(it);
  }

  // Only the top page is built; pages under it keep the widget they had, if any.
  QWidget* next = nullptr;
  if (top) {
    if (!top->widget || !holds(top->widget)) {
      QWidget* built = router_->buildWidget(top, this);
      // Building runs page code that may detach this view or destroy the router, so both are
      // checked again.
      if (!navigator_ || !router_) return;
      pages_.push_back({top, built});
    }
    next = top->widget;
  }

  const bool prevLeaves = prev && std::find(leaving.begin(), leaving.end(), prev) != leaving.end();
  for (const Page& p : pages_) {
    // The previous page is skipped here because a transition may still need it visible.
    if (!p.widget || p.widget == next || p.widget == prev) continue;
    p.widget->hide();
    TickerMode::setEnabled(p.widget, false);
  }
  for (const auto& w : leaving) {
    if (!w || w == prev) continue;
    w->hide();
    w->deleteLater();
  }
  if (next) {
    next->setGeometry(rect());
    TickerMode::setEnabled(next, true);
    next->show();
  }

  const PageKind enteringKind = top ? top->kind : PageKind::instant;
  // Going back uses the kind of the page being left: popping a transition page off an instant one
  // animates, as pushing it did. shownKind_ still describes that page here, so it is updated only
  // afterwards.
  const PageKind kind = direction == TransitionDirection::backward ? shownKind_ : enteringKind;
  shown_ = next;
  shownKind_ = enteringKind;

  if (prev && prev != next) {
    TickerMode::setEnabled(prev, false);
    // Going back, the old page lies on top while it leaves; going forward, the new page covers the
    // old one.
    if (direction == TransitionDirection::backward) {
      prev->raise();
    } else if (next) {
      next->raise();
    }
    transitionFrom_ = prev;
    transitionFromLeaves_ = prevLeaves;
    Transition* transition = router_->config().transition.get();
    if (next && transition && kind == PageKind::transition && isVisible()) {
      // Set before start(), since the callback may already run inside it and clear the flag.
      transitionActive_ = true;
      run_ = transition->start({this, prev, next, direction}, [this] { endTransition(); });
      if (!run_ && transitionActive_) endTransition();  // a transition that neither ran nor finished
    } else {
      endTransition();
    }
  } else if (next) {
    next->raise();
  }

  // Focus moves only if it was in the old page or nowhere, so a field elsewhere in the window
  // keeps it.
  if (next && prev != next && (focusInPrev || !QApplication::focusWidget())) next->setFocus(Qt::OtherFocusReason);
  updateGeometry();
}

void NavigatorView::finishTransition() {
  if (run_ && transitionActive_) {
    // Taken out of run_ first, so the run stays alive in this function while finish() calls back.
    // If it did not call back, the transition is ended by hand.
    auto run = std::move(run_);
    run->finish();
    if (transitionActive_) endTransition();
  }
  run_.reset();
}

void NavigatorView::endTransition() {
  transitionActive_ = false;
  QWidget* from = transitionFrom_;
  transitionFrom_ = nullptr;
  if (!from || from == shown_) return;
  from->hide();
  // A page that is merely covered keeps its widget for when it comes back to the top.
  if (transitionFromLeaves_) from->deleteLater();
}

QSize NavigatorView::sizeHint() const {
  return shown_ ? shown_->sizeHint() : QWidget::sizeHint();
}

QSize NavigatorView::minimumSizeHint() const {
  return shown_ ? shown_->minimumSizeHint() : QWidget::minimumSizeHint();
}

void NavigatorView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  for (const Page& p : pages_)
    if (p.widget) p.widget->setGeometry(rect());
  // An outgoing page may already be gone from pages_, so the loop above can miss it.
  if (transitionFrom_) transitionFrom_->setGeometry(rect());
}

}  // namespace qor::routing
