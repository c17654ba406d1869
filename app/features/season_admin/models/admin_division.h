#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace qor {

// One division of a season as the league admins edit it.
struct AdminDivision {
  std::optional<QString> id;
  QString name;
  int tier = 1;
  int promotionSpots = 0;
  int relegationSpots = 0;
  int minRosterSize = 1;
  int maxRosterSize = 999;
  std::optional<double> minRiderZrs;
  std::optional<double> maxRiderZrs;
  std::optional<double> minTeamZrsTotal;
  std::optional<double> maxTeamZrsTotal;
  std::optional<qint64> salaryCapCredits;
  double prizePool = 0;

  // A "divisions" row. Fails (RecordFormatError) on an "id" or "name" that is
  // no text, any other column that is no number, a number that is not finite,
  // or an integer column beyond the 32-bit range (the cap: beyond 64 bits).
  static AdminDivision fromRow(const QJsonObject& row);
  // "↑1 ↓1 · roster 1–999 · rider ZRS open · team ZRS open · cap none · prize 0"
  QString summary() const;
  static QString range(const std::optional<double>& lower, const std::optional<double>& upper);
  // 5.0 as "5", 5.5 as "5.5".
  static QString num(double value);
  // Whether every number is finite (a form may build one that is not).
  bool numbersFinite() const;

  bool operator==(const AdminDivision&) const = default;
};

// The league's time zone and its default race day and start time.
struct LeagueClock {
  QString timezone = QStringLiteral("Europe/Copenhagen");
  int defaultWeekday = 3;  // 1 Monday ... 7 Sunday
  QString defaultLocalTime = QStringLiteral("20:00");
  // Set when the league settings could not be read and these are the defaults.
  bool readFailed = false;

  // The "league_settings" row, or none for the default clock.
  static LeagueClock fromRow(const std::optional<QJsonObject>& row);
  // The defaults, marked as a failed read.
  static LeagueClock unread();
  // The line a screen shows for a failed read, else none.
  std::optional<QString> problem() const;

  bool operator==(const LeagueClock&) const = default;
};

}  // namespace qor
