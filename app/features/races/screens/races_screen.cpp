/*
 * Sets up the races tab at "/next-race": racesTab builds a new TacticsScreen for the race plan
 * index and, for any other index, a placeholder page carrying the overview's route and screen
 * name.
 */
#include "app/features/races/screens/races_screen.h"

#include "app/core/feature/screen_request.h"
#include "app/core/routing/placeholder_page.h"
#include "app/features/tactics/tactics_api.h"

namespace qor {

namespace {

QWidget* racesTab(int index) {
  if (index == RacesScreen::kRacePlanTab) return new TacticsScreen;
  ScreenRequest overview;
  overview.route = QStringLiteral("/next-race");
  overview.screen = QStringLiteral("NextRaceOverview");
  return new PlaceholderPage(overview);
}

}  // namespace

RacesScreen::RacesScreen(QWidget* parent) : ShellTabBuilder(QStringLiteral("/next-race"), &racesTab, parent) {
  setObjectName(QStringLiteral("races-screen"));
}

}  // namespace qor
