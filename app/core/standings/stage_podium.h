#pragma once

#include "app/core/stages/stage_results_api.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace qor {

// One step of a stage podium.
struct StagePodiumPlace {
  int place = 0;
  QString riderId;
  QString riderName;
  QString teamId;
  QString teamName;
  bool operator==(const StagePodiumPlace&) const = default;
};

// A leader's jersey shown beside the podium: "Leader", "Points", "Mountains".
struct PodiumJersey {
  QString jersey;  // "yellow", "green", "red"
  QString label;
  QString holder;
  bool operator==(const PodiumJersey&) const = default;
};

struct StagePodium {
  std::array<StagePodiumPlace, 3> places;  // 1st, 2nd, 3rd
  QList<PodiumJersey> jerseys;             // in the order yellow, green, red
  bool operator==(const StagePodium&) const = default;
};

// The first three places of the results (by division position, or by their
// order when `byDivisionPosition` is false), each the first row of its place
// that has a team, with the jersey holders; none unless all three are there.
std::optional<StagePodium> stagePodiumOf(const QList<StageResult>& results, bool byDivisionPosition,
                                         const QList<JerseyHolder>& jerseys);

}  // namespace qor
