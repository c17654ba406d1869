/*
 * Tracks whether a page is shown and whether its data is stale, and calls the page's hooks when
 * that changes. Ticker changes drive the shown state. Triggers and reconnects feed a pending flag
 * and the last load time, which the page reads through pageNeedsReload() in its revisit hook and
 * renews through markPageLoaded().
 */
#include "app/core/widgets/page_revisit.h"

#include "app/core/league/league_cache.h"
#include "app/core/backend/connection_status.h"
#include "lib/base/notifier.h"
#include "lib/routing/ticker_mode.h"

#include <QEvent>

namespace qor {

PageRevisit::PageRevisit(QWidget* page, Hook revisited, Hook hidden, std::optional<QList<Notifier*>> triggers)
    : QObject(page), page_(page), revisited_(std::move(revisited)), hidden_(std::move(hidden)) {
  // of() finds the helper by this name among the page's direct children.
  setObjectName(QStringLiteral("page-revisit"));
  // An empty list given by the caller means no triggers; the default stands in only when no list
  // is given.
  const QList<Notifier*> list = triggers ? *triggers : defaultTriggers();
  for (Notifier* trigger : list) {
    if (!trigger) continue;
    triggers_.append(trigger);
    connect(trigger, &Notifier::changed, this, [this] { triggered(); });
  }
  connect(&ConnectionStatus::instance().recoveries(), &Notifier::changed, this, [this] { reconnected(); });
  connect(&routing::TickerMode::instance(), &routing::TickerMode::changed, this, [this] { tickerChanged(); });
  if (page) page->installEventFilter(this);
  attach();
}

PageRevisit::~PageRevisit() = default;

QList<Notifier*> PageRevisit::defaultTriggers() {
  return {&LeagueCache::instance().changes()};
}

PageRevisit* PageRevisit::of(const QWidget* page) {
  return page ? page->findChild<PageRevisit*>(QStringLiteral("page-revisit"), Qt::FindDirectChildrenOnly) : nullptr;
}

UtcTime PageRevisit::now() {
  return clock().now();
}

void PageRevisit::markPageLoaded() {
  lastLoadedAt_ = now();
}

bool PageRevisit::pageNeedsReload(std::chrono::seconds maxAge) {
  // Cleared by the asking itself, so a second call falls back to the age test.
  const bool pending = std::exchange(reloadPending_, false);
  if (pending || !lastLoadedAt_) return true;
  const auto age = now() - *lastLoadedAt_;
  return age >= maxAge;
}

void PageRevisit::attach() {
  visible_ = page_ ? routing::TickerMode::isEnabled(page_) : true;
}

bool PageRevisit::eventFilter(QObject* watched, QEvent* event) {
  // Returning false below lets the page still handle the event itself.
  if (watched == page_ && event->type() == QEvent::ParentChange) attach();
  return false;
}

void PageRevisit::tickerChanged() {
  const bool v = page_ ? routing::TickerMode::isEnabled(page_) : true;
  // The ticker signal is shared by all places, so one that leaves this page's state as it was must
  // not call a hook.
  if (v == visible_) return;
  visible_ = v;
  ++visibleSerial_;
  if (v) {
    revisitSoon();
  } else if (hidden_) {
    hidden_();
  }
}

void PageRevisit::revisitSoon() {
  // After the turn in which the page was shown; a page hidden again (or gone)
  // by then gets no call.
  const quint64 serial = visibleSerial_;
  soon_ = clock().singleShot(Micros(0), [this, serial] {
    if (!page_ || !visible_ || serial != visibleSerial_) return;
    if (revisited_) revisited_();
  });
}

void PageRevisit::triggered() {
  if (!visible_) reloadPending_ = true;
}

void PageRevisit::reconnected() {
  // With no load time, the next pageNeedsReload() answers true whatever the age limit.
  lastLoadedAt_.reset();
  if (visible_) {
    revisitSoon();
  } else {
    reloadPending_ = true;
  }
}

}  // namespace qor
