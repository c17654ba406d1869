#pragma once

#include "app/core/backend/private_topic.h"
#include "app/core/routing/route_arguments.h"
#include "app/features/radio_presence/models/radio_presence.h"

#include <QJsonObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor::backend {
class BackendClient;
}  // namespace qor::backend

namespace qor {

// The team radio's backend calls.
class RadioPresenceApi {
 public:
  virtual ~RadioPresenceApi();
  static RadioPresenceApi& instance();
  static void setInstanceForTesting(RadioPresenceApi* api);

  // "fn_radio_presence" for the team; none when the answer is not an object.
  // Backend errors reach the caller.
  virtual QCoro::Task<std::optional<RadioPresenceSnapshot>> read(QString teamId) = 0;
  // "fn_radio_speaking_want" for one race; backend errors reach the caller.
  virtual QCoro::Task<RadioPoolState> wantSpeaking(RaceDayKind kind, QString raceId) = 0;
};

class SupabaseRadioPresenceApi : public RadioPresenceApi {
 public:
  QCoro::Task<std::optional<RadioPresenceSnapshot>> read(QString teamId) override;
  QCoro::Task<RadioPoolState> wantSpeaking(RaceDayKind kind, QString raceId) override;
};

// The team's realtime radio topic with its events "presence", "speaking",
// "status" and "deck_talk".
class RadioPresenceFeed {
 public:
  using EventCallback = std::function<void(const QString& event, const QJsonObject& payload)>;
  using StatusCallback = std::function<void(RadioFeedStatus status)>;

  virtual ~RadioPresenceFeed();
  // Follows `topic`, leaving the channel of an earlier join first; returns at once.
  virtual void join(EventCallback onEvent, StatusCallback onStatus, QString topic) = 0;
  // No callback of the last join runs after it.
  virtual void leave() = 0;
};

// A private broadcast channel: no acknowledgements, own broadcasts not
// echoed, presence off.
class SupabaseRadioPresenceFeed : public RadioPresenceFeed {
 public:
  // `client` (not owned): another signed-in client; the app's when none.
  explicit SupabaseRadioPresenceFeed(backend::BackendClient* client = nullptr);
  ~SupabaseRadioPresenceFeed() override;

  void join(EventCallback onEvent, StatusCallback onStatus, QString topic) override;
  void leave() override;

 private:
  PrivateTopic topic_;
};

}  // namespace qor
