#pragma once

#include "lib/base/error.h"

#include <QDateTime>
#include <algorithm>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// The signed-in rider's link to the training service, as
// "fn_intervals_my_status" reports it; having one means being linked.
struct IntervalsStatus {
  QString athleteId;
  std::optional<QString> athleteName;  // trimmed, never blank
  QString status = QStringLiteral("active");
  std::optional<QDateTime> lastSyncAt;
  std::optional<QString> lastError;  // "invalid_key", "decrypt_failed", another code
  bool shareFitness = false;
  std::optional<QDateTime> sharePausedAt;
  int days = 0;
  int activities = 0;

  bool needsReconnect() const { return status == u"needs_reconnect"; }

  // A value of another type than the record's fails (RecordFormatError).
  static IntervalsStatus fromJson(const QJsonObject& row);
};

// The answer of a successful connect.
struct IntervalsConnectResult {
  QString athleteId;
  std::optional<QString> athleteName;  // as it came

  static IntervalsConnectResult fromJson(const QJsonObject& row);
};

// The answer of a sync: "synced", "invalid_key", "decrypt_failed" or an
// unreachable service's code.
struct IntervalsSyncResult {
  int days = 0;
  int activities = 0;
  QString sync;

  static IntervalsSyncResult fromJson(const QJsonObject& row);
};

// A refusal of the link's edge function, with the rider's text for it.
class IntervalsException : public Error {
 public:
  IntervalsException(QString error, std::optional<QString> reason);

  const QString& error() const { return error_; }
  const std::optional<QString>& reason() const { return reason_; }
  QString toString() const override { return message(); }

  // From an answer object, a text holding one, or anything else.
  static IntervalsException fromResponse(const QJsonValue& value);
  // The rider's text for a code and reason.
  static QString messageFor(const QString& error, const std::optional<QString>& reason);

 private:
  QString error_;
  std::optional<QString> reason_;
};

// One calendar day of training load.
struct TrainingDay {
  QDateTime day;
  std::optional<double> ctl;  // fitness
  std::optional<double> atl;  // fatigue
  std::optional<QDateTime> syncedAt;

  // Fitness minus fatigue, where both are known.
  std::optional<double> form() const {
    if (!ctl || !atl) return std::nullopt;
    return *ctl - *atl;
  }

  // "day" is required and strict; a malformed row fails (RecordFormatError).
  static TrainingDay fromJson(const QJsonObject& row);
};

namespace training {

// A rider's best-power curve over one window ("90d", "season", "all"): one
// row of "rider_power_profile". `secs` and `watts` are parallel; a row whose
// lists differ in length is cut to the shorter (and the mismatch logged).
struct PowerProfile {
  QString window;
  QList<int> secs;
  QList<std::optional<double>> watts;
  std::optional<QDateTime> sampledAt;

  // The largest known watts, 0 when none.
  double maxWatts() const;
  // No known watts at all (also for empty lists).
  bool isEmpty() const;
  // The number of points both lists hold.
  qsizetype size() const { return std::min(secs.size(), watts.size()); }

  static PowerProfile fromJson(const QJsonObject& row);
};

}  // namespace training

namespace training {

// How long ago `time` was, from the app clock's now, in whole units rounded
// down: "just now" under a minute (and for a time ahead of the clock),
// "{n} min ago" under an hour, "{n} h ago" under 48 hours, then "{n} days ago".
QString agoText(const QDateTime& time);

}  // namespace training

// "last synced " and the agoText of `time`.
QString lastSyncedText(const QDateTime& time);

}  // namespace qor
