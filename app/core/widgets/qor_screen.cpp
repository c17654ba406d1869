#include "app/core/widgets/qor_screen.h"

#include "app/core/errors/error_texts.h"
#include "app/core/backend/connection_status.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/widgets/kept_scroll_area.h"
#include "app/core/widgets/page_revisit.h"
#include "app/core/widgets/qor_state_view.h"
#include "lib/base/log.h"
#include "lib/base/notifier.h"
#include "lib/base/unhandled.h"

#include <QVBoxLayout>

namespace qor {

QorScreen::QorScreen(QWidget* parent, std::optional<QList<Notifier*>> reloadTriggers)
    : QWidget(parent), status_(&ConnectionStatus::instance()) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  content_ = new QWidget(this);
  content_->setObjectName(QStringLiteral("screen-content"));
  auto* contentLayout = new QVBoxLayout(content_);
  contentLayout->setContentsMargins(0, 0, 0, 0);
  contentLayout->setSpacing(0);
  layout->addWidget(content_, 1);
  content_->hide();

  // Made before any load, so that what happens meanwhile is heard.
  revisit_ = new PageRevisit(
      this, [this] { revisited(); }, {}, std::move(reloadTriggers));
  // The failed state follows the connection: "Waiting for connection…" while
  // the backend cannot be reached, the error line when it can. Either offers
  // Retry; only a screen that keeps the revisit rule reloads by itself when
  // the connection is back.
  connect(&status_->offline(), &Notifier::changed, this, [this] {
    if (state_ == State::error || state_ == State::offline) setState(offlineNow() ? State::offline : State::error);
  });
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { themeChanged(); });
}

QorScreen::~QorScreen() = default;

QCoro::Task<> QorScreen::load(LoadOptions options) {
  const quint64 generation = ++generation_;
  ++inFlight_;
  QPointer<QorScreen> guard(this);
  if (!options.silent || state_ == State::idle) setState(State::loading);

  Keep keep;
  std::exception_ptr error;
  try {
    keep = co_await fetch(options);
  } catch (...) {
    error = std::current_exception();
  }
  if (!guard) co_return;
  --inFlight_;
  // A newer load owns the screen; this result is not kept.
  if (generation != generation_) co_return;

  if (error) {
    lastError_ = error;
    qor::log("Screen", objectName() + QStringLiteral(" load failed: ") + friendlyErrorText(error));
    const bool showing = state_ == State::content || state_ == State::empty;
    if (!(options.silent && showing)) setState(offlineNow() ? State::offline : State::error);
    Q_EMIT settled();
    co_return;
  }
  lastError_ = nullptr;
  if (keep) keep();
  revisit_->markPageLoaded();
  const State next = isEmpty() ? State::empty : State::content;
  if (next == state_) {
    present();
  } else {
    setState(next);
  }
  Q_EMIT settled();
}

void QorScreen::reload(LoadOptions options) {
  startDetached(load(options));
}

bool QorScreen::reloadDue() {
  return revisit_->pageNeedsReload(revisitMaxAge());
}

void QorScreen::revisited() {
  if (state_ == State::idle) {
    // Never loaded: the first load, once the screen is on view.
    if (isVisible() && !isLoading()) reload();
    return;
  }
  if (!keepsFreshOnRevisit()) return;
  // A load under way brings fresh data by itself, unless what it loads may
  // already be old (a trigger while hidden, a reconnect since).
  if (isLoading() && revisit_->lastLoadedAt() && !revisit_->reloadPending()) return;
  if (!reloadDue()) return;
  reload({.force = false, .silent = true});
}

std::optional<UtcTime> QorScreen::lastLoadedAt() const {
  return revisit_->lastLoadedAt();
}

bool QorScreen::pageVisible() const {
  return revisit_->pageVisible();
}

QString QorScreen::emptyText() const {
  return QStringLiteral("Nothing here yet.");
}

QString QorScreen::errorText(const std::exception_ptr& error) const {
  return friendlyErrorText(error);
}

QWidget* QorScreen::failureView(const std::exception_ptr& error, bool offline, std::function<void()> retry) {
  if (offline) return QorStateView::offline(std::move(retry), this);
  return QorStateView::error(errorText(error), std::move(retry), this);
}

bool QorScreen::offlineNow() const {
  return (status_ && status_->isOffline()) || (lastError_ && isConnectionError(lastError_));
}

void QorScreen::setContent(QWidget* content) {
  if (contentChild_ == content) return;
  if (QWidget* old = contentChild_) {
    // The old content may be the sender of what led here (a button in it).
    old->hide();
    old->setParent(nullptr);
    old->deleteLater();
  }
  contentChild_ = content;
  if (content) {
    content->setParent(content_);
    content_->layout()->addWidget(content);
    content->show();
  }
}

QorKeptScrollArea* QorScreen::setScrolledContent(QWidget* page) {
  auto* area = qobject_cast<QorKeptScrollArea*>(contentChild_.data());
  if (!area) {
    area = new QorKeptScrollArea;
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setContent(area);
  }
  area->replaceContent(page);
  return area;
}

void QorScreen::setState(State state) {
  const bool changed = state != state_;
  // A second load while loading keeps the loading view it has.
  if (!changed && state == State::loading) return;
  state_ = state;
  present();
  if (changed) Q_EMIT stateChanged();
}

void QorScreen::present() {
  presentStateView();
  const bool showsContent = state_ == State::content;
  content_->setVisible(showsContent);
  if (showsContent) showContent();
}

QWidget* QorScreen::createLoadingView() { return QorStateView::loading(this); }

void QorScreen::presentStateView() {
  if (QWidget* old = stateView_) {
    // A state view's own button may have started this (Retry).
    old->hide();
    old->setParent(nullptr);
    old->deleteLater();
  }
  QWidget* view = nullptr;
  switch (state_) {
    case State::idle:
    case State::content:
      break;
    case State::loading:
      view = createLoadingView();
      break;
    case State::empty:
      view = QorStateView::empty(emptyText(), this);
      break;
    case State::error:
    case State::offline: {
      QPointer<QorScreen> self(this);
      view = failureView(lastError_, state_ == State::offline, [self] {
        if (self) self->reload();
      });
      break;
    }
  }
  stateView_ = view;
  if (view) {
    static_cast<QVBoxLayout*>(layout())->addWidget(view, 1);
    view->show();
  }
}

void QorScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Shown while ticker mode is off at its place, it loads when that turns on.
  if (state_ == State::idle && !isLoading() && pageVisible()) reload();
}

void QorScreen::themeChanged() {
  if (state_ != State::idle) present();
}

}  // namespace qor
