#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace qor {

// The records the join screen reads. A missing or mistyped field takes its
// default; a missing id fails the record (RecordFormatError), which the
// service skips.

// A team that is recruiting.
struct JoinTeam {
  QString id;
  QString name = QStringLiteral("Unknown Team");
  std::optional<QString> divisionName;

  static JoinTeam fromJson(const QJsonObject& json);
};

// The rider's application that still waits for the team.
struct MyApplication {
  QString id;
  QString teamId;
  QString teamName = QStringLiteral("a team");

  static MyApplication fromJson(const QJsonObject& json);
};

// A transfer offer the rider has not answered yet.
struct JoinOffer {
  QString id;
  QString clubName = QStringLiteral("a team");
  bool founding = false;

  static JoinOffer fromJson(const QJsonObject& json);
};

// The team's latest answer to one of the rider's applications.
struct MyDecision {
  static constexpr int kRecentDays = 14;

  QString applicationId;
  QString teamId;
  QString teamName = QStringLiteral("The team");
  bool accepted = false;
  std::optional<QDateTime> reviewedAt;
  std::optional<QString> divisionName;

  // Reviewed less than 14 days before `now` (a review time after now counts too).
  bool recent(const QDateTime& now) const;

  static MyDecision fromJson(const QJsonObject& json);
};

}  // namespace qor
