#pragma once

#include <QColor>
#include <QPointF>

class QPainter;

namespace qor {

// Draws the app's small cyclist (about 24 x 17.5 units of `scale`) with its
// top-left at `origin`: two wheels, the frame, torso, arm, head and one leg
// whose foot sits on the pedal at `pedalAngle` (radians). `alpha` multiplies
// the colour's opacity.
void paintBikeRider(QPainter& painter, QPointF origin, const QColor& color, double scale, double pedalAngle,
                    double alpha = 1.0);

}  // namespace qor
