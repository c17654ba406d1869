#pragma once

#include "app/features/broadcast/views/broadcast_podium.h"

#include <QColor>
#include <QString>

#include <array>

class QPainter;

namespace qor::broadcast {

// The hall behind the podium: its dark gradient, the winner's spot with its
// drifting light shafts, the floor and, for each lit place, the light cone
// and the jersey's stand.
struct HallPainter {
  BroadcastPodium::Geometry geometry;
  QColor winner;
  double spot = 0;
  double value = 0;             // the controller's value: the shafts drift with it
  std::array<double, 3> lit{};  // places 1, 2, 3
  void paint(QPainter& p) const;
};

// The three steps with their highlights and faint place numbers; they only
// change with the size, so the scene keeps them as a picture.
struct StepsPainter {
  BroadcastPodium::Geometry geometry;
  QString fontFamily;
  void paint(QPainter& p) const;
};

}  // namespace qor::broadcast
