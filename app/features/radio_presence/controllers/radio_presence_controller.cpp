/*
 * Keeps one team's radio state current from two sources: a snapshot read that a timer repeats, and
 * events from the topic the snapshot names. load() drives both, arming the poll after an answer or
 * a failure and joining the topic when a new one appears. Events then arrive through onEvent() and
 * status changes through onStatus(), and a new state is put in place by setState(), which
 * notifies. Speaking and deck talk are ended by timers held per key. The provider at the end
 * shares one object per team through weak pointers.
 */
#include "app/features/radio_presence/controllers/radio_presence_controller.h"

#include "app/features/radio_presence/services/radio_presence_service.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <QHash>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

constexpr qint64 kDeckTalkMinMs = 1000;
constexpr qint64 kDeckTalkMaxMs = 30000;

// The rider key wins over the name. A name is trimmed and lowercased, so " Ann Lee " gives
// "name:ann lee"; deckTalking() builds its keys the same way, and the two must stay in step.
std::optional<QString> deckTalkKey(const QJsonObject& payload) {
  const QJsonValue rk = payload.value(QStringLiteral("rk"));
  if (rk.isString() && !rk.toString().isEmpty()) return QStringLiteral("rk:") + rk.toString();
  const QJsonValue name = payload.value(QStringLiteral("name"));
  if (name.isString() && !name.toString().trimmed().isEmpty())
    return QStringLiteral("name:") + name.toString().trimmed().toLower();
  return std::nullopt;
}

// Whom a "speaking" or "deck_talk" is about, where the payload names an
// account: the rider key of deck talk, the member's account or rider key of
// speaking.
std::optional<QString> subjectOf(const QString& event, const QJsonObject& payload) {
  const auto text = [&payload](const char* key) -> std::optional<QString> {
    const QJsonValue v = payload.value(QLatin1String(key));
    if (!v.isString() || v.toString().trimmed().isEmpty()) return std::nullopt;
    return v.toString();
  };
  if (event == u"deck_talk") return text("rk");
  if (std::optional<QString> account = text("user_id")) return account;
  return text("rk");
}

// Missing, non-numeric or non-finite values get the longest hold. Otherwise 500 becomes 1000,
// 2500.7 becomes 2500 and 45000 becomes 30000.
qint64 deckTalkHoldMs(const QJsonValue& ttl) {
  if (!ttl.isDouble() || !std::isfinite(ttl.toDouble())) return kDeckTalkMaxMs;
  // Clamped in double first: a huge number must not overflow the integer.
  return qint64(std::trunc(std::clamp(ttl.toDouble(), double(kDeckTalkMinMs), double(kDeckTalkMaxMs))));
}

}  // namespace

// Nothing is read or joined yet; that begins with the first load().
RadioPresence::RadioPresence(QString teamId, RadioPresenceApi* api, std::unique_ptr<RadioPresenceFeed> feed,
                             QObject* parent)
    : Notifier(parent),
      teamId_(std::move(teamId)),
      api_(api ? api : &RadioPresenceApi::instance()),
      feed_(feed ? std::move(feed) : std::make_unique<SupabaseRadioPresenceFeed>()) {}

RadioPresence::~RadioPresence() {
  dispose();
}

void RadioPresence::setState(RadioPresenceState state) {
  state_ = std::move(state);
  notify();
}

void RadioPresence::startPoll() {
  // Called after each read that applies, so a running timer is left alone and its rhythm is not
  // restarted by an extra load().
  if (pollTimer_.isActive() || disposed_) return;
  QPointer<RadioPresence> self(this);
  pollTimer_ = clock().periodic(kPollPeriod, [self] {
    if (self) startDetached(self->load());
  });
}

