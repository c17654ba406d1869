#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace qor {

// What the stage pages show of the scouting and squad advice area. That area
// installs both; until it does, the stage page's "SQUAD FIT" card has
// nothing to show and takes no room.

// The "Squad fit for this race" rows of the team's weakest-position report
// for a race (the stage page passes the stage as the race).
using WeakestPositionPanelView = std::function<QWidget*(QString teamId, QString raceId)>;
WeakestPositionPanelView& weakestPositionPanel();

// Opens the AI line-up suggestion sheet for a race and a team.
using LineupRecommendationSheet =
    std::function<void(QWidget* context, QString raceId, QString raceName, QString teamId)>;
LineupRecommendationSheet& lineupRecommendationSheet();

}  // namespace qor
