#pragma once

#include "app/core/backend/broadcast_senders.h"
#include "app/features/radio_presence/models/radio_presence.h"
#include "lib/base/clock.h"
#include "lib/base/notifier.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>

namespace qor {

class RadioPresenceApi;
class RadioPresenceFeed;

// The radio presence of one team: a snapshot read through the backend, read
// again every 90 s, and the team's realtime radio topic on top of it. Who
// speaks is held for 30 s after a "speaking" event unless another one ends
// it; deck talk for the event's time to live (1 to 30 s). A "speaking" or
// "deck_talk" whose sender claims to speak for someone else is dropped and
// logged. Notifies on every change of state, feed status or deck talk.
// Whoever made it disposes it.
class RadioPresence : public Notifier {
  Q_OBJECT
 public:
  static constexpr std::chrono::seconds kPollPeriod{90};
  static constexpr std::chrono::seconds kSpeakingHold{30};

  // `api` (not owned): the shared one when none; `feed`: the backend's topic when none.
  explicit RadioPresence(QString teamId, RadioPresenceApi* api = nullptr,
                         std::unique_ptr<RadioPresenceFeed> feed = nullptr, QObject* parent = nullptr);
  ~RadioPresence() override;

  const QString& teamId() const { return teamId_; }
  const RadioPresenceState& state() const { return state_; }
  std::optional<RadioFeedStatus> feedStatus() const { return feedStatus_; }
  const std::optional<RadioPresenceSnapshot>& snapshot() const { return snapshot_; }
  bool polling() const { return pollTimer_.isActive(); }

  // Reads the snapshot; never fails. Only the newest started read applies.
  QCoro::Task<> load();
  // Whether the rider (by key, else by name) talks through a deck key now.
  bool deckTalking(const QString& name, const std::optional<QString>& rk = std::nullopt) const;
  void dispose();
  bool disposed() const { return disposed_; }

 private:
  void setState(RadioPresenceState state);
  void startPoll();
  void onEvent(const QString& event, const QJsonObject& payload);
  void onStatus(RadioFeedStatus status);
  void onSpeaking(const QJsonObject& payload);
  void onDeckTalk(const QJsonObject& payload);
  void cancelSpeaking();

  QString teamId_;
  RadioPresenceApi* api_;
  std::unique_ptr<RadioPresenceFeed> feed_;
  RadioPresenceState state_;
  std::optional<RadioFeedStatus> feedStatus_;
  std::optional<RadioPresenceSnapshot> snapshot_;
  std::optional<QString> topic_;
  TimerHandle pollTimer_;
  std::map<QString, TimerHandle> speakingTimers_;  // by member key
  std::map<QString, TimerHandle> deckTalkTimers_;  // by "rk:<key>" or "name:<name>"
  bool disposed_ = false;
  quint64 readSeq_ = 0;
  DroppedBroadcastLog dropped_{QStringLiteral("RadioPresence")};
};

// The team's shared presence: one object per team id while anything holds
// it, its first read started when it is made, disposed with its last holder.
std::shared_ptr<RadioPresence> radioPresenceProvider(const QString& teamId);
// Tests: how many teams' presences are held now.
int radioPresenceProviderCount();

}  // namespace qor
