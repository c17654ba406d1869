#include "app/core/lineups/race_role.h"

namespace qor {

std::optional<RaceRole> raceRoleFromName(const QString& name) {
  static const struct {
    const char* name;
    RaceRole role;
  } names[] = {{"leader", RaceRole::leader},         {"sprinter", RaceRole::sprinter},
               {"climber", RaceRole::climber},       {"rouleur", RaceRole::rouleur},
               {"domestique", RaceRole::domestique}, {"breakaway", RaceRole::breakaway},
               {"free", RaceRole::free},             {"road_captain", RaceRole::roadCaptain},
               {"roadCaptain", RaceRole::roadCaptain}};
  for (const auto& n : names)
    if (name == QLatin1String(n.name)) return n.role;
  return std::nullopt;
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
  return QString();
}

QString raceRoleKey(RaceRole role) {
  switch (role) {
    case RaceRole::leader: return QStringLiteral("leader");
    case RaceRole::sprinter: return QStringLiteral("sprinter");
    case RaceRole::climber: return QStringLiteral("climber");
    case RaceRole::rouleur: return QStringLiteral("rouleur");
    case RaceRole::domestique: return QStringLiteral("domestique");
    case RaceRole::breakaway: return QStringLiteral("breakaway");
    case RaceRole::free: return QStringLiteral("free");
    case RaceRole::roadCaptain: return QStringLiteral("road_captain");
  }
  return QString();
}

}  // namespace qor
