#include "app/features/season_admin/views/teams_step.h"

namespace qor {

TeamsStep::TeamsStep(SeasonBasics, QList<SeasonBasics>, TeamsStepOps, QWidget* parent) : QWidget(parent) {}
TeamsStep::~TeamsStep() = default;

}  // namespace qor
