#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// One change of a club's qualification points: a race finish that earned
// them, an entry or step-up that spent them, a refund or a league correction.
struct QualificationEvent {
  int delta = 0;
  QString source;
  std::optional<QString> raceName;
  std::optional<int> rank;
  std::optional<QString> divisionName;

  static QualificationEvent fromMap(const QJsonObject& map);
};

// A club's points: what it holds, what it earned this season and ever, and
// the latest changes, newest first as the backend sends them.
struct QualificationSummary {
  int balance = 0;
  int lifetimeEarned = 0;
  int earnedThisSeason = 0;
  QList<QualificationEvent> events;

  // Fields that are missing or of another type take their defaults; events
  // that are not objects are skipped.
  static QualificationSummary fromMap(const QJsonObject& map);
  // The empty summary for an answer that is not an object.
  static QualificationSummary fromAnswer(const QJsonValue& answer);

  // Nothing earned, nothing held and no history yet.
  bool isUntouched() const { return balance == 0 && lifetimeEarned == 0 && events.isEmpty(); }
};

// "+12", "+0", "−500" (with the minus sign U+2212).
QString signedPoints(int delta);
// The history line of one event: "+12 · P3 in Crit", "−500 · step-up to the next division", ...
QString qualificationEventLabel(const QualificationEvent& event);

}  // namespace qor
