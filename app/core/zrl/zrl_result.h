#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace qor {

// "1st", "2nd", "3rd", "11th", "22nd", "112th".
QString zrlOrdinal(qint64 position);

// The team's result of one ZRL race.
struct ZrlResult {
  qint64 teamPosition = 0;
  std::optional<double> teamPoints;
  std::optional<QString> wtrlResultUrl;
  QString source = QStringLiteral("manual");
  std::optional<QString> enteredByName;
  std::optional<QDateTime> enteredAt;  // local; kept, not shown

  // Nothing unless an object whose "team_position" is a number.
  static std::optional<ZrlResult> fromJson(const QJsonValue& value);
  QString positionLabel() const { return zrlOrdinal(teamPosition); }
  // "12", "12.5" (7.25 gives "7.3").
  static QString pointsText(double points);
  // "3rd", "3rd · 42 pts".
  QString line() const;

  bool operator==(const ZrlResult&) const = default;
};

// One rider's place in a race.
struct ZrlPlace {
  qint64 position = 0;
  QString category;

  // Nothing unless an object whose "position" is a number.
  static std::optional<ZrlPlace> fromJson(const QJsonValue& value);
  QString label() const { return zrlOrdinal(position); }
  bool operator==(const ZrlPlace&) const = default;
};

}  // namespace qor
