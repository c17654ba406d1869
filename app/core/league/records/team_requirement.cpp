/*
 * Ties each requirement to its key through one table, which also supplies the full list and the
 * reading of JSON lists. A new enum member needs an entry there, or it is absent from the list,
 * gets an empty key and is never read back.
 */
#include "app/core/league/records/team_requirement.h"

#include <QJsonArray>

#include <array>
#include <utility>

namespace qor {

namespace {

constexpr std::array<std::pair<TeamRequirement, const char*>, 10> kKeys{{
    {TeamRequirement::headset, "headset"},
    {TeamRequirement::microphone, "microphone"},
    {TeamRequirement::qor_comms, "qor_comms"},
    {TeamRequirement::timezone_eu, "timezone_eu"},
    {TeamRequirement::timezone_na, "timezone_na"},
    {TeamRequirement::timezone_asia, "timezone_asia"},
    {TeamRequirement::min_availability_2, "min_availability_2"},
    {TeamRequirement::min_availability_3, "min_availability_3"},
    {TeamRequirement::min_availability_5, "min_availability_5"},
    {TeamRequirement::zwift_membership, "zwift_membership"},
}};

}  // namespace

const QList<TeamRequirement>& allTeamRequirements() {
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid; the order is the table's.
  static const QList<TeamRequirement> all = [] {
    QList<TeamRequirement> out;
    for (const auto& [r, key] : kKeys) out.append(r);
    return out;
  }();
  return all;
}

QString teamRequirementKey(TeamRequirement requirement) {
  for (const auto& [r, key] : kKeys)
    if (r == requirement) return QString::fromLatin1(key);
  return {};
}

std::optional<TeamRequirement> teamRequirementFromKey(const QString& key) {
  for (const auto& [r, k] : kKeys)
    if (key == QLatin1StringView(k)) return r;
  return std::nullopt;
}

QList<TeamRequirement> teamRequirementsFromJson(const QJsonValue& value) {
  QList<TeamRequirement> out;
  if (!value.isArray()) return out;
  for (const QJsonValue& v : value.toArray()) {
    if (!v.isString()) continue;
    // Unknown keys are dropped but repeats stay: ["headset", "x", 3, "headset"] gives headset
    // twice.
    if (auto r = teamRequirementFromKey(v.toString())) out.append(*r);
  }
  return out;
}

}  // namespace qor
