/*
 * Converts eligibility and entry-request rows into typed records, and status words to enum members
 * and back. Both directions search one table, so a word and its member cannot drift apart.
 * Eligibility keeps its status as an enum, while a request result keeps the text.
 */
#include "app/features/qualification/models/race_eligibility.h"

#include "app/features/qualification/models/qualification_fields.h"

#include <array>
#include <utility>

namespace qor {

namespace {
// `unknown` has no entry on purpose: both lookups reach it by falling through. A new status needs
// its row here and a larger array size, or it reads as `unknown`.
const std::array<std::pair<EntryStatus, const char*>, 7> kStatusTexts{{
    {EntryStatus::eligible, "eligible"},
    {EntryStatus::noCategory, "no_category"},
    {EntryStatus::noTeam, "no_team"},
    {EntryStatus::hasRequest, "has_request"},
    {EntryStatus::openRequest, "open_request"},
    {EntryStatus::categoryBlocked, "category_blocked"},
    {EntryStatus::noDivision, "no_division"},
}};
}  // namespace

EntryStatus entryStatusFromText(const QString& text) {
  for (const auto& [status, word] : kStatusTexts) {
    if (text == QLatin1StringView(word)) return status;
  }
  return EntryStatus::unknown;
}

QString entryStatusText(EntryStatus status) {
  for (const auto& [s, word] : kStatusTexts) {
    if (s == status) return QString::fromLatin1(word);
  }
  return QStringLiteral("unknown");
}

RaceEligibility RaceEligibility::fromRow(const QJsonObject& row) {
  RaceEligibility e;
  // A missing status becomes an empty text, which matches no table word and so ends as `unknown`.
  e.status = entryStatusFromText(qualfields::text(row.value(QStringLiteral("status"))).value_or(QString()));
  e.pointBalance = qualfields::whole(row.value(QStringLiteral("point_balance")), 0);
  e.pointCost = qualfields::whole(row.value(QStringLiteral("point_cost")), 0);
  e.tierGap = qualfields::optWhole(row.value(QStringLiteral("tier_gap")));
  return e;
}

RequestResult RequestResult::fromRow(const QJsonObject& row) {
  RequestResult r;
  // The word is kept as received, so a status other than "approved" stays readable to callers
  // while isApproved is false.
  r.status = qualfields::text(row.value(QStringLiteral("status"))).value_or(QStringLiteral("unknown"));
  r.pointsRequired = qualfields::whole(row.value(QStringLiteral("points_required")), 0);
  r.pointsSpent = qualfields::whole(row.value(QStringLiteral("points_spent")), 0);
  return r;
}

}  // namespace qor
