#pragma once

#include "app/core/zwift/zwift_lookup_memory.h"

#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

namespace qor {

// "Look me up on Zwift": asks for the rider's name on Zwift (pre-filled with
// `name`) and asks the backend to look for riders of that name; the home
// screen later asks which one is the rider. True when a lookup was asked
// for; a cancelled or empty name sends nothing. A failure shows in a snack
// bar. What is found shows on the home ("Is this you?").
QCoro::Task<bool> showZwiftLookupDialog(QWidget* context, QString name);

}  // namespace qor
