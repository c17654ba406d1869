/*
 * Joins private broadcast topics and lets several objects on one client share a topic by turns. A
 * join parks the topic's current holder, adds itself to the end of a process-wide list and opens
 * the channel. When the last in the list leaves, the one before it opens again from the request it
 * kept. An object's request lasts from its join to its release, while its channel and listeners
 * exist only during its turn.
 */
#include "app/core/backend/private_topic.h"

#include "app/core/backend/supabase_service.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/realtime_channel.h"
#include "lib/base/log.h"

#include <map>
#include <utility>

namespace qor {

PrivateTopic::PrivateTopic(backend::BackendClient* client, QString logArea, QString logWhat)
    : client_(client), logArea_(std::move(logArea)), logWhat_(std::move(logWhat)) {}

PrivateTopic::~PrivateTopic() {
  drop();
}

// A null client means the service's own, looked up at each call.
backend::BackendClient& PrivateTopic::client() const {
  return client_ ? *client_ : SupabaseService::client();
}

void PrivateTopic::join(const QString& topic, const QStringList& events, EventHandler onEvent, StatusHandler onStatus,
                        std::optional<Replay> replay) {
  joinSized(
      topic, events,
      [onEvent = std::move(onEvent)](const QString& event, const QJsonObject& payload, const QJsonObject& meta,
                                     qsizetype) {
        if (onEvent) onEvent(event, payload, meta);
      },
      std::move(onStatus), replay);
}

namespace {

// The holders of each topic on each client, the one holding the channel last.
using TopicKey = std::pair<const backend::BackendClient*, QString>;
// The pointers are not owned; the destructor takes an object out of its list through drop().
std::map<TopicKey, QList<PrivateTopic*>>& topicHolders() {
  static std::map<TopicKey, QList<PrivateTopic*>> holders;
  return holders;
}

}  // namespace

void PrivateTopic::joinSized(const QString& topic, const QStringList& events, SizedEventHandler onEvent,
                             StatusHandler onStatus, std::optional<Replay> replay) {
  // Ends this object's earlier join first, so it stands in one list at most.
  drop();
  request_ = Request{&client(), topic, events, std::move(onEvent), std::move(onStatus), replay};
  QList<PrivateTopic*>& holders = topicHolders()[{request_->client, topic}];
  // Parking takes the channel from the former holder but leaves its request and its place in the
  // list, which release() needs to open it again.
  if (!holders.isEmpty()) holders.last()->park();
  holders.append(this);
  open();
}

void PrivateTopic::open() {
  if (!request_) return;
  // The context of this turn's registrations; park() and leave() destroy it before they remove the
  // channel.
  listeners_ = std::make_unique<QObject>();
  backend::ChannelOptions options;
  options.isPrivate = true;
  options.broadcastAck = false;
  options.broadcastSelf = false;
  options.presenceKey = QString();
  options.presenceEnabled = false;
  if (request_->replay) {
    options.replaySinceMs = request_->replay->sinceMs;
    options.replayLimit = request_->replay->limit;
  }
  backend::RealtimeChannel* channel = client().realtime().channel(request_->topic, options);
  // The callbacks hold copies of the handler, not references into the request, which release()
  // resets.
  const SizedEventHandler onEvent = request_->onEvent;
  for (const QString& event : request_->events) {
    channel->onSizedBroadcast(event, listeners_.get(), [onEvent, event](const QJsonObject& message, qsizetype bytes) {
      if (!onEvent) return;
      const QJsonValue payload = message.value(QStringLiteral("payload"));
      // A message without an object under "payload" is handed on whole as the payload.
      onEvent(event, payload.isObject() ? payload.toObject() : message,
              message.value(QStringLiteral("meta")).toObject(), bytes);
    });
  }
  const QString prefix = logWhat_.isEmpty() ? QString() : logWhat_ + QStringLiteral(": ");
  channel->subscribe(listeners_.get(), [onStatus = request_->onStatus, area = logArea_, prefix](
                                           backend::RealtimeStatus status, const QString& error) {
    // A close is neither logged nor reported; any other status but Subscribed is logged and
    // reported as false.
    if (status == backend::RealtimeStatus::Closed) return;
    if (status == backend::RealtimeStatus::Subscribed) {
      if (onStatus) onStatus(true);
      return;
    }
    log(area, prefix + backend::realtimeStatusName(status) + QLatin1Char(' ') + error);
    if (onStatus) onStatus(false);
  });
  channel_ = channel;
}

void PrivateTopic::park() {
  listeners_.reset();
  if (!channel_) return;
  QPointer<backend::RealtimeChannel> channel = channel_;
  channel_ = nullptr;
  // The removal runs on by itself; nothing here waits for it.
  QCoro::Task<> removed = client().realtime().removeChannel(channel);
  (void)removed;
}

void PrivateTopic::release() {
  if (!request_) return;
  // Copied before the reset, and built from the client stored at the join so that it matches the
  // key used there.
  const TopicKey key{request_->client, request_->topic};
  request_.reset();
  const auto it = topicHolders().find(key);
  if (it == topicHolders().end()) return;
  QList<PrivateTopic*>& holders = it->second;
  // Tested before the removal changes the last entry. With holders A then B, B's release opens A
  // again; if A goes first, B keeps its channel untouched.
  const bool held = !holders.isEmpty() && holders.last() == this;
  holders.removeAll(this);
  if (holders.isEmpty()) {
    topicHolders().erase(it);
    return;
  }
  // The one before takes the topic again, after this one's leave is on its way.
  if (held) holders.last()->open();
}

void PrivateTopic::drop() {
  park();
  release();
}

// Does what drop() does, but completes only when the channel's removal has finished.
QCoro::Task<> PrivateTopic::leave() {
  QPointer<backend::RealtimeChannel> channel = channel_;
  channel_ = nullptr;
  listeners_.reset();
  if (!channel) {
    release();
    co_return;
  }
  // The leave goes out at once; the holder before this one joins after it.
  QCoro::Task<> removed = client().realtime().removeChannel(channel);
  // Runs before the wait, so the earlier holder need not wait for the removal to finish; no member
  // is used after it.
  release();
  co_await std::move(removed);
}

}  // namespace qor