QCoro::Task<> RadioPresence::load() {
  if (disposed_) co_return;
  // Numbers this read. If read 2 starts while read 1 is still waiting, readSeq_ is 2 and the
  // answer to read 1 is dropped below.
  const quint64 mine = ++readSeq_;
  QPointer<RadioPresence> self(this);
  // Held in the coroutine with the team id, so the call does not depend on members of an object
  // that may be destroyed while it waits.
  RadioPresenceApi* api = api_;
  const QString team = teamId_;
  Settled<std::optional<RadioPresenceSnapshot>> read = co_await settle(api->read(team));
  // Must come before any member is touched: after the wait `this` may be gone, and only `self` can
  // tell.
  if (!self || self->disposed_ || mine != self->readSeq_) {
    if (read.failure) log(u"RadioPresence", QStringLiteral("read: ") + errorText(read.failure));
    co_return;
  }
  if (read.failure) {
    log(u"RadioPresence", QStringLiteral("read: ") + errorText(read.failure));
    // A failure replaces only the initial loading state; later ones leave the last known state
    // standing.
    if (state_.source == RadioPresenceSource::loading) setState(RadioPresenceState::unavailable());
    // One failed read must not leave the team without radio for the race:
    // the poll tries again as it would after an answer.
    startPoll();
    co_return;
  }
  // Stored even when the live state is kept below, because onStatus() and the "status" event fall
  // back to its poll members and "presence" takes the own member key from it.
  snapshot_ = std::move(*read.value);
  if (!snapshot_) {
    setState(RadioPresenceState::unavailable());
  } else {
    RadioPresenceState next = RadioPresenceState::fromSnapshot(*snapshot_);
    // While the topic is live it is the authority over a poll answer.
    const bool keepLive = state_.source == RadioPresenceSource::live && next.source == RadioPresenceSource::live &&
                          feedStatus_ == RadioFeedStatus::live;
    // A snapshot that is not linked or has no bot still replaces a live state, as its source is
    // then not live.
    if (!keepLive) setState(std::move(next));
    // Polls repeat the same topic, so the comparison with topic_ keeps them from joining it again.
    if (snapshot_->linked && snapshot_->topic && snapshot_->topic != topic_) {
      topic_ = snapshot_->topic;
      feed_->join(
          [self](const QString& event, const QJsonObject& payload) {
            if (self) self->onEvent(event, payload);
          },
          [self](RadioFeedStatus status) {
            if (self) self->onStatus(status);
          },
          *topic_);
    }
  }
  startPoll();
}

void RadioPresence::onStatus(RadioFeedStatus status) {
  if (disposed_) return;
  feedStatus_ = status;
  // Losing the feed turns a live state into the last polled one. Other changes still notify, since
  // feedStatus() is readable from outside.
  if (status == RadioFeedStatus::unavailable && state_.source == RadioPresenceSource::live && snapshot_)
    setState(RadioPresenceState::pollOf(*snapshot_));
  else
    notify();
}

void RadioPresence::cancelSpeaking() {
  speakingTimers_.clear();
}

void RadioPresence::onEvent(const QString& event, const QJsonObject& payload) {
  if (disposed_) return;
  if (event == u"presence") {
    // The topic's payload is not asked who "me" is; the own key comes from the snapshot, and is
    // none before the first one.
    const std::optional<QString> myK = snapshot_ ? snapshot_->myK() : std::nullopt;
    RadioPresenceState next = state_.withPresence(payload, myK);
    // Without tracking, the next state has nobody speaking, so the pending holds have nothing left
    // to end.
    if (!next.tracksSpeaking) cancelSpeaking();
    setState(std::move(next));
  } else if (event == u"speaking" || event == u"deck_talk") {
    // Each member says only that he himself speaks or talks through a deck key.
    const std::optional<QString> by = broadcastSenderClaim(payload);
    const std::optional<QString> about = subjectOf(event, payload);
    // Only a mismatch between two known names is dropped; an event that names no sender or no
    // subject goes on.
    if (by && about && *by != *about) {
      dropped_.dropped(event, *by, QStringLiteral("speaks for someone else"));
      return;
    }
    if (event == u"speaking")
      onSpeaking(payload);
    else
      onDeckTalk(payload);
  } else if (event == u"status") {
    const QJsonValue live = payload.value(QStringLiteral("live"));
    // Only an explicit false acts; a missing value, another type or true is ignored.
    if (!live.isBool() || live.toBool()) return;
    cancelSpeaking();
    // Done before the new read: with the source no longer live, load() will not keep the old state
    // over its answer.
    setState(snapshot_ ? RadioPresenceState::pollOf(*snapshot_) : RadioPresenceState::unavailable());
    startDetached(load());
  }
}

