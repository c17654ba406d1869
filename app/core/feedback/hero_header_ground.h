#pragma once

#include <QColor>
#include <QList>

class QEvent;
class QWidget;

namespace qor {

// Hero art that the moment card lays its header line on (the eyebrow and
// the close button) names the colours under that line at rest; the card
// takes the text colours that read on them (qorTextOnGradient), and takes
// them again when the art names others (a team's colours arriving late).
// The header line: the eyebrow 16 px down, the close button's 44 px at 4.
constexpr int kHeroHeaderHeight = 48;

void setHeroHeaderGround(QWidget* hero, const QList<QColor>& colors);
// The colours a hero named; none for art that named none.
QList<QColor> heroHeaderGround(const QWidget* hero);
// Whether `event`, sent to a hero, says it named other colours.
bool isHeroHeaderGroundChange(const QEvent* event);

}  // namespace qor
