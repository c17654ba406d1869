#pragma once

#include "app/core/theme/qor_button_style.h"

#include <QColor>
#include <QString>

class QPushButton;

namespace qor {

// A push button of the League-entry views with its view key; text buttons
// use a 14 px label.
QPushButton* entryButton(const QString& text, const QString& objectName, QorButtonKind kind);

// Puts a Material icon of `size` px in `color` before the button's label.
void setEntryButtonIcon(QPushButton* button, char16_t icon, int size, const QColor& color);

}  // namespace qor
