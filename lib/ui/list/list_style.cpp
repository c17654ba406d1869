/*
 * Derives a list's colours and fonts from a Qt palette and one base font; sizes such as the
 * padding keep the defaults declared in the struct.
 */
#include "lib/ui/list/list_style.h"

#include <QPalette>

namespace qor::ui {

ListStyle ListStyle::fromPalette(const QPalette& palette, const QFont& font) {
  ListStyle s;
  s.background = palette.color(QPalette::Base);
  s.text = palette.color(QPalette::Text);
  s.mutedText = palette.color(QPalette::PlaceholderText);
  QColor hover = palette.color(QPalette::Text);
  // A faint tint of the text colour, so hover darkens a light background and lightens a dark one.
  hover.setAlphaF(0.06f);
  s.hover = hover;
  QColor selected = palette.color(QPalette::Highlight);
  selected.setAlphaF(0.22f);
  s.selected = selected;
  s.focusRing = palette.color(QPalette::Highlight);
  s.headerBackground = palette.color(QPalette::AlternateBase);
  s.headerText = palette.color(QPalette::PlaceholderText);
  s.sortActiveText = palette.color(QPalette::Highlight);
  QColor divider = palette.color(QPalette::Text);
  divider.setAlphaF(0.12f);
  s.divider = divider;
  s.font = font;
  s.headerFont = font;
  s.headerFont.setWeight(QFont::DemiBold);
  return s;
}

}  // namespace qor::ui
