#pragma once

#include "app/core/theme/qor_button_style.h"

#include <QString>

class QPushButton;

namespace qor {

// A push button of the kit in a kind and tone, with an optional leading
// Material icon of `iconSize` px, under a view key; it keeps its preferred
// width and never falls below the tap target. The label is shown as it is:
// callers double any "&" of outside text (qorButtonLabel).
QPushButton* qorButton(const QString& label, const QString& key, QorButtonKind kind,
                       QorButtonTone tone = QorButtonTone::accent, char16_t icon = 0, int iconSize = 18);

// Outside text as a button or chip label: "&" doubled, so that it is not
// read as a mnemonic marker.
QString qorButtonLabel(const QString& text);

}  // namespace qor
