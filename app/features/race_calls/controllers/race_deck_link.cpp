/*
 * All selection changes meet in selection_. A write by the app reaches onSelection through the
 * notifier and is sent on from there; onHub and onDeckMe write through setRemote, which mutes
 * onSelection, and forward the value to the other side themselves. Reports to the deck service run
 * over a Reports block shared with the coroutine in flight, so they do not depend on the link's
 * lifetime. Hub messages arrive only after start() has brought the handle up, and dispose() moves
 * the channel and hub into its own frame before it waits.
 */
#include "app/features/race_calls/controllers/race_deck_link.h"

#include "app/features/race_calls/controllers/deck_press_focus.h"
#include "app/features/race_calls/services/deck_api.h"
#include "app/features/race_calls/services/deck_me_channel.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/deck/shared_deck_hub.h"

#include <QPointer>

namespace qor {

namespace {

const QString kArea = QStringLiteral("DeckLink");

deck::DeckHubFields selectFields(const std::optional<QString>& rk) {
  // No selection is sent as an explicit null, so the "rk" field is present in each select message.
  return {{QStringLiteral("rk"), rk ? QJsonValue(*rk) : QJsonValue(QJsonValue::Null)}};
}

deck::DeckHubFields raceFields(RaceDayKind kind, const QString& raceId) {
  return {{QStringLiteral("kind"), raceDayKindName(kind)}, {QStringLiteral("id"), raceId}};
}

// Waits for one of dispose's operations and logs how it failed.
QCoro::Task<> logStopFailure(QCoro::Task<> operation) {
  const Settled<> settled = co_await settle(std::move(operation));
  if (settled.failure) log(kArea, QStringLiteral("stop: ") + errorText(settled.failure));
}

}  // namespace

struct RadeVaziLink::Reports {
  // The newest selection not reported yet (a selection may be none).
  std::optional<std::optional<QString>> pending;
  bool inFlight = false;
};

RadeVaziLink::RadeVaziLink(std::unique_ptr<DeckMeChannel> channel, std::unique_ptr<deck::DeckHubHandle> hub,
                           PressCallback onPress, std::optional<QString> riderId, QObject* parent)
    : QObject(parent),
      channel_(std::move(channel)),
      hub_(std::move(hub)),
      onPress_(std::move(onPress)),
      riderId_(std::move(riderId)),
      selection_(std::make_unique<Selection>()),
      reports_(std::make_shared<Reports>()) {
  selectionSubscription_ = connect(selection_.get(), &Notifier::changed, this, &RadeVaziLink::onSelection);
}

RadeVaziLink::~RadeVaziLink() {
  // Everything dispose does after its first wait lives in its own frame.
  if (!disposed_) startDetached(dispose());
}

QCoro::Task<> RadeVaziLink::start(RaceDayKind kind, QString raceId) {
  if (started_ || disposed_) co_return;
  // Set before the first wait, so a second start() during the hub's start returns at once.
  started_ = true;
  if (riderId_ && channel_) {
    QPointer<RadeVaziLink> self(this);
    channel_->join(
        [self](const QString& event, const QJsonObject& payload) {
          if (self) self->onDeckMe(event, payload);
        },
        [](RaceCallFeedStatus) {}, *riderId_);
  }
  if (!hub_) co_return;
  QPointer<RadeVaziLink> self(this);
  // dispose() can move the handle out of hub_ and destroy it while this coroutine waits, so the
  // handle is watched on its own.
  QPointer<deck::DeckHubHandle> handle = hub_.get();
  bool ok = false;
  std::optional<QString> failure;
  try {
    ok = co_await handle->start();
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (failure) {
    log(kArea, QStringLiteral("hub: ") + *failure);
    co_return;
  }
  // The order matters: disposed_ is a member, so it may be read only once self has shown that the
  // link still exists.
  if (!ok || !self || disposed_ || !handle) co_return;
  // Focus is taken only once the hub runs, because presses arrive through it; taking it earlier
  // would silence the owner below for a link that cannot act.
  DeckPressFocus::enter(this);
  // Connected before the first send, so that a message the hub gives in reply finds its listener.
  hubSubscription_ = connect(handle.data(), &deck::DeckHubHandle::message, this, &RadeVaziLink::onHub);
  handle->send(QStringLiteral("race"), raceFields(kind, raceId));
  if (const std::optional<QString> rk = selection_->value()) handle->send(QStringLiteral("select"), selectFields(rk));
}

QCoro::Task<> RadeVaziLink::dispose() {
  if (disposed_) co_return;
  disposed_ = true;
  DeckPressFocus::leave(this);
  QObject::disconnect(selectionSubscription_);
  QObject::disconnect(std::exchange(hubSubscription_, {}));
  // Moved here, so the operations outlive the link if it goes meanwhile.
  std::unique_ptr<DeckMeChannel> channel = riderId_ && started_ ? std::move(channel_) : nullptr;
  std::unique_ptr<deck::DeckHubHandle> hub = std::move(hub_);
  std::optional<QCoro::Task<>> leaving;
  std::optional<QCoro::Task<>> stopping;
  // Both operations begin before either is awaited, so a slow leave does not delay the hub's stop.
  if (channel) leaving.emplace(logStopFailure(channel->leave()));
  if (hub) stopping.emplace(logStopFailure(hub->stop()));
  // The last use of a member. When the destructor starts this coroutine, the members are gone once
  // it first waits, so the lines below use only locals.
  selection_->disconnect();
  if (leaving) co_await std::move(*leaving);
  if (stopping) co_await std::move(*stopping);
}

void RadeVaziLink::onHub(const deck::DeckHubMessage& message) {
  if (disposed_) return;
  if (message.type == u"press") {
    const QJsonValue action = message.data.value(QStringLiteral("action"));
    // Several links can hear the same press; the focus check lets just the top-most one act on it.
    if (action.isString() && DeckPressFocus::has(this) && onPress_) onPress_(action.toString());
    return;
  }
  if (message.type == u"select") {
    const QJsonValue value = message.data.value(QStringLiteral("rk"));
    // From the hub, anything but a string clears the selection, whereas onDeckMe ignores values of
    // other types.
    const std::optional<QString> rk = value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
    if (rk == selection_->value()) return;
    setRemote(rk);
    // A deck client's choice goes to the deck service, not back to the hub.
    if (riderId_) report(rk);
  }
}

void RadeVaziLink::onDeckMe(const QString& event, const QJsonObject& payload) {
  if (disposed_ || event != u"select") return;
  const QJsonValue value = payload.value(QStringLiteral("rk"));
  // A missing or null "rk" clears the selection; a value such as 7 is malformed and leaves it
  // alone.
  if (!value.isUndefined() && !value.isNull() && !value.isString()) return;
  const std::optional<QString> rk = value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
  if (rk == selection_->value()) return;
  setRemote(rk);
  // Another device's choice goes to the local decks, not back to the deck service.
  if (hub_) sendSelect(rk);
}

void RadeVaziLink::onSelection() {
  // Values written by setRemote are forwarded by their receiver, so sending them here as well
  // would echo them to where they came from.
  if (remoteUpdate_ || disposed_) return;
  const std::optional<QString> rk = selection_->value();
  if (hub_) sendSelect(rk);
  if (riderId_) report(rk);
}

void RadeVaziLink::setRemote(const std::optional<QString>& rk) {
  // The flag has to stay up for the whole of setValue, whose notification calls onSelection. The
  // destructor lowers it on every way out, also when a listener throws.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{remoteUpdate_};
  remoteUpdate_ = true;
  selection_->setValue(rk);
}

void RadeVaziLink::sendSelect(const std::optional<QString>& rk) {
  hub_->send(QStringLiteral("select"), selectFields(rk));
}

void RadeVaziLink::report(const std::optional<QString>& rk) {
  reports_->pending = rk;
  pumpReports(reports_);
}

void RadeVaziLink::pumpReports(const std::shared_ptr<Reports>& reports) {
  if (reports->inFlight || !reports->pending) return;
  reports->inFlight = true;
  // The slot is emptied before the send, so a selection made meanwhile can wait in it. It holds
  // one value: choosing A, then B and C while A is under way, sends A and then C.
  std::optional<QString> rk = *std::exchange(reports->pending, std::nullopt);
  startDetached(sendReport(reports, std::move(rk)));
}

QCoro::Task<> RadeVaziLink::sendReport(std::shared_ptr<Reports> reports, std::optional<QString> rk) {
  // appSelect logs its own failures; anything else must not end the chain.
  const Settled<> sent = co_await settle(DeckApi::instance().appSelect(std::move(rk)));
  if (sent.failure) log(kArea, QStringLiteral("select: ") + errorText(sent.failure));
  // Must be lowered before pumping, which returns at once while a report is in flight. The shared
  // pointer in this frame keeps the slot alive without the link.
  reports->inFlight = false;
  pumpReports(reports);
}

}  // namespace qor
