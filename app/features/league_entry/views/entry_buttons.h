#pragma once

#include "app/core/theme/qor_button_style.h"

#include <QColor>
#include <QString>

class QPushButton;

namespace qor {

// A push button of the League-entry views with its view key; text buttons
// use a 14 px label.
QPushButton* entryButton(const QString& text, const QString& objectName, QorButtonKind kind);

}  // namespace qor
