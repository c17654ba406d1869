#pragma once

#include "app/core/backend/private_topic.h"
#include "app/features/ds_live/services/live_race_source.h"

#include <QJsonObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

namespace qor::backend {
class BackendClient;
}  // namespace qor::backend

namespace qor {

// The realtime channel of one live race: holds at most one joined channel.
class LiveChannel {
 public:
  // `wireBytes`: the UTF-8 size of the socket frame that carried the message,
  // known before anything of it is read.
  using MessageHandler = std::function<void(const QJsonObject& message, qsizetype wireBytes)>;
  using StatusHandler = std::function<void(LiveSourceStatus status)>;

  virtual ~LiveChannel();
  // Joins `topic` (dropping a channel held before) and hands each "frame"
  // message and each subscription outcome on.
  virtual void join(QString topic, MessageHandler onMessage, StatusHandler onStatus) = 0;
  // Lets go of the held channel; no handler of the last join runs after it.
  virtual QCoro::Task<> leave() = 0;
};

// A private broadcast channel: acknowledgements off, own broadcasts not
// echoed, no presence; the backend decides who may join.
class SupabaseLiveChannel : public LiveChannel {
 public:
  // `client` (not owned): another signed-in client; the app's when none.
  explicit SupabaseLiveChannel(backend::BackendClient* client = nullptr);
  ~SupabaseLiveChannel() override;

  void join(QString topic, MessageHandler onMessage, StatusHandler onStatus) override;
  QCoro::Task<> leave() override;

 private:
  PrivateTopic topic_;
};

}  // namespace qor
