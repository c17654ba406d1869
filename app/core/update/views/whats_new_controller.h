#pragma once

#include "app/core/update/release_notes.h"

#include <qcoro/qcorotask.h>

class QWidget;

namespace qor {

// After an update: shows the release notes not seen yet, once. The notes
// are recorded as seen before the sheet opens, so closing the program over
// the sheet never shows them twice. Never fails.
QCoro::Task<> runWhatsNewCheck(QWidget* context);

}  // namespace qor
