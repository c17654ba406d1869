/*
 * Converts race roles to their stored keys and shown labels, and reads them back from a key. Both
 * directions share one key table indexed by the role's numeric value, and the JSON reader hands
 * its text to the plain text lookup.
 */
#include "app/core/lineups/race_role.h"

namespace qor {

namespace {

// Entry n belongs to the enumerator with value n, so roadCaptain, value 7, gives "road_captain". A
// role inserted or moved in the enum needs the same change here, or stored keys shift to other
// roles.
constexpr const char* kKeys[] = {"leader",     "sprinter",  "climber", "rouleur",
                                 "domestique", "breakaway", "free",    "road_captain"};

}  // namespace

// raceRoleFromName searches this list, so a role left out of it could be written but not read
// back.
const QList<RaceRole>& allRaceRoles() {
  static const QList<RaceRole> roles{RaceRole::leader,     RaceRole::sprinter,  RaceRole::climber,
                                     RaceRole::rouleur,    RaceRole::domestique, RaceRole::breakaway,
                                     RaceRole::free,       RaceRole::roadCaptain};
  return roles;
}

QString raceRoleKey(RaceRole role) {
  return QString::fromLatin1(kKeys[int(role)]);
}

std::optional<RaceRole> raceRoleFromName(const QString& name) {
  for (RaceRole role : allRaceRoles())
    if (name == QLatin1String(kKeys[int(role)])) return role;
  return std::nullopt;
}

std::optional<RaceRole> raceRoleTryParse(const QJsonValue& value) {
  if (!value.isString()) return std::nullopt;
  return raceRoleFromName(value.toString());
}

QString raceRoleLabel(RaceRole role) {
  switch (role) {
    case RaceRole::leader: return QStringLiteral("Leader");
    case RaceRole::sprinter: return QStringLiteral("Sprinter");
    case RaceRole::climber: return QStringLiteral("Climber");
    case RaceRole::rouleur: return QStringLiteral("Rouleur");
    case RaceRole::domestique: return QStringLiteral("Domestique");
    case RaceRole::breakaway: return QStringLiteral("Breakaway");
    case RaceRole::free: return QStringLiteral("Free role");
    case RaceRole::roadCaptain: return QStringLiteral("Road captain");
  }
  // Reached only for a value outside the enumerators.
  return QString();
}

}  // namespace qor
