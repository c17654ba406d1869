#pragma once

#include "app/core/lineups/race_role.h"
#include "app/features/race_calls/models/race_call_words.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace qor {

// A rider's answer to a call.
enum class RaceCallAnswer { roger, negative };
QString raceCallAnswerKey(RaceCallAnswer answer);    // "roger", "negative"
QString raceCallAnswerLabel(RaceCallAnswer answer);  // "ROGER", "NEGATIVE"
QString raceCallAnswerEmoji(RaceCallAnswer answer);
std::optional<RaceCallAnswer> raceCallAnswerFromKey(const QString& key);

// The state of a race's realtime call feed.
enum class RaceCallFeedStatus { idle, connecting, live, unavailable };

// The user's text for a call or an answer that did not go out.
QString raceCallFailureText();

// The sender's role in words ("ds" -> "DS", none -> "Staff").
QString raceCallSenderLabel(const std::optional<QString>& roleKey);

// One rider of a race's call context: a starter has a slot, a reserve none.
struct RaceCallRider {
  QString name = QStringLiteral("Rider");
  QString rk;
  std::optional<qint64> slot;
  std::optional<qint64> rank;
  std::optional<RaceRole> role;
  bool me = false;

  static RaceCallRider fromJson(const QJsonObject& json);
  bool starter() const { return slot.has_value(); }
  QString chipLabel() const;
};

// Who has the call for the race.
struct RaceCallHolder {
  QString name;
  QString label;
  bool me = false;

  QString line() const;
  bool operator==(const RaceCallHolder&) const = default;
};

// One "call" or "handover" event of the feed.
struct RaceCallEvent {
  QString id;
  qint64 seq = 0;
  QString call;
  QString text;
  RaceCallTargetKind targetKind = RaceCallTargetKind::all;
  std::optional<QString> targetRk;
  std::optional<QString> targetName;
  QList<std::pair<QString, QString>> riders;  // (name, rk) a role call reaches
  std::optional<QString> byName;
  std::optional<QString> byRole;
  std::optional<QString> byRk;
  std::optional<QDateTime> at;

  static std::optional<RaceCallEvent> fromPayload(const QJsonValue& payload);

  bool handover() const { return call == u"handover"; }
  QString senderLabel() const { return raceCallSenderLabel(byRole); }
  // Never for its own sender.
  bool isForMe(const std::optional<QString>& meRk, bool meInLineup) const;
  // The rider keys the call reaches, in first-seen order; never its sender.
  QStringList recipients(const QList<RaceCallRider>& riders) const;
  RaceCallHolder holderFor(const std::optional<QString>& meRk, const std::optional<QString>& handoverLabel) const;
  // "DS Mara · 19:04:05" (local time).
  QString footer() const;
};

// One "ack" event: a rider's answer to a call.
struct RaceCallAck {
  QString callId;
  QString rk;
  QString name = QStringLiteral("Rider");
  RaceCallAnswer answer = RaceCallAnswer::roger;
  std::optional<QDateTime> at;

  static std::optional<RaceCallAck> fromPayload(const QJsonValue& payload);
};

// The call context of one race for the signed-in user.
struct RaceCallContext {
  QString kind = QStringLiteral("zrl");
  QString raceId;
  QString topic;
  std::optional<QDateTime> startsAt;
  bool open = false;
  bool published = false;
  bool sender = false;
  std::optional<QString> senderReason;
  std::optional<QString> senderLabel;
  std::optional<QString> meRk;
  std::optional<QString> meName;
  bool meInLineup = false;
  QList<RaceCallRider> targets;
  QList<RaceRole> roles;
  std::optional<RaceCallHolder> holder;
  std::optional<RaceCallRider> roadCaptain;
  bool discord = false;

  static std::optional<RaceCallContext> fromJson(const QJsonValue& json);

  RaceCallContext copyWith(std::optional<RaceCallHolder> newHolder) const;
  std::optional<RaceCallRider> riderByRk(const QString& rk) const;
  std::optional<RaceCallRider> leader() const;
  QList<RaceCallRider> starters() const;
  QList<RaceCallRider> reserves() const;
};

// The addressee chosen on a call pad.
struct RaceCallSelection {
  std::optional<RaceCallRider> rider;
  std::optional<RaceRole> role;
  RaceCallTargetKind kind = RaceCallTargetKind::all;

  // The target map sent with a call; none for a rider selection without a
  // rider or a role selection without a role. A rider is addressed by key
  // whenever it has one: a slot names whoever holds it when the backend
  // reads it, which after a republished line-up may be someone else.
  std::optional<QJsonObject> json() const;
  bool operator==(const RaceCallSelection& other) const;
};
size_t qHash(const RaceCallSelection& selection, size_t seed = 0);

// The outcome of sending or answering a call.
struct RaceCallResult {
  bool ok = false;
  std::optional<QString> code;
  std::optional<QString> reason;
  std::optional<QJsonObject> call;
  std::optional<QJsonObject> handover;
  std::optional<QJsonObject> ack;
  std::optional<QString> discord;

  static RaceCallResult fromJson(const QJsonValue& json);
  static RaceCallResult failure();
};

}  // namespace qor
