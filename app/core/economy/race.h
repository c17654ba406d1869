#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace qor {

// One row of "races". Times are stage times (local time, read leniently):
// a row whose scheduled time does not read is unreadable; the other times
// are simply absent when they do not read.
struct Race {
  QString id;
  QString name;
  QString tier;  // "league" or "weekday_open"
  QDateTime scheduledAt;
  std::optional<QString> divisionId;
  qint64 entryFee = 0;
  std::optional<qint64> maxRiders;
  qint64 prizePool = 0;
  bool prizePoolFunded = false;
  std::optional<QDateTime> prizePoolSettledAt;
  bool isObligatory = false;
  std::optional<qint64> minDivisionTier;
  std::optional<QString> eventGroup;
  std::optional<QString> zpCategory;
  std::optional<qint64> zpEventId;
  std::optional<QString> world;
  std::optional<QString> routeName;
  std::optional<qint64> laps;
  std::optional<double> distanceKm;
  std::optional<qint64> elevationM;
  std::optional<QString> routeUrl;
  std::optional<QString> description;
  std::optional<QDateTime> cancelledAt;
  std::optional<QDateTime> resultsRecordedAt;
  std::optional<QString> stageId;

  static Race fromMap(const QJsonObject& row);
  bool isLeague() const { return tier == u"league"; }
  bool isWeekday() const { return tier == u"weekday_open"; }
  // A day after the start: when the race's money is settled.
  QDateTime settlesAt() const { return scheduledAt.addSecs(86400); }
};

}  // namespace qor
