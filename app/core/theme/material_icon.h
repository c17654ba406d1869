#pragma once

#include <QColor>
#include <QFont>

#include <optional>

class QLineEdit;
class QPainter;
class QPushButton;
class QRectF;

namespace qor {

// Code points of the Material icons that many views share, so that each is
// written once. Icons one view alone uses stay beside that view.
namespace materialicon {
inline constexpr char16_t check = 0xe5ca;
inline constexpr char16_t checkCircle = 0xe86c;
inline constexpr char16_t chevronRight = 0xe5cc;
inline constexpr char16_t close = 0xe5cd;
inline constexpr char16_t cloudOff = 0xe2c1;
inline constexpr char16_t hourglass = 0xe88b;
inline constexpr char16_t infoOutline = 0xe88f;
inline constexpr char16_t search = 0xe8b6;
}  // namespace materialicon

// The Material icon font at a pixel size (the outlined variant on request,
// where one is installed; the shipped regular one otherwise). Nothing when
// no Material icon font is registered, so that views leave the icon out
// rather than draw a missing-glyph box.
std::optional<QFont> materialIconFont(int pixelSize, bool outlined = false);

// Draws the icon `codepoint` (a Material icon code point such as 0xe3ad,
// "broken_image") centred in `rect`. Returns false and draws nothing when
// the font is missing or has no such glyph.
bool drawMaterialIcon(QPainter& painter, const QRectF& rect, char16_t codepoint, int pixelSize, const QColor& color,
                      bool outlined = false);

// Puts the icon `codepoint` of `size` px in `color` before a push button's
// label (at the button's pixel ratio); leaves the button as it was when the
// icon cannot be drawn.
void setMaterialButtonIcon(QPushButton* button, char16_t codepoint, int size, const QColor& color);

// Puts the icon `codepoint` of `size` px in `color` in front of a text
// field's text (a search field's magnifier); leaves the field as it was when
// the icon cannot be drawn.
void addLeadingMaterialIcon(QLineEdit* field, char16_t codepoint, int size, const QColor& color);

}  // namespace qor
