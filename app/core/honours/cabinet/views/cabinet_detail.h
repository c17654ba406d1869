#pragma once

#include "app/core/honours/trophy_stacks.h"

#include <QColor>
#include <QHash>
#include <QStringList>

#include <functional>

class QWidget;

namespace qor {

// What the cabinet's detail card shows of an opened stack: for one trophy
// its detail sheet without the large picture (the piece itself stays in
// view beside the card); for a stack of more its label as the heading,
// kept clear of the card's close button ["cabinet-detail-title"], over the
// stack sheet ["cabinet-detail-stack"]. Both read the trophy service's
// shared instance.
QWidget* cabinetDetailContent(const TrophyStack& stack, const std::function<QColor(const Trophy&)>& plinthOf,
                              const QHash<QString, QStringList>& winners);

}  // namespace qor
