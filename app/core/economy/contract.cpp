/*
 * Reads a contract row into a Contract and translates roles and leaderships to and from their
 * stored texts and labels. fromMap catches nothing, so an error from a field reader reaches its
 * caller. The translations share two constant tables: enum to text goes by position, text to enum
 * by search.
 */
#include "app/core/economy/contract.h"

#include "app/core/economy/economy_fields.h"

#include <array>

namespace qor {

using namespace economy;

Contract Contract::fromMap(const QJsonObject& row) {
  Contract c;
  c.id = requiredText(row.value(u"id"), u"id");
  c.clubId = requiredText(row.value(u"club_id"), u"club_id");
  c.riderId = requiredText(row.value(u"rider_id"), u"rider_id");
  // The length is accepted under either key, but the field name handed on for errors is
  // "seasons_total" in both cases.
  c.seasonsTotal = requiredInteger(valueOr(row, u"seasons_total", u"seasons"), u"seasons_total");
  // Has to follow seasonsTotal, its fallback: a row with 3 seasons and no remaining count reads as
  // 3 of 3 left.
  c.seasonsRemaining = integerOr(row.value(u"seasons_remaining"), u"seasons_remaining", c.seasonsTotal);
  c.signingCost = requiredInteger(valueOr(row, u"signing_cost_credits", u"signing_cost"), u"signing_cost_credits");
  c.isRenewal = flagOr(row.value(u"is_renewal"), u"is_renewal", false);
  // A row without a status counts as active; a given one is not compared with known states here.
  c.status = optionalText(row.value(u"status"), u"status").value_or(QStringLiteral("active"));
  c.signedAt = requiredTime(row.value(u"signed_at"), u"signed_at");
  c.releasedAt = optionalTime(row.value(u"released_at"), u"released_at");
  c.brokenAt = optionalTime(row.value(u"broken_at"), u"broken_at");
  c.transferredAt = optionalTime(row.value(u"transferred_at"), u"transferred_at");
  c.releaseClause = optionalInteger(row.value(u"release_clause_credits"), u"release_clause_credits");
  c.annualSalary = integerOr(row.value(u"annual_salary_credits"), u"annual_salary_credits", 0);
  return c;
}

namespace {

struct RoleText {
  ContractRole role;
  const char16_t* sql;
  const char16_t* label;
};
// contractRoleSql and contractRoleLabel use the enum's value as the index, so the entries must
// stand in the order of ContractRole and a new role needs its entry at the matching position. Out
// of order, a role would silently get another one's text.
constexpr std::array<RoleText, 5> kRoles = {{
    {ContractRole::climber, u"climber", u"Climber"},
    {ContractRole::sprinter, u"sprinter", u"Sprinter"},
    {ContractRole::allRounder, u"all_rounder", u"All-rounder"},
    {ContractRole::tt, u"tt", u"Time trialist"},
    {ContractRole::domestique, u"domestique", u"Domestique"},
}};

struct LeadershipText {
  ContractLeadership leadership;
  const char16_t* sql;
  const char16_t* label;
};
// Indexed by the value of ContractLeadership, so the same order rule holds as for kRoles.
constexpr std::array<LeadershipText, 3> kLeaderships = {{
    {ContractLeadership::rider, u"rider", u"Rider"},
    {ContractLeadership::roadCaptain, u"road_captain", u"Road captain"},
    {ContractLeadership::teamLeader, u"team_leader", u"Team leader"},
}};

}  // namespace

QString contractRoleSql(ContractRole role) {
  return QString::fromUtf16(kRoles[static_cast<size_t>(role)].sql);
}

QString contractRoleLabel(ContractRole role) {
  return QString::fromUtf16(kRoles[static_cast<size_t>(role)].label);
}

// The match is exact, case included: "all_rounder" gives allRounder, while the label "All-rounder"
// gives none, just as an absent text does.
std::optional<ContractRole> contractRoleFromSql(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  for (const RoleText& r : kRoles)
    if (*text == QStringView(r.sql)) return r.role;
  return std::nullopt;
}

QString contractLeadershipSql(ContractLeadership leadership) {
  return QString::fromUtf16(kLeaderships[static_cast<size_t>(leadership)].sql);
}

QString contractLeadershipLabel(ContractLeadership leadership) {
  return QString::fromUtf16(kLeaderships[static_cast<size_t>(leadership)].label);
}

// An unknown text gives none rather than rider, which leaves the choice of a default to the
// caller.
std::optional<ContractLeadership> contractLeadershipFromSql(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  for (const LeadershipText& l : kLeaderships)
    if (*text == QStringView(l.sql)) return l.leadership;
  return std::nullopt;
}

}  // namespace qor
