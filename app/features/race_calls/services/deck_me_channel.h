#pragma once

#include "app/core/backend/broadcast_senders.h"
#include "app/core/backend/private_topic.h"
#include "app/features/race_calls/models/race_call_records.h"

#include <QJsonObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace qor::backend {
class BackendClient;
}  // namespace qor::backend

namespace qor {

// The signed-in user's own realtime deck channel: what the user's decks and
// other devices select ("select" {"rk"}) and the presses of the deck self
// test ("selftest").
class DeckMeChannel {
 public:
  using EventCallback = std::function<void(const QString& event, const QJsonObject& payload)>;
  using StatusCallback = std::function<void(RaceCallFeedStatus status)>;

  virtual ~DeckMeChannel();
  // Starts delivering the user's events; returns at once. A later join replaces the earlier one.
  virtual void join(EventCallback onEvent, StatusCallback onStatus, QString riderId) = 0;
  // Removes the channel: no callback of the last join runs after it.
  virtual QCoro::Task<> leave() = 0;
};

// "deck-me:" and the rider id.
QString deckMeTopic(const QString& riderId);

// A private broadcast channel: acknowledgements off, own broadcasts not
// echoed, no presence, no retry of its own. Only the rider's own devices
// and the deck service select on it: a "select" that names another sender
// is dropped and logged.
class SupabaseDeckMeChannel : public DeckMeChannel {
 public:
  // `client` (not owned): another signed-in client; the app's when none.
  explicit SupabaseDeckMeChannel(backend::BackendClient* client = nullptr);
  ~SupabaseDeckMeChannel() override;

  void join(EventCallback onEvent, StatusCallback onStatus, QString riderId) override;
  QCoro::Task<> leave() override;

 private:
  PrivateTopic topic_;
  std::shared_ptr<DroppedBroadcastLog> dropped_ = std::make_shared<DroppedBroadcastLog>(QStringLiteral("DeckMe"));
};

}  // namespace qor
