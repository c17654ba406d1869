#pragma once

#include "app/core/theme/qor_type.h"

#include <QString>

class QLabel;

namespace qor {

// A wrapping label of outside or fixed text, shown as plain text (never rich
// text) in `style`; `key` becomes its object name when given.
QLabel* qorPlainLabel(const QString& text, const QorTextStyle& style, const QString& key = {});
// The same label for a column it must not widen: it wraps to whatever width
// the layout gives it and asks for none of its own (long names, notes).
QLabel* qorFlowLabel(const QString& text, const QorTextStyle& style, const QString& key = {});
// Lets any label flow so: no width of its own, its height following the
// width it is given when it wraps (a new size policy alone drops that).
void qorLetLabelFlow(QLabel* label);

}  // namespace qor
