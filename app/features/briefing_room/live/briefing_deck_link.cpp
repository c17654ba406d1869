/*
 * Ties a live briefing to the Stream Deck hub. start brings the hub up, takes the press focus,
 * sends the race and joins the user's context channel; after that onHub passes key presses to the
 * callback and onContext forwards channel payloads to the hub. dispose takes this down again,
 * called by the owner or by the destructor. Both are coroutines that can overlap, so the flags
 * tell each of them which steps the other has already taken.
 */
#include "app/features/briefing_room/live/briefing_deck_link.h"

#include "app/features/race_calls/race_calls_api.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/deck/shared_deck_hub.h"

#include <QPointer>

namespace qor {

namespace {

const QString kArea = QStringLiteral("BriefingDeck");

// Waits for one of dispose's operations and logs how it failed.
QCoro::Task<> logStopFailure(QCoro::Task<> operation) {
  // settle hands a thrown error back as a value, so a failed leave does not keep dispose from
  // waiting for the stop.
  const Settled<> settled = co_await settle(std::move(operation));
  if (settled.failure) log(kArea, QStringLiteral("stop: ") + errorText(settled.failure));
}

// The by-value shared_ptr lives in the coroutine frame and keeps the hub alive until stop has
// finished.
QCoro::Task<> stopHub(std::shared_ptr<deck::DeckHubHandle> hub) {
  co_await hub->stop();
}

QCoro::Task<> leaveChannel(std::shared_ptr<MeContextChannel> channel) {
  co_await channel->leave();
}

}  // namespace

BriefingDeckLink::BriefingDeckLink(PressCallback onPress, QObject* parent)
    : BriefingDeckLink(std::move(onPress), defaultDeckHub(), std::make_unique<SupabaseMeContextChannel>(),
                       currentDeckUserId(), parent) {}

BriefingDeckLink::BriefingDeckLink(PressCallback onPress, std::unique_ptr<deck::DeckHubHandle> hub,
                                   std::unique_ptr<MeContextChannel> contextChannel, std::optional<QString> userId,
                                   QObject* parent)
    : QObject(parent),
      hub_(std::move(hub)),
      contextChannel_(std::move(contextChannel)),
      userId_(std::move(userId)),
      onPress_(std::move(onPress)) {}

BriefingDeckLink::~BriefingDeckLink() {
  // What dispose awaits holds the hub and the channel in its own frame.
  if (!disposed_) startDetached(dispose());
}

QCoro::Task<> BriefingDeckLink::start(RaceDayKind kind, QString raceId) {
  return start(raceDayKindName(kind), std::move(raceId));
}

QCoro::Task<> BriefingDeckLink::start(QString kind, QString raceId) {
  if (started_ || disposed_) co_return;
  // Set before the first wait, so a second call made while the hub is starting returns at once.
  started_ = true;
  // Without a hub the context channel is not joined either, as onContext would have nowhere to
  // send.
  if (!hub_) co_return;
  // Held by this frame: a link that goes while the hub starts still stops it.
  const std::shared_ptr<deck::DeckHubHandle> hub = hub_;
  QPointer<BriefingDeckLink> self(this);
  bool ok = false;
  std::optional<QString> failure;
  try {
    ok = co_await hub->start();
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (failure) {
    log(kArea, QStringLiteral("hub: ") + *failure);
    co_return;
  }
  if (!ok) co_return;
  // self is tested first: the link may have been deleted during the wait, and disposed_ could then
  // not be read. dispose skips a hub not yet marked as started, so stopping it falls to this
  // frame.
  if (!self || disposed_) {
    co_await hub->stop();
    co_return;
  }
  hubStarted_ = true;
  DeckPressFocus::enter(this);
  subscription_ = connect(hub.get(), &deck::DeckHubHandle::message, this, &BriefingDeckLink::onHub);
  hub->send(QStringLiteral("race"), {{QStringLiteral("kind"), kind}, {QStringLiteral("id"), raceId}});
  if (userId_ && contextChannel_) {
    contextJoined_ = true;
    // The channel can outlive the link while leave is still running, hence the check of self in
    // the callback.
    contextChannel_->join(
        [self](const QJsonObject& payload) {
          if (self) self->onContext(payload);
        },
        *userId_);
  }
}

QCoro::Task<> BriefingDeckLink::dispose() {
  if (disposed_) co_return;
  disposed_ = true;
  DeckPressFocus::leave(this);
  if (hubStarted_)
    hub_->send(QStringLiteral("context"),
               {{QStringLiteral("payload"), QJsonObject{{QStringLiteral("v"), 1}, {QStringLiteral("context"), QStringLiteral("none")}}}});
  QObject::disconnect(std::exchange(subscription_, {}));
  // Started together, then awaited: the link may go while they run.
  std::optional<QCoro::Task<>> leaving;
  std::optional<QCoro::Task<>> stopping;
  if (contextJoined_ && contextChannel_) leaving.emplace(logStopFailure(leaveChannel(contextChannel_)));
  if (hubStarted_ && hub_) stopping.emplace(logStopFailure(stopHub(hub_)));
  // From the first wait on, just locals are used, because the members may be gone.
  if (leaving) co_await std::move(*leaving);
  if (stopping) co_await std::move(*stopping);
}

void BriefingDeckLink::onHub(const deck::DeckHubMessage& message) {
  if (disposed_ || message.type != u"press" || !DeckPressFocus::has(this)) return;
  const QJsonValue action = message.data.value(QStringLiteral("action"));
  if (action.isString() && onPress_) onPress_(action.toString());
}

void BriefingDeckLink::onContext(const QJsonObject& payload) {
  if (disposed_ || !hubStarted_ || !hub_) return;
  const QJsonValue context = payload.value(QStringLiteral("context"));
  // Other contexts are dropped; an accepted payload is forwarded whole.
  if (context != QJsonValue(QStringLiteral("briefing")) && context != QJsonValue(QStringLiteral("none"))) return;
  hub_->send(QStringLiteral("context"), {{QStringLiteral("payload"), payload}});
}

}  // namespace qor
