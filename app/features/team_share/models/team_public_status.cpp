/*
 * Reads a team's sharing state and the rider's own listing choice from JSON, and derives from them
 * what may be shown or printed. fromJson copies the fields one by one without judging how they fit
 * together; the const methods apply those rules when asked, so they follow later changes to the
 * fields.
 */
#include "app/features/team_share/models/team_public_status.h"

#include "app/core/utils/json_readers.h"
#include "app/features/team_share/services/team_share_links.h"

#include <limits>

namespace qor {

int readIntLooseOrZero(const QJsonValue& value) {
  const std::optional<qint64> n = readIntLoose(value);
  if (!n) return 0;
  // Clamped before the cast, which could not hold the value: 3000000000 becomes 2147483647 and
  // -3000000000 becomes -2147483648.
  if (*n > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (*n < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(*n);
}

TeamPublicStatus TeamPublicStatus::fromJson(const QJsonObject& json) {
  TeamPublicStatus s;
  s.slug = readTrimmedString(json.value(u"slug"));
  s.url = readTrimmedString(json.value(u"url"));
  s.enabled = readStrictBool(json.value(u"enabled"));
  s.showCode = readStrictBool(json.value(u"show_code"));
  s.listRiders = readStrictBool(json.value(u"list_riders"));
  s.recruiting = readStrictBool(json.value(u"recruiting"));
  s.leagueStatus = readTrimmedString(json.value(u"league_status"));
  s.divisionName = readTrimmedString(json.value(u"division_name"));
  s.hasLiveCode = readStrictBool(json.value(u"has_live_code"));
  s.code = readTrimmedString(json.value(u"code"));
  s.optedIn = readIntLooseOrZero(json.value(u"opted_in"));
  s.roster = readIntLooseOrZero(json.value(u"roster"));
  s.shareCardUrl = readTrimmedString(json.value(u"share_card_url"));
  s.cardAt = readLocalDateTime(json.value(u"card_at"));
  s.canEdit = readStrictBool(json.value(u"can_edit"));
  return s;
}

std::optional<QString> TeamPublicStatus::pageUrl() const {
  // A slug wins even when a url is present too. The address is built anew on each call, so it can
  // change when the short link flag does.
  if (slug) return teamShareUrl(*slug);
  // An address the server names is printed, encoded and copied as it
  // stands: only an https one is taken.
  if (url && isHttpsAddress(*url)) return url;
  return std::nullopt;
}

bool TeamPublicStatus::isManagerTeam() const {
  // A missing leagueStatus compares unequal to the text, so the division name alone then decides.
  return leagueStatus == QStringLiteral("manager") || !divisionName;
}

std::optional<QString> TeamPublicStatus::printableCode() const {
  if (!showCode || !recruiting) return std::nullopt;
  return code;
}

MyPublicListing MyPublicListing::fromJson(const QJsonObject& json) {
  MyPublicListing l;
  l.on = readStrictBool(json.value(u"on"));
  l.teamLists = readStrictBool(json.value(u"team_lists"));
  return l;
}

}  // namespace qor
