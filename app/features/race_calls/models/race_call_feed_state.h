#pragma once

#include "app/features/race_calls/models/race_call_records.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace qor {

// The calls and answers of one race's feed: events newest first (by
// sequence, no two sharing a sequence or an id) and each rider's latest
// answer to each call. An immutable value: apply() gives a new state, or
// this very state (sameAs) when the event changes nothing, so a caller can
// tell a duplicate or an unreadable event from news.
class RaceCallFeedState {
 public:
  using Answers = QHash<QString, RaceCallAck>;  // by rider key

  RaceCallFeedState();

  const QList<RaceCallEvent>& events() const { return *events_; }
  const QHash<QString, Answers>& acks() const { return *acks_; }
  bool sameAs(const RaceCallFeedState& other) const { return events_ == other.events_ && acks_ == other.acks_; }

  // "call", "handover" or "ack" with its payload; any other name changes nothing.
  RaceCallFeedState apply(const QString& event, const QJsonObject& payload) const;

  // The answers to a call, oldest first (one without a time first).
  QList<RaceCallAck> answersFor(const QString& callId) const;
  std::optional<RaceCallAnswer> myAnswer(const QString& callId, const std::optional<QString>& meRk) const;
  // The newest event that is not a handover.
  std::optional<RaceCallEvent> lastCall() const;

 private:
  std::shared_ptr<const QList<RaceCallEvent>> events_;
  std::shared_ptr<const QHash<QString, Answers>> acks_;
};

// "ROGER Mira · NEGATIVE Jon · waiting: Ole"; empty when nobody answered and nobody waits.
QString raceCallAnswersLine(const RaceCallEvent& event, const RaceCallFeedState& state,
                            const QList<RaceCallRider>& riders);

}  // namespace qor
