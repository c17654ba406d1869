#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// One ZRL race of a rider, as the rider's history lists it.
struct ZrlHistoryEntry {
  static constexpr int kMaxEntries = 20;

  QString eventId;
  qint64 position = 0;
  QString category;  // "" when unknown
  std::optional<QString> title;
  std::optional<QDateTime> startsAt;
  std::optional<QString> season;
  std::optional<qint64> round;
  std::optional<qint64> raceNumber;
  std::optional<QString> teamName;

  // None without a non-blank "event_id" and a whole-number "position".
  static std::optional<ZrlHistoryEntry> fromJson(const QJsonValue& value);
  // The entries of an array that read, in order, at most the first twenty;
  // anything else gives none.
  static QList<ZrlHistoryEntry> listFromJson(const QJsonValue& value);
  // "Round 3 · Race 2"; without a round the title, else "ZRL round".
  QString roundLabel() const;
  bool operator==(const ZrlHistoryEntry&) const = default;
};

// One finisher of a ZRL race as read from ZwiftPower.
struct ZrlRiderResult {
  QString category;
  qint64 position = 0;
  std::optional<qint64> finishTimeMs;
  std::optional<qint64> points;
  bool notOnQor = false;  // not a rider of the league (also without a rider id)
  std::optional<QString> riderId;  // only for riders of the league
  std::optional<QString> name;
  std::optional<QString> avatarUrl;
  bool ownTeam = false;

  // None without a non-blank "category" and a whole-number "position".
  static std::optional<ZrlRiderResult> fromJson(const QJsonValue& value);
  bool operator==(const ZrlRiderResult&) const = default;
};

// The riders' results of one ZRL race ("fn_zrl_round_results").
struct ZrlRoundResults {
  QString eventId;
  std::optional<QString> zpEventId;
  std::optional<QDateTime> fetchedAt;
  bool canSet = false;
  bool canForce = false;
  qint64 matched = 0;
  qint64 notInAppCount = 0;  // "not_on_qor"
  QList<ZrlRiderResult> rows;

  // `askedEventId` stands in for a missing "event_id"; an answer that is not
  // an object gives the asked event with nothing else.
  static ZrlRoundResults fromJson(const QString& askedEventId, const QJsonValue& value);
  bool operator==(const ZrlRoundResults&) const = default;
};

}  // namespace qor
