/*
 * Paints a rider's presence and gathers the lookups of all dots into shared batches. A new dot
 * queues its rider through enqueue(), whose timer runs flushBatch(); that fills the shared cache,
 * and rebuild() copies the cached value into the dot. Flushing does not notify the dots, so a
 * result becomes visible only at a dot's next rebuild.
 */
#include "app/core/widgets/people/presence_dot.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_rule_colors.h"
#include "lib/base/unhandled.h"

#include <QHash>
#include <QJsonObject>
#include <QPainter>

namespace qor {

namespace {

using namespace std::chrono_literals;

// State common to all dots. An id waits in pending until a flush takes it, and reaches the cache
// once that flush has its answer or has failed.
struct Shared {
  QHash<QString, UserPresence> cache;
  QStringList pending;
  TimerHandle batch;
  bool batchPending = false;
  PresenceDot::Fetch fetch;
};

Shared& shared() {
  static Shared s;
  return s;
}

// The ids are taken by value because the coroutine suspends and must own them until the reply
// arrives.
QCoro::Task<QJsonArray> fetchFromBackend(QStringList ids) {
  const backend::RestValues values(ids);
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("rider_statuses"))
                          .select(QStringLiteral("rider_id, status"))
                          .in(QStringLiteral("rider_id"), values)
                          .execute();
  co_return result.rows();
}

}  // namespace

PresenceDot::PresenceDot(const QString& riderId, double, QWidget* parent) : QWidget(parent), riderId_(riderId) {
  setObjectName(QStringLiteral("presence-dot"));
  setFixedSize(8, 8);
  enqueue(riderId_);
  rebuild();
  // The dot that starts a batch leaves about 50 ms for the reply: flush at 50 ms, second look at
  // 100 ms. One built 30 ms later looks again at 130 ms, 80 ms after the flush.
  rebuildLater_ = clock().singleShot(100ms, [this] { rebuild(); });
}

void PresenceDot::setRiderId(const QString& riderId) {
  if (riderId == riderId_) return;
  riderId_ = riderId;
  enqueue(riderId_);
  rebuild();
}

QString PresenceDot::labelOf(UserPresence presence) {
  switch (presence) {
    case UserPresence::online:
      return QStringLiteral("Online");
    case UserPresence::away:
      return QStringLiteral("Away");
    case UserPresence::busy:
      return QStringLiteral("Busy");
    case UserPresence::offline:
      break;
  }
  return QStringLiteral("Offline");
}

UserPresence PresenceDot::presenceOfWord(const QJsonValue& word) {
  // A value that is not a JSON string matches none of the words below and so reads as offline.
  const QString w = word.toString();
  if (w == QStringLiteral("online")) return UserPresence::online;
  if (w == QStringLiteral("away")) return UserPresence::away;
  // The app stores a busy rider as "dnd" (statusWord), so that word is busy too.
  if (w == QStringLiteral("busy") || w == statusWord(UserPresence::busy)) return UserPresence::busy;
  return UserPresence::offline;
}

QColor PresenceDot::dotColor() const {
  return presenceColor(shown_);
}

void PresenceDot::rebuild() {
  // A rider not in the cache looks the same as one known to be offline; cached() tells the two
  // apart.
  shown_ = cached(riderId_).value_or(UserPresence::offline);
  setToolTip(labelOf(shown_));
  setAccessibleName(labelOf(shown_));
  update();
}

void PresenceDot::enqueue(const QString& riderId) {
  Shared& s = shared();
  if (s.cache.contains(riderId) || s.pending.contains(riderId)) return;
  s.pending.push_back(riderId);
  // The first id's timer serves the later ones too: ids queued at 0, 20 and 40 ms all leave at 50
  // ms.
  if (s.batchPending) return;
  s.batchPending = true;
  s.batch = clock().singleShot(50ms, [] { startDetached(flushBatch()); });
}

QCoro::Task<> PresenceDot::flushBatch() {
  Shared& s = shared();
  s.batchPending = false;  // the timer that runs this is spent; the next enqueue starts another
  if (s.pending.isEmpty()) co_return;
  const QStringList ids = s.pending;
  // Emptied before the await, so that ids queued while the request runs form the next batch
  // instead of being lost when this one ends.
  s.pending.clear();
  try {
    QCoro::Task<QJsonArray> request = s.fetch ? s.fetch(ids) : fetchFromBackend(ids);
    const QJsonArray rows = co_await std::move(request);
    for (const QJsonValue& row : rows) {
      const QJsonValue id = row.toObject().value(QStringLiteral("rider_id"));
      if (!id.isString()) break;  // the rest of the batch counts as offline
      shared().cache.insert(id.toString(), presenceOfWord(row.toObject().value(QStringLiteral("status"))));
    }
  } catch (...) {
    // Not retried: the batch's riders read as offline until the app restarts.
  }
  // Every id asked for ends up in the cache, also after a failure, which keeps enqueue() from
  // asking again. If a, b and c were asked and only a has a row, b and c are stored as offline and
  // a keeps its answer.
  for (const QString& id : ids)
    if (!shared().cache.contains(id)) shared().cache.insert(id, UserPresence::offline);
}

void PresenceDot::setFetchForTesting(Fetch fetch) {
  shared().fetch = std::move(fetch);
}

// The fetch override stays in place. The flag has to be cleared along with the timer, or enqueue()
// would wait for a flush that never comes.
void PresenceDot::resetForTesting() {
  Shared& s = shared();
  s.cache.clear();
  s.pending.clear();
  s.batch = TimerHandle();
  s.batchPending = false;
}

std::optional<UserPresence> PresenceDot::cached(const QString& riderId) {
  const auto it = shared().cache.constFind(riderId);
  if (it == shared().cache.constEnd()) return std::nullopt;
  return *it;
}

void PresenceDot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(dotColor());
  p.drawEllipse(QRectF(0, 0, 8, 8));
}

}  // namespace qor
