#include "app/core/honours/trophy.h"

#include "app/core/utils/formatters.h"
#include "app/core/utils/json_readers.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/utils/strict_fields.h"

#include <QJsonValue>

#include <array>
#include <cmath>

namespace qor {

namespace {

// A text field: absent or null is none, a text is trimmed (blank is none),
// any other JSON type makes the row unreadable.
std::optional<QString> trimmedText(const QJsonObject& row, QStringView key) {
  const auto text = strict::optText(row, key);
  if (!text) return std::nullopt;
  QString trimmed = text->trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

// A bare "YYYY-MM-DD" (how the team editor stores achieved_at) is that
// calendar day at midnight UTC, so its engraved day never shifts with the
// machine's zone; a full time is the instant, in UTC.
std::optional<QDateTime> dateTime(const QJsonValue& value) {
  if (value.isString() && value.toString().trimmed().size() == 10) {
    const QDate day = QDate::fromString(value.toString().trimmed(), Qt::ISODate);
    if (day.isValid()) return QDateTime(day, QTime(0, 0), Qt::UTC);
  }
  const auto parsed = readDateTime(value);
  if (!parsed || !parsed->isValid()) return std::nullopt;
  return parsed->toUTC();
}

// The index of the member whose name equals the text exactly; -1 when none.
template <std::size_t N>
int memberOf(const std::optional<QString>& text, const std::array<const char16_t*, N>& names) {
  if (!text) return -1;
  for (std::size_t i = 0; i < N; ++i)
    if (*text == QStringView(names[i])) return int(i);
  return -1;
}

constexpr std::array<const char16_t*, 4> kForms{u"cup", u"medal", u"jersey", u"shield"};
constexpr std::array<const char16_t*, 3> kCategories{u"league", u"zrl", u"custom"};
constexpr std::array<const char16_t*, 3> kJerseys{u"yellow", u"green", u"red"};
constexpr std::array<const char16_t*, 2> kRoles{u"winner", u"member"};

// Enumerations are read by their exact name from the raw text (a padded
// " cup" is no form), but a value of another JSON type still fails the row.
std::optional<QString> rawText(const QJsonObject& row, QStringView key) {
  return strict::optText(row, key);
}

}  // namespace

Trophy Trophy::fromRow(const QJsonObject& row) {
  Trophy t;
  const QJsonValue id = row.value(u"id");
  if (!id.isString()) throw RecordFormatError(QStringLiteral("trophy row without a text id"));
  t.id = id.toString();
  t.title = trimmedText(row, u"title").value_or(QStringLiteral("Trophy"));
  t.season = trimmedText(row, u"season");
  const QJsonValue placement = row.value(u"placement");
  if (placement.isDouble() && std::isfinite(placement.toDouble())) {
    const double p = std::trunc(placement.toDouble());
    if (p >= 1 && p <= 999) t.placement = int(p);
  }
  t.note = trimmedText(row, u"note");
  t.achievedText = trimmedText(row, u"achieved_at");
  t.achievedAt = dateTime(row.value(u"achieved_at"));
  if (const int c = memberOf(rawText(row, u"category"), kCategories); c >= 0)
    t.category = QString::fromUtf16(kCategories[std::size_t(c)]);
  if (const int f = memberOf(rawText(row, u"form"), kForms); f >= 0) t.form = QString::fromUtf16(kForms[std::size_t(f)]);
  if (const int j = memberOf(rawText(row, u"jersey"), kJerseys); j >= 0) t.jersey = TrophyJersey(j);
  t.awardKey = trimmedText(row, u"award_key");
  const QJsonValue retracted = row.value(u"retracted_at");
  t.retractedAt = dateTime(retracted);
  // A withdrawal whose time does not parse still withdraws: showing an award
  // the league took back would be the worse mistake.
  t.retracted = !retracted.isNull() && !retracted.isUndefined() &&
                !(retracted.isString() && retracted.toString().trimmed().isEmpty());
  if (const int r = memberOf(rawText(row, u"role"), kRoles); r >= 0) t.role = TrophyRole(r);
  t.teamId = trimmedText(row, u"team_id");
  t.teamName = trimmedText(row, u"team_name");
  t.teamTag = trimmedText(row, u"team_tag");
  t.cardDesign = strict::object(row, u"card_design");
  t.createdAt = dateTime(row.value(u"created_at"));
  return t;
}

TrophyCategory Trophy::trophyCategory() const {
  if (category == u"league") return TrophyCategory::league;
  if (category == u"zrl") return TrophyCategory::zrl;
  return TrophyCategory::custom;
}

TrophyForm Trophy::trophyForm() const {
  if (form == u"medal") return TrophyForm::medal;
  if (form == u"jersey") return TrophyForm::jersey;
  if (form == u"shield") return TrophyForm::shield;
  return TrophyForm::cup;
}

std::optional<QString> Trophy::kind() const {
  if (!awardKey) return std::nullopt;
  // "zrl:season:" before "zrl:": the longer prefix names the narrower kind.
  static const std::array<std::pair<const char*, const char*>, 5> prefixes{{{"league:stage:", "stage"},
                                                                            {"league:jersey:", "jersey"},
                                                                            {"league:division:", "division"},
                                                                            {"zrl:season:", "zrl-season"},
                                                                            {"zrl:", "zrl-podium"}}};
  for (const auto& [prefix, name] : prefixes)
    if (awardKey->startsWith(QLatin1StringView(prefix))) return QString::fromLatin1(name);
  return QStringLiteral("other");
}

Trophy::Metal Trophy::metal() const {
  if (trophyCategory() == TrophyCategory::custom) return Metal::keepsake;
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
  const bool own = trophyCategory() == TrophyCategory::custom;
  if (!placement) return own ? QStringLiteral("Keepsake") : QStringLiteral("Commemorative");
  if (*placement == 1 && !own) return QStringLiteral("Winner");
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
