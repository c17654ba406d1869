#pragma once

#include <QWidget>

#include <functional>

namespace qor {

// The card about the signed-in rider himself that the team stats area
// provides: his squad moves and attendance (the career page shows it).
// Until the area installs it there is none.
using RiderHomeCardFactory = std::function<QWidget*(QWidget* parent)>;

struct RiderHomePieces {
  RiderHomeCardFactory mySquad;
};

void installRiderHomePieces(RiderHomePieces pieces);

// Null while the team stats area is not installed.
QWidget* makeMySquadHomeCard(QWidget* parent = nullptr);

}  // namespace qor
