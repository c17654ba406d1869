#pragma once

#include "app/core/theme/material_icon.h"

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

namespace qor {

class QorStateText;
class QorTextLine;

// One line of plain text, cut with an ellipsis, under a view key.
QorTextLine* qualLine(const QString& text, const QFont& font, const QColor& color, const QString& key = {});
// Plain text that wraps to its width, under a view key.
QorStateText* qualParagraph(const QString& text, const QFont& font, const QColor& color, const QString& key = {});

// The Material icons these views use.
namespace qualicon {
inline constexpr char16_t trendingUp = 0xE8E5;
inline constexpr char16_t verified = 0xE8E8;  // verified_user
inline constexpr char16_t hourglass = materialicon::hourglass;
inline constexpr char16_t block = 0xE14B;
inline constexpr char16_t lock = 0xE897;
inline constexpr char16_t flag = 0xE153;
inline constexpr char16_t refresh = 0xE5D5;
inline constexpr char16_t error = 0xE000;
}  // namespace qualicon

}  // namespace qor
