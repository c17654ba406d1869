#pragma once

#include "app/core/league/league_entry_records.h"
#include "app/features/league_entry/views/entry_card.h"

namespace qor {

// How League-ready the team is: one row per readiness line, a tick in the
// success colour where the team already meets it, an info mark elsewhere.
// View key "jl-readiness"; rows "jl-readiness-" and their position.
class ReadinessLinesCard : public EntryCard {
  Q_OBJECT
 public:
  explicit ReadinessLinesCard(const LeagueReadiness& readiness, QWidget* parent = nullptr);
};

}  // namespace qor
