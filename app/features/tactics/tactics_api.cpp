/*
 * Builds the tactics screen behind a plain QWidget pointer, so callers need not know the screen's
 * class.
 */
#include "app/features/tactics/tactics_api.h"

#include "app/features/tactics/screens/tactics_screen.h"

namespace qor {

QWidget* makeTacticsScreen(QWidget* parent) { return new TacticsScreen(parent); }

}  // namespace qor
