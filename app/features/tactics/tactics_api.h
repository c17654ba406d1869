#pragma once

// What other features use of the tactics screen: the races overview shows it
// on its second tab, and shares its choice of the next stage.
#include "app/features/tactics/models/next_stage_tactics.h"

class QWidget;

namespace qor {

// The tactics screen for the next stage.
QWidget* makeTacticsScreen(QWidget* parent = nullptr);

}  // namespace qor
