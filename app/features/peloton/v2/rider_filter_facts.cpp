#include "app/features/peloton/v2/rider_filter_facts.h"

namespace qor {

namespace {

// The wire key of a ZRL region ("red" ... "purple") from the team line's
// text, which comes as the backend wrote it; anything else is no region.
std::optional<QString> regionKey(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  const QString key = text->trimmed().toLower();
  for (const char* wire : {"red", "yellow", "green", "blue", "purple"})
    if (key == QLatin1String(wire)) return key;
  return std::nullopt;
}

}  // namespace

RiderFilterFacts riderFilterFacts(const PelotonRiderView& rider) {
  RiderFilterFacts facts;
  facts.teamId = rider.entry.teamId;
  facts.location = rider.entry.location.value_or(QString());
  facts.category = rider.category;
  facts.age = rider.stats.age;
  facts.zrs = rider.entry.zrs;
  facts.velo = rider.velo;
  if (rider.entry.teamId && rider.zrlLine) {
    RiderFilterZrlLine line;
    line.league = rider.zrlLine->league;
    line.region = regionKey(rider.zrlLine->region);
    line.divisionLabel = rider.zrlLine->divisionLabel().value_or(QString());
    facts.zrlLine = line;
  }
  return facts;
}

QList<RiderFilterFacts> riderFilterFacts(const QList<PelotonRiderView>& riders) {
  QList<RiderFilterFacts> out;
  out.reserve(riders.size());
  for (const PelotonRiderView& rider : riders) out.append(riderFilterFacts(rider));
  return out;
}

}  // namespace qor
