/*
 * Maps season statuses to stored texts and back through one table, so the two directions agree. A
 * text outside the table becomes unknown, which has no entry and maps back to none, so the
 * original text is lost on a round trip.
 */
#include "app/core/league/records/season_status.h"

#include <array>
#include <utility>

namespace qor {

namespace {

constexpr std::array<std::pair<SeasonStatus, const char*>, 7> kKeys{{
    {SeasonStatus::registration, "registration"},
    {SeasonStatus::preSeason, "pre_season"},
    {SeasonStatus::active, "active"},
    {SeasonStatus::transferWindow, "transfer_window"},
    {SeasonStatus::completed, "completed"},
    {SeasonStatus::archived, "archived"},
    {SeasonStatus::paused, "paused"},
}};

}  // namespace

SeasonStatus seasonStatusFromString(const std::optional<QString>& text) {
  if (!text) return SeasonStatus::unknown;
  // The comparison is case-sensitive: "Active" gives unknown.
  for (const auto& [status, key] : kKeys)
    if (*text == QLatin1StringView(key)) return status;
  return SeasonStatus::unknown;
}

std::optional<QString> seasonStatusKey(SeasonStatus status) {
  for (const auto& [s, key] : kKeys)
    if (s == status) return QString::fromLatin1(key);
  return std::nullopt;
}

}  // namespace qor
