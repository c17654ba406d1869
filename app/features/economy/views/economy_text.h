#pragma once

#include "app/core/theme/qor_button_style.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>

class QPushButton;

namespace qor {

// The colour of an economy text: a palette getter read as the text paints
// (&QorColors::textMuted), so a palette switch needs no rebuild.
using EconomyColor = QColor (*)();

// Plain text that wraps to its width, left-aligned, under a view key.
QorStateText* economyParagraph(const QString& text, const QFont& font, EconomyColor color, const QString& key = {});
QorStateText* economyParagraph(const QString& text, const QFont& font, const QColor& color, const QString& key = {});
// One line of plain text cut with an ellipsis (no minimum width), under a view key.
QorTextLine* economyLine(const QString& text, const QFont& font, EconomyColor color, const QString& key = {});
QorTextLine* economyLine(const QString& text, const QFont& font, const QColor& color, const QString& key = {});

// A push button of the kit in a kind and tone, with an optional leading
// Material icon, under a view key; it keeps its preferred width.
QPushButton* economyButton(const QString& label, const QString& key, QorButtonKind kind,
                           QorButtonTone tone = QorButtonTone::accent, char16_t icon = 0);

// The Material icons of the economy views.
namespace economyicon {
inline constexpr char16_t logout = 0xE9BA;  // leaving the team
inline constexpr char16_t handshake = 0xEBCB;
inline constexpr char16_t verified = 0xEF76;  // verified badge
inline constexpr char16_t check = 0xE5CA;
inline constexpr char16_t history = 0xE889;
inline constexpr char16_t shield = 0xE9E0;
inline constexpr char16_t coin = 0xE263;   // monetization_on
inline constexpr char16_t clock = 0xE8B5;  // schedule
inline constexpr char16_t lock = 0xE897;
inline constexpr char16_t autorenew = 0xE863;
inline constexpr char16_t help = 0xE8FD;  // help_outline
inline constexpr char16_t refresh = 0xE5D5;
inline constexpr char16_t download = 0xE2C4;  // file_download
}  // namespace economyicon

}  // namespace qor
