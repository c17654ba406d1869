/*
 * Warms a route once the pointer or the focus has stayed on an entry for kDelay, and picks the
 * search field a shortcut should focus. One event filter serves the entry and its descendants: it
 * arms a one-shot timer on enter or focus-in and cancels it on leave or focus-out. Search targets
 * join a shared list when made and leave it when destroyed, so the list stays in creation order.
 */
#include "app/core/shell/prefetch_on_hover.h"

#include "app/core/league/route_prefetch.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <QEvent>

#include <vector>

namespace qor {

PrefetchOnHover::PrefetchOnHover(QWidget* entry, QString route)
    : QObject(entry), entry_(entry), route_(std::move(route)) {
  if (!entry) return;
  entry->installEventFilter(this);
  // Only the children that exist now are watched; a widget added to the entry later is not.
  for (QWidget* child : entry->findChildren<QWidget*>()) child->installEventFilter(this);
}

bool PrefetchOnHover::eventFilter(QObject*, QEvent* event) {
  switch (event->type()) {
    case QEvent::Enter:
    case QEvent::FocusIn:
      arm();
      break;
    case QEvent::Leave:
    case QEvent::FocusOut:
      disarm();
      break;
    default:
      break;
  }
  // Never consumes the event, so the entry's own handling goes on as usual.
  return false;
}

void PrefetchOnHover::arm() {
  timer_ = clock().singleShot(kDelay, [this] {
    try {
      if (auto task = LeaguePrefetch::instance().route(route_)) startDetached(std::move(*task));
    } catch (const std::exception& e) {
      log("Shell", QStringLiteral("hover warm-up failed: %1").arg(QString::fromUtf8(e.what())));
    }
  });
}

namespace {
std::vector<SearchTarget*>& mounted() {
  static std::vector<SearchTarget*> list;
  return list;
}
}  // namespace

SearchTarget::SearchTarget(QWidget* field) : QObject(field), field_(field) {
  mounted().push_back(this);
}

SearchTarget::~SearchTarget() {
  std::erase(mounted(), this);
}

bool SearchTarget::focusCurrent() {
  const auto& list = mounted();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    QWidget* field = (*it)->field_;
    if (!field) continue;
    QWidget* take = nullptr;
    if (field->isEnabled() && field->focusPolicy() != Qt::NoFocus) take = field;
    for (QWidget* child : field->findChildren<QWidget*>()) {
      if (take) break;
      if (child->isEnabled() && child->focusPolicy() != Qt::NoFocus) take = child;
    }
    if (!take) continue;
    take->setFocus(Qt::ShortcutFocusReason);
    return true;
  }
  return false;
}

}  // namespace qor
