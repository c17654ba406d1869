#include "lib/ui/hidden_paint_caches.h"

#include <QHash>
#include <QObject>
#include <QWidget>

namespace qor {

namespace {

// Kept for the life of the process: widgets destroyed on the way out still
// take themselves out of it.
QHash<QWidget*, std::function<void()>>& table() {
  static auto* releases = new QHash<QWidget*, std::function<void()>>;
  return *releases;
}

}  // namespace

void releasePaintCacheWhileHidden(QWidget* owner, std::function<void()> release) {
  if (!owner || !release) return;
  const bool known = table().contains(owner);
  table().insert(owner, std::move(release));
  if (!known) QObject::connect(owner, &QObject::destroyed, [owner] { table().remove(owner); });
}

int releaseHiddenPaintCaches() {
  int released = 0;
  // Copied: a release may destroy or register widgets.
  const QHash<QWidget*, std::function<void()>> now = table();
  for (auto it = now.cbegin(); it != now.cend(); ++it) {
    if (!table().contains(it.key()) || it.key()->isVisible()) continue;
    it.value()();
    ++released;
  }
  return released;
}

}  // namespace qor
