/*
 * Builds what the photo tests share: a team identity made from three brand colours, and the plate
 * sets, each loaded once by name and then handed out again.
 */
#pragma once

#include "app/core/team_identity/team_identity.h"
#include "app/features/briefing_room/scene/bus_plates.h"
#include "tests/support/harness/test_helpers.h"

#include <QJsonObject>

#include <memory>

namespace qor::test {

inline TeamIdentity photoTeam(QString primary = QStringLiteral("#1B2A4A"), QString accent = QStringLiteral("#E63946")) {
  const QJsonObject colors{{"primary", primary}, {"secondary", "#F4D35E"}, {"accent", accent}};
  return TeamIdentity::fromJson(QJsonObject{{"colors", colors}}, QStringLiteral("Quorum Dynamo"),
                                {.tag = QStringLiteral("QDY")});
}

// The module's generated plate set, loaded once for the test program.
inline std::shared_ptr<PhotoPlates> generatedPlates(const QString& set) {
  static QHash<QString, std::shared_ptr<PhotoPlates>> loaded;
  auto it = loaded.find(set);
  if (it == loaded.end()) {
    // The plate programs have to be registered before the load, which gives no set without them; a
    // null result would be kept in the map as well.
    registerBusPlatePrograms();
    it = loaded.insert(set, run(BusPlates::loadFrom(std::make_shared<ResourcePlateAssets>(), set)));
  }
  return it.value();
}

}  // namespace qor::test
