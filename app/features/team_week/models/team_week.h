#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qor {

// What falls due in a team's week, by the "kind" text of the answer.
enum class WeekKind { zrlAnswers, zrlWtrl, zrlLineup, zrlResult, eventRsvp, stageLineup, other };

// The kind of a "kind" text; anything unknown (or none) is `other`.
WeekKind weekKindFrom(const std::optional<QString>& text);
// The member name ("zrlAnswers"), as row keys use it.
QString weekKindName(WeekKind kind);

// One thing the staff must get done, immutable.
struct WeekDeadline {
  WeekKind kind = WeekKind::other;
  QString id;
  QString title;
  // None when the answer gave no readable time: the row then shows no time
  // and is not urgent by its date.
  std::optional<QDateTime> dueAt;
  // Always an app location that the deep-link allow-list lets through, else "/ds".
  QString route = QStringLiteral("/ds");
  QString state = QStringLiteral("due");
  std::optional<int> count;
  std::optional<QString> squad;

  // Throws RecordFormatError for a value of the wrong JSON type.
  static WeekDeadline fromJson(const QJsonObject& json);

  // The title, then " · squad " and the squad when there is one.
  QString name() const;
  // The row's first line: the kind's prefix, then the name.
  QString line() const;
  // The row's second line, judged at `now`.
  QString detail(const QDateTime& now) const;
  bool urgent(const QDateTime& now) const;

  bool operator==(const WeekDeadline&) const = default;
};

// The roster's readiness for the week, immutable.
struct WeekReadiness {
  int riders = 0;
  QStringList notAnswered;
  QStringList unavailable;  // injured or unavailable
  int noZwiftId = 0;
  int noDiscord = 0;

  static WeekReadiness fromJson(const QJsonObject& json);
  bool operator==(const WeekReadiness&) const = default;
};

// A team's week as "fn_team_week" answers it, immutable.
struct TeamWeek {
  QString teamId;
  QString teamName;
  QList<WeekDeadline> deadlines;
  WeekReadiness readiness;

  static TeamWeek fromJson(const QJsonObject& json);
  // A list stands for its first element; anything that is then no object
  // fails with "fn_team_week: no answer".
  static TeamWeek fromResponse(const QJsonValue& answer);
  bool operator==(const TeamWeek&) const = default;
};

// "1 not answered", else the count and " not answered" (0 too).
QString notAnsweredWords(int count);
// How long ago `at` was: "now", "{m} min ago", "{h} h ago" or "{d} d ago".
QString agoLabel(const QDateTime& at, const QDateTime& now);
// The route a deadline opens: an allowed app location, else "/ds".
QString weekRoute(const std::optional<QString>& route);

}  // namespace qor
