#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace qor::broadcast {

// The trophy a podium hands out: the stage win's cup, named by its title.
struct PodiumTrophy {
  QString title;
  bool operator==(const PodiumTrophy&) const = default;
};

// Draws the cup standing in `box` (its bottom on the box's bottom), metal
// tinted towards `tint`, with an engraved band on its foot.
void paintPodiumTrophy(QPainter& p, const QRectF& box, const QColor& tint);

}  // namespace qor::broadcast
