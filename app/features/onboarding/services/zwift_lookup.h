#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

namespace qor {

// "Look me up on Zwift": asks for the rider's name on Zwift (pre-filled with
// `name`) and asks the backend to look for riders of that name; the home
// screen later asks which one is the rider. True when a lookup was asked
// for; a cancelled or empty name sends nothing. A failure shows in a snack
// bar. Only this part of the Zwift lookup is built so far: what is found is
// shown by the home screen of the Zwift data, which is not built yet.
QCoro::Task<bool> showZwiftLookupDialog(QWidget* context, QString name);

// The local preference that remembers when the rider last asked (UTC, ISO-8601).
inline QString zwiftLookupAskedAtKey() {
  return QStringLiteral("zwift_lookup_asked_at");
}

}  // namespace qor
