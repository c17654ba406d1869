#pragma once

#include "app/core/theme/qor_button_style.h"

class QPushButton;
class QString;

namespace qor {

// A kit push button of `kind` in `tone`, with an optional leading Material
// icon drawn in the button's label colour.
QPushButton* qualButton(const QString& label, QorButtonKind kind, QorButtonTone tone, char16_t icon = 0,
                        int iconSize = 18);

// While busy the button shows the kit's small spinner instead of its label
// and icon, keeping its size; its accessible name stays the label.
void setQualButtonBusy(QPushButton* button, bool busy);

}  // namespace qor