void RadioPresence::onSpeaking(const QJsonObject& payload) {
  const QJsonValue kv = payload.value(QStringLiteral("k"));
  if (!kv.isString()) return;
  const QString k = kv.toString();
  const QJsonValue onv = payload.value(QStringLiteral("on"));
  const bool on = onv.isBool() && onv.toBool();
  // A repeated "on" starts the hold afresh: events at 0 s and 20 s end the speaking at 50 s.
  // Anything but a true "on" counts as off.
  speakingTimers_.erase(k);
  if (on) {
    QPointer<RadioPresence> self(this);
    speakingTimers_[k] = clock().singleShot(kSpeakingHold, [self, k] {
      if (!self || self->disposed_) return;
      self->speakingTimers_.erase(k);
      const RadioPresenceState next = self->state_.withSpeaking(k, false);
      // Compared first, so a member who has left the list or is already silent causes no
      // notification.
      if (!(next == self->state_)) self->setState(next);
    });
  }
  const RadioPresenceState next = state_.withSpeaking(k, on);
  if (!(next == state_)) setState(next);
}

void RadioPresence::onDeckTalk(const QJsonObject& payload) {
  const std::optional<QString> key = deckTalkKey(payload);
  if (!key) return;
  // Remembers whether the rider was talking, so an "off" for someone who was not stays silent.
  const bool had = deckTalkTimers_.erase(*key) > 0;
  const QJsonValue onv = payload.value(QStringLiteral("on"));
  if (onv.isBool() && onv.toBool()) {
    const qint64 hold = deckTalkHoldMs(payload.value(QStringLiteral("ttl_ms")));
    QPointer<RadioPresence> self(this);
    const QString k = *key;
    // The entry in the map is itself the "talking" mark that deckTalking() looks for; it is not
    // part of the state, hence the plain notify() calls.
    deckTalkTimers_[k] = clock().singleShot(std::chrono::milliseconds(hold), [self, k] {
      if (!self || self->disposed_) return;
      self->deckTalkTimers_.erase(k);
      self->notify();
    });
    notify();
  } else if (had) {
    notify();
  }
}

bool RadioPresence::deckTalking(const QString& name, const std::optional<QString>& rk) const {
  // With a rider key given, the name is not tried as well. An event that carried a key is likewise
  // not found by name alone.
  if (rk) return deckTalkTimers_.count(QStringLiteral("rk:") + *rk) > 0;
  return deckTalkTimers_.count(QStringLiteral("name:") + name.trimmed().toLower()) > 0;
}

// May run twice, from the provider's deleter and again from the destructor; the flag makes the
// second call do nothing.
void RadioPresence::dispose() {
  if (disposed_) return;
  disposed_ = true;
  pollTimer_.cancel();
  speakingTimers_.clear();
  deckTalkTimers_.clear();
  if (topic_) feed_->leave();
}

namespace {

// Weak pointers, so this map does not keep a presence alive.
QHash<QString, std::weak_ptr<RadioPresence>>& heldPresences() {
  static QHash<QString, std::weak_ptr<RadioPresence>> held;
  return held;
}

}  // namespace

std::shared_ptr<RadioPresence> radioPresenceProvider(const QString& teamId) {
  auto& held = heldPresences();
  if (std::shared_ptr<RadioPresence> shared = held.value(teamId).lock()) return shared;
  // Runs when the last holder lets go. Timers and feed stop at once through dispose(), while the
  // object itself goes later from the event loop, since the release may happen inside one of its
  // own notifications.
  std::shared_ptr<RadioPresence> made(new RadioPresence(teamId), [teamId](RadioPresence* presence) {
    auto& all = heldPresences();
    // A newer one for the same team may stand there already.
    if (all.contains(teamId) && all.value(teamId).expired()) all.remove(teamId);
    presence->dispose();
    presence->deleteLater();
  });
  held.insert(teamId, made);
  startDetached(made->load());
  return made;
}

int radioPresenceProviderCount() {
  int count = 0;
  // Entries whose last holder is gone do not count.
  for (const std::weak_ptr<RadioPresence>& p : heldPresences())
    if (!p.expired()) ++count;
  return count;
}

}  // namespace qor
