#include "app/core/honours/trophy.h"

#include <QJsonValue>

#include <cmath>

namespace qor {

namespace {

std::optional<QString> trimmedText(const QJsonObject& row, const char* key) {
  const QJsonValue v = row.value(QLatin1StringView(key));
  if (!v.isString()) return std::nullopt;
  const QString text = v.toString().trimmed();
  if (text.isEmpty()) return std::nullopt;
  return text;
}

// Dates come as "YYYY-MM-DD" (achieved_at) or as full ISO-8601 times.
std::optional<QDateTime> dateTime(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  QDateTime parsed = QDateTime::fromString(*text, Qt::ISODateWithMs);
  if (!parsed.isValid()) {
    const QDate day = QDate::fromString(text->left(10), Qt::ISODate);
    if (day.isValid()) parsed = QDateTime(day, QTime(0, 0), Qt::UTC);
  }
  if (!parsed.isValid()) return std::nullopt;
  return parsed.toUTC();
}

QString ordinal(int n) {
  const int lastTwo = n % 100;
  const int last = n % 10;
  const char* suffix = (lastTwo >= 11 && lastTwo <= 13) ? "th" : last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th";
  return QString::number(n) + QLatin1StringView(suffix);
}

}  // namespace

Trophy Trophy::fromRow(const QJsonObject& row) {
  Trophy t;
  t.id = row.value(u"id").toString();
  t.teamId = trimmedText(row, "team_id");
  t.title = trimmedText(row, "title").value_or(QStringLiteral("Trophy"));
  t.season = trimmedText(row, "season");
  t.note = trimmedText(row, "note");
  t.achievedText = trimmedText(row, "achieved_at");
  t.achievedAt = dateTime(t.achievedText);
  t.createdAt = dateTime(trimmedText(row, "created_at"));
  static const QStringList forms{QStringLiteral("cup"), QStringLiteral("medal"), QStringLiteral("jersey"),
                                 QStringLiteral("shield")};
  static const QStringList categories{QStringLiteral("league"), QStringLiteral("zrl"), QStringLiteral("custom")};
  if (const auto form = trimmedText(row, "form"); form && forms.contains(*form)) t.form = *form;
  if (const auto category = trimmedText(row, "category"); category && categories.contains(*category))
    t.category = *category;
  t.awardKey = trimmedText(row, "award_key");
  const QJsonValue placement = row.value(u"placement");
  if (placement.isDouble() && std::isfinite(placement.toDouble())) {
    const double p = std::trunc(placement.toDouble());
    if (p >= 1 && p <= 999) t.placement = int(p);
  }
  const QJsonValue retracted = row.value(u"retracted_at");
  t.retracted = !retracted.isNull() && !retracted.isUndefined();
  t.teamName = trimmedText(row, "team_name");
  return t;
}

Trophy::Metal Trophy::metal() const {
  if (category == u"custom") return Metal::keepsake;
  switch (placement.value_or(0)) {
    case 1:
      return Metal::gold;
    case 2:
      return Metal::silver;
    case 3:
      return Metal::bronze;
    default:
      return Metal::pewter;
  }
}

QString Trophy::placementLabel() const {
  if (!placement) return category == u"custom" ? QStringLiteral("Keepsake") : QStringLiteral("Commemorative");
  if (*placement == 1 && category != u"custom") return QStringLiteral("Winner");
  return ordinal(*placement) + QStringLiteral(" place");
}

Trophy Trophy::withNames(const std::optional<QStringList>& engraved, const std::optional<QString>& team) const {
  Trophy copy = *this;
  if (engraved) copy.names = *engraved;
  if (!copy.teamName && team && !team->trimmed().isEmpty()) copy.teamName = team->trimmed();
  return copy;
}

QList<Trophy> withTrophyNames(const QList<Trophy>& trophies, const std::optional<QString>& teamName,
                              const QHash<QString, QStringList>& winners) {
  QList<Trophy> out;
  out.reserve(trophies.size());
  for (const Trophy& t : trophies) {
    const auto found = winners.constFind(t.id);
    out.append(t.withNames(found == winners.constEnd() ? std::nullopt : std::optional<QStringList>(*found), teamName));
  }
  return out;
}

}  // namespace qor
