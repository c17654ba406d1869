#pragma once

#include "app/core/theme/qor_button_style.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"

#include <QColor>
#include <QFont>
#include <QString>

class QPushButton;

namespace qor {

// The colour of a transfer text: a palette getter read as the text paints,
// so a palette switch needs no rebuild.
using TransferColor = QColor (*)();

// Plain text that wraps to its width, left-aligned, under a view key.
QorStateText* transferParagraph(const QString& text, const QFont& font, TransferColor color, const QString& key = {});
// One line of plain text cut with an ellipsis, under a view key.
QorTextLine* transferLine(const QString& text, const QFont& font, TransferColor color, const QString& key = {});
// A kit push button in a kind and tone under a view key; keeps its preferred width.
QPushButton* transferButton(const QString& label, const QString& key, QorButtonKind kind,
                            QorButtonTone tone = QorButtonTone::accent);

}  // namespace qor
