/*
 * Hands the base class a factory function that returns a new tactics screen for the race plan
 * index and a new next race overview for any other index.
 */
#include "app/features/next_race/screens/races_screen.h"

#include "app/features/next_race/screens/next_race_overview.h"
#include "app/features/tactics/tactics_api.h"

namespace qor {

namespace {

QWidget* racesTab(int index) {
  if (index == RacesScreen::kRacePlanTab) return makeTacticsScreen();
  return new NextRaceOverview;
}

}  // namespace

RacesScreen::RacesScreen(QWidget* parent) : ShellTabBuilder(QStringLiteral("/next-race"), &racesTab, parent) {
  setObjectName(QStringLiteral("races-screen"));
}

}  // namespace qor
