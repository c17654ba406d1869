#pragma once

#include "app/core/honours/trophy_stacks.h"

#include <QColor>
#include <QHash>
#include <QStringList>

class QWidget;

namespace qor {

// What the cabinet's detail card shows of an opened stack: for one trophy
// its title, placement, engraving and facts (team, season, date, note,
// winners) ["cabinet-detail-trophy"]; for a stack of more its label as the
// heading, kept clear of the card's close button, and one row a trophy
// ["cabinet-detail-stack"]. All of it plain text. The piece itself stays
// in view beside the card, so no picture of the trophy is repeated here.
QWidget* cabinetDetailContent(const TrophyStack& stack, const QHash<QString, QStringList>& winners);

}  // namespace qor
