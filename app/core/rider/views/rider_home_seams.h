#pragma once

#include <QWidget>

#include <functional>

namespace qor {

// The cards about the signed-in rider himself that the team stats area
// places on his home: his squad moves and attendance, and the hours in which
// he can race. Until the area installs them the home gets none and shows
// neither the cards nor their places.
using RiderHomeCardFactory = std::function<QWidget*(QWidget* parent)>;

struct RiderHomePieces {
  RiderHomeCardFactory mySquad;
  RiderHomeCardFactory racePrefs;
};

void installRiderHomePieces(RiderHomePieces pieces);

// Null while the team stats area is not installed.
QWidget* makeMySquadHomeCard(QWidget* parent = nullptr);
QWidget* makeRacePrefsHomeCard(QWidget* parent = nullptr);
bool hasRacePrefsHomeCard();

}  // namespace qor
