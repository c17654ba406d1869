#pragma once

#include "app/core/account/user_status_service.h"
#include "lib/base/clock.h"

#include <QJsonArray>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

namespace qor {

// A rider's presence as an 8 px dot with a tooltip. Dots do not ask one by
// one: every dot queues its rider, and 50 ms after the first one a single
// read of `rider_statuses` answers for all of them into one cache kept for
// the life of the app. A dot shows what the cache holds when it is built
// and once more 100 ms later; it does not follow the cache afterwards.
class PresenceDot : public QWidget {
  Q_OBJECT
 public:
  explicit PresenceDot(const QString& riderId, double size = 8, QWidget* parent = nullptr);

  void setRiderId(const QString& riderId);
  const QString& riderId() const { return riderId_; }
  UserPresence presence() const { return shown_; }
  QColor dotColor() const;

  static QString labelOf(UserPresence presence);
  // The stored word as a presence: the four names exactly, else offline.
  static UserPresence presenceOfWord(const QJsonValue& word);

  // Internal, shared by all dots.
  static void enqueue(const QString& riderId);
  static QCoro::Task<> flushBatch();

  // Tests: where the rows come from (the ids asked for -> rows with
  // "rider_id" and "status"), and a fresh cache.
  using Fetch = std::function<QCoro::Task<QJsonArray>(QStringList riderIds)>;
  static void setFetchForTesting(Fetch fetch);
  static void resetForTesting();
  static std::optional<UserPresence> cached(const QString& riderId);

  QSize sizeHint() const override { return QSize(8, 8); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void rebuild();

  QString riderId_;
  UserPresence shown_ = UserPresence::offline;
  TimerHandle rebuildLater_;
};

}  // namespace qor
