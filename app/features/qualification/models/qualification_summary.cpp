/*
 * Turns the backend's answer about a team's points into a summary and words each change in it as a
 * line of text. fromAnswer checks the outer shape and passes an object to fromMap, which builds
 * one event per object in "events", in the order received. The label functions work on a finished
 * event and keep no state, so they can be called at any time after parsing.
 */
#include "app/features/qualification/models/qualification_summary.h"

#include "app/features/qualification/models/qualification_fields.h"

#include <QJsonArray>

namespace qor {

QualificationEvent QualificationEvent::fromMap(const QJsonObject& map) {
  QualificationEvent e;
  e.delta = qualfields::whole(map.value(QStringLiteral("delta")), 0);
  e.source = qualfields::text(map.value(QStringLiteral("source"))).value_or(QString());
  e.raceName = qualfields::text(map.value(QStringLiteral("race_name")));
  e.rank = qualfields::optWhole(map.value(QStringLiteral("rank")));
  e.divisionName = qualfields::text(map.value(QStringLiteral("division_name")));
  return e;
}

QualificationSummary QualificationSummary::fromMap(const QJsonObject& map) {
  QualificationSummary s;
  s.balance = qualfields::whole(map.value(QStringLiteral("balance")), 0);
  s.lifetimeEarned = qualfields::whole(map.value(QStringLiteral("lifetime_earned")), 0);
  s.earnedThisSeason = qualfields::whole(map.value(QStringLiteral("earned_this_season")), 0);
  const QJsonValue events = map.value(QStringLiteral("events"));
  // A missing or non-array "events" leaves the history empty while the three totals read above
  // still stand.
  if (events.isArray()) {
    for (const QJsonValue& v : events.toArray()) {
      if (v.isObject()) s.events.append(QualificationEvent::fromMap(v.toObject()));
    }
  }
  return s;
}

QualificationSummary QualificationSummary::fromAnswer(const QJsonValue& answer) {
  return answer.isObject() ? fromMap(answer.toObject()) : QualificationSummary();
}

QString signedPoints(int delta) {
  // Widening to 64 bits comes before the negation because the lowest int, -2147483648, has no
  // positive counterpart in 32 bits.
  if (delta < 0) return QString(QChar(0x2212)) + QString::number(-qint64(delta));
  return QStringLiteral("+") + QString::number(delta);
}

QString qualificationEventLabel(const QualificationEvent& event) {
  const QString sign = signedPoints(event.delta);
  const QString race = event.raceName.value_or(QStringLiteral("a race"));
  const QString& source = event.source;
  if (source == QStringLiteral("race_finish")) {
    // A finish without a rank still reads as a sentence: delta 12 in Crit gives "+12 · finish in
    // Crit".
    const QString place = event.rank ? QStringLiteral("P") + QString::number(*event.rank) : QStringLiteral("finish");
    return sign + QStringLiteral(" · ") + place + QStringLiteral(" in ") + race;
  }
  if (source == QStringLiteral("request_spent")) return sign + QStringLiteral(" · above-tier entry ") + race;
  if (source == QStringLiteral("request_refund"))
    return sign + QStringLiteral(" · refund (") + race + QStringLiteral(" cancelled)");
  if (source == QStringLiteral("step_up_spent"))
    return sign + QStringLiteral(" · step-up to ") + event.divisionName.value_or(QStringLiteral("the next division"));
  if (source == QStringLiteral("admin_grant")) return sign + QStringLiteral(" · league grant");
  if (source == QStringLiteral("admin_debit")) return sign + QStringLiteral(" · league correction");
  // A source that matches none of the words above is shown as received, so its change still gets a
  // line.
  return sign + QStringLiteral(" · ") + source;
}

}  // namespace qor
