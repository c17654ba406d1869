#pragma once

#include <QtGlobal>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace qor {

// The dialog that asks a rider for the Zwift ID to link: the chosen ID, or
// none when dismissed. The joining area registers its dialog here, so that
// other areas (the home's get-started card) can ask without reaching into
// it; while none is registered, nothing offers to link.
using ZwiftIdDialog = std::function<QCoro::Task<std::optional<qint64>>(QWidget* context)>;
ZwiftIdDialog& zwiftIdDialog();

}  // namespace qor
