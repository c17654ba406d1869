#include "app/core/roles/team_roles.h"

#include <QJsonObject>

#include <algorithm>

namespace qor {

const QList<TeamRoleDef>& teamRoleDefs() {
  static const QList<TeamRoleDef> defs = {
      {QStringLiteral("manager"), QStringLiteral("Manager"), QStringLiteral("roles.assign_manager")},
      {QStringLiteral("deputy_manager"), QStringLiteral("Deputy manager"), QStringLiteral("roles.assign")},
      {QStringLiteral("directeur_sportif"), QStringLiteral("DS"), QStringLiteral("roles.assign")},
      {QStringLiteral("coach"), QStringLiteral("Coach"), QStringLiteral("roles.assign")},
      {QStringLiteral("captain"), QStringLiteral("Captain"), QStringLiteral("roles.assign")},
      {QStringLiteral("vice_captain"), QStringLiteral("Vice-captain"), QStringLiteral("roles.assign")},
  };
  return defs;
}

const QStringList& riderOnlyCapabilities() {
  static const QStringList keys = {QStringLiteral("availability.own"), QStringLiteral("race_role.read_own"),
                                   QStringLiteral("plan.read_published")};
  return keys;
}

namespace {

int indexOfKey(const QString& key) {
  const auto& defs = teamRoleDefs();
  for (int i = 0; i < defs.size(); ++i)
    if (defs[i].key == key) return i;
  return -1;
}

}  // namespace

std::optional<QString> normalizeTeamRole(const QString& role) {
  QString key = role.trimmed().toLower();
  if (key.isEmpty()) return std::nullopt;
  if (key == u"ds") key = QStringLiteral("directeur_sportif");
  if (indexOfKey(key) < 0) return std::nullopt;
  return key;
}

int teamRoleRank(const QString& role) {
  const auto key = normalizeTeamRole(role);
  if (!key) return static_cast<int>(teamRoleDefs().size());
  return indexOfKey(*key);
}

std::optional<QString> seniorTeamRole(const QStringList& roles) {
  std::optional<QString> best;
  int bestRank = static_cast<int>(teamRoleDefs().size());
  for (const QString& role : roles) {
    const auto key = normalizeTeamRole(role);
    if (!key) continue;
    const int rank = indexOfKey(*key);
    if (rank < bestRank) {  // strictly lower: the earlier entry stays on equal rank
      bestRank = rank;
      best = key;
    }
  }
  return best;
}

QString teamRoleLabel(const QString& role) {
  if (const auto key = normalizeTeamRole(role)) return teamRoleDefs()[indexOfKey(*key)].label;
  const QString text = role.trimmed().toLower();
  if (text.isEmpty() || text == u"rider") return QStringLiteral("Rider");
  QStringList words;
  for (const QString& part : text.split(u'_', Qt::SkipEmptyParts)) words << part.at(0).toUpper() + part.mid(1);
  return words.join(u' ');
}

TeamRolesByRider teamRolesByRider(const QJsonArray& rows, const QString& teamId) {
  TeamRolesByRider out;
  for (const QJsonValue& value : rows) {
    if (!value.isObject()) continue;
    const QJsonObject row = value.toObject();
    if (row.value(u"scope_type").toString() != u"team") continue;
    const QJsonValue scopeId = row.value(u"scope_id");
    if (!scopeId.isString() || scopeId.toString() != teamId) continue;
    const QJsonValue riderValue = row.value(u"rider_id");
    if (!riderValue.isString() || riderValue.toString().isEmpty()) continue;
    const QJsonValue roleValue = row.value(u"role");
    if (!roleValue.isString()) continue;
    const auto key = normalizeTeamRole(roleValue.toString());
    if (!key) continue;
    const QString riderId = riderValue.toString();
    auto it = out.roles.find(riderId);
    if (it == out.roles.end()) {
      out.riderIds << riderId;
      it = out.roles.insert(riderId, {});
    }
    if (!it->contains(*key)) it->append(*key);
  }
  for (auto it = out.roles.begin(); it != out.roles.end(); ++it)
    std::stable_sort(it->begin(), it->end(),
                     [](const QString& a, const QString& b) { return teamRoleRank(a) < teamRoleRank(b); });
  return out;
}

bool hasStaffCapability(const QSet<QString>& capabilities) {
  const auto& riderOnly = riderOnlyCapabilities();
  return std::any_of(capabilities.begin(), capabilities.end(),
                     [&](const QString& key) { return !riderOnly.contains(key); });
}

bool hasStaffCapability(const QStringList& capabilities) {
  const auto& riderOnly = riderOnlyCapabilities();
  return std::any_of(capabilities.begin(), capabilities.end(),
                     [&](const QString& key) { return !riderOnly.contains(key); });
}

}  // namespace qor
