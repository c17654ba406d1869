#pragma once

#include "app/features/economy/economy_api.h"

namespace qor {

// A one-line text that asks for its whole width: figures, amounts and
// labels beside others in a row or a wrap, where an eliding line would be
// squeezed to nothing.
QorTextLine* raceFigure(const QString& text, const QFont& font, const QColor& color, const QString& key = {});

}  // namespace qor
