/*
 * Turns raw rider values (an age, a condition, a JSON row, a name) into factors, categories,
 * labels and reduced copies. The functions do not call each other and share no state. Input they
 * do not recognise ends in a fixed fallback, such as the fit status or an empty object.
 */
#include "app/core/rider/rider_rules.h"


#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>

namespace qor {

double ageCurveValue(double age) {
  // Both slopes give exactly 1 at 28, so switching k causes no jump. Age 18 gives 1 - 0.0032 * 100
  // = 0.68, age 38 gives 1 - 0.0048 * 100 = 0.52.
  const double k = age < 28 ? 0.0032 : 0.0048;
  const double d = age - 28;
  return std::clamp(1 - k * (d * d), 0.3, 1.0);
}

double potentialHeadroom(int age) {
  if (age >= 28) return 0;
  // The divisor is a double, so 25 gives 0.3 and not 0; 18 and below reach the cap of 1.
  return std::clamp((28 - age) / 10.0, 0.0, 1.0);
}

CareerPhase careerPhaseFor(int age) {
  if (age < 23) return CareerPhase::developing;
  if (age <= 26) return CareerPhase::rising;
  if (age <= 30) return CareerPhase::peak;
  if (age <= 33) return CareerPhase::experienced;
  return CareerPhase::veteran;
}

HealthStatus healthStatusFor(const std::optional<RiderCondition>& condition) {
  if (condition && condition->availability) {
    const QString a = condition->availability->trimmed().toLower();
    if (a == u"doubtful") return {QStringLiteral("Doubtful"), HealthTone::doubtful, condition->notes};
    if (a == u"injured") return {QStringLiteral("Injured"), HealthTone::out, condition->notes};
    if (a == u"unavailable") return {QStringLiteral("Unavailable"), HealthTone::out, condition->notes};
  }
  return {QStringLiteral("Fit to Race"), HealthTone::fit, std::nullopt};
}

QJsonObject riderPrivateStatusRow(const QJsonValue& value) {
  QJsonValue row = value;
  if (row.isArray()) {
    const QJsonArray list = row.toArray();
    if (list.isEmpty()) return {};
    row = list.first();
  }
  if (!row.isObject()) return {};
  const QJsonObject source = row.toObject();
  QJsonObject out;
  for (const char* key : {"last_seen_at", "ban_reason", "gdpr_deletion_requested_at"}) {
    const QString k = QString::fromLatin1(key);
    // Testing for the key, not the value, keeps a stored null distinct from an absent field.
    if (source.contains(k)) out.insert(k, source.value(k));
  }
  return out;
}

QString formatRiderName(const QString& name) {
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty()) return {};
  const QStringList words = trimmed.split(blanks, Qt::SkipEmptyParts);
  if (words.size() == 1) return trimmed;
  const QString& first = words.first();
  // The first character, kept whole when it is a surrogate pair.
  const qsizetype len = first.size() > 1 && first.at(0).isHighSurrogate() ? 2 : 1;
  // Only the first word is shortened and only its initial changes case; runs of blanks between the
  // others become one.
  return first.left(len).toUpper() + QStringLiteral(". ") + words.mid(1).join(u' ');
}

}  // namespace qor
