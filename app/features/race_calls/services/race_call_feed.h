#pragma once

#include "app/core/backend/private_topic.h"
#include "app/features/race_calls/models/race_call_records.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

namespace qor::backend {
class BackendClient;
}  // namespace qor::backend

namespace qor {

// How an event reached the feed: `replayed` when the channel handed it on
// from its history at the join rather than as it was sent.
struct RaceCallDelivery {
  bool replayed = false;
};

// The realtime stream of one race's call events ("call", "handover", "ack").
class RaceCallFeed {
 public:
  using EventCallback =
      std::function<void(const QString& event, const QJsonObject& payload, RaceCallDelivery delivery)>;
  using StatusCallback = std::function<void(RaceCallFeedStatus status)>;

  virtual ~RaceCallFeed();
  // Starts delivering the race's events, replaying those sent since `since`;
  // returns at once. A later join replaces the earlier subscription.
  virtual void join(EventCallback onEvent, StatusCallback onStatus, QDateTime since, QString topic) = 0;
  // Stops delivery: no callback of the last join runs after it.
  virtual QCoro::Task<> leave() = 0;
};

// One private broadcast channel a race: acknowledgement off, own broadcasts
// not echoed, no presence, the last 25 messages since `since` replayed.
class SupabaseRaceCallFeed : public RaceCallFeed {
 public:
  static constexpr int kReplayLimit = 25;

  // `client` (not owned): another signed-in client; the app's when none.
  explicit SupabaseRaceCallFeed(backend::BackendClient* client = nullptr);
  ~SupabaseRaceCallFeed() override;

  void join(EventCallback onEvent, StatusCallback onStatus, QDateTime since, QString topic) override;
  QCoro::Task<> leave() override;

 private:
  PrivateTopic topic_;
};

// Whole milliseconds since the Unix epoch, rounded towards earlier times.
qint64 raceCallReplayMs(const QDateTime& since);

}  // namespace qor
