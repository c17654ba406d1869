/*
 * Fills a painted list's style from the colours and fonts in force at the moment of the call. The
 * result is a plain value, so after a palette change a list needs a fresh one.
 */
#include "tools/gallery/entries/gallery_list_style.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_type.h"

namespace qor::gallery {

ui::ListStyle galleryListStyle() {
  ui::ListStyle s;
  s.background = QorColors::background();
  s.text = QorColors::textPrimary();
  s.mutedText = QorColors::textSecondary();
  // Hover and selection are translucent, 5% and 18%, so the background under the row still shows
  // through.
  s.hover = qorWithOpacity(QorColors::textPrimary(), 0.05);
  s.selected = qorWithOpacity(QorColors::primary(), 0.18);
  s.focusRing = QorColors::primary();
  s.headerBackground = QorColors::surface();
  s.headerText = QorColors::textSecondary();
  s.divider = QorColors::borderSubtle();
  s.font = QorType::bodyStyle().font;
  s.headerFont = QorType::captionStyle(std::nullopt, 600).font;
  return s;
}

}  // namespace qor::gallery
