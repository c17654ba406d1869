#pragma once

#include <QColor>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;
class QWidget;

namespace qor {

class QorIconGlyph;

// Pieces the onboarding pages share, each following palette changes.
namespace onboardingkit {

// A Material icon in a colour of the active palette.
QorIconGlyph* icon(char16_t codePoint, int size, std::function<QColor()> color);
// A page's title: 18 px, bold (or `weight`), centred.
QLabel* title(const QString& text, int weight = 700);
// The line under the title: 14 px, centred, in `color` (muted by default).
QLabel* lead(const QString& text, std::function<QColor()> color = {});
// A page's main action across the column: the sign-in pages' main button
// with its label at weight 800 (or `size` and `weight` given).
QPushButton* mainButton(const QString& text, const QString& name, int size = 14, int weight = 800);
// A small centred note: 12 px in the muted colour.
QLabel* smallNote(const QString& text, const QString& name);

}  // namespace onboardingkit
}  // namespace qor
