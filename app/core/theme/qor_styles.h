#pragma once

#include "app/core/theme/qor_banner_style.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_card_style.h"
#include "app/core/theme/qor_scroll_bar_style.h"
#include "app/core/theme/qor_section_header_style.h"
#include "app/core/theme/qor_state_view_style.h"
#include "app/core/theme/qor_style_basis.h"
#include "app/core/theme/qor_text_box_style.h"
#include "app/core/theme/qor_text_field_style.h"

#include <QColor>

#include <optional>

namespace qor {

// The style of each widget family, built from the spacing, radius and size
// tokens, the type styles and the colours of a palette. Every builder reads
// the active palette and accent unless given a basis, so a view that asks
// while it builds or paints always gets the look of the moment; nothing
// caches a style across a palette change. Values only: build one, read it,
// drop it.
class QorStyles {
 public:
  QorStyles() = delete;

  struct CardOptions {
    bool accentBorder = false;
    std::optional<QColor> background;  // instead of the palette's card background
  };
  // The standard card: the card decoration with 16 px of padding.
  static QorCardStyle card(const QorStyleBasis& basis = QorStyleBasis::active());
  static QorCardStyle card(CardOptions options, const QorStyleBasis& basis = QorStyleBasis::active());
  // A page's content surface: the standard card, opaque in the content
  // surface colour (QorColors::contentSurface), without a shadow.
  static QorCardStyle surface(const QorStyleBasis& basis = QorStyleBasis::active());

  // A chip in `tone`: 12 px bold text in the tone on the tone at 15 % with a
  // border of the tone at 50 %, 4 px corners, 8 by 3 px of padding.
  static QorChipStyle chip(QColor tone);
  // The upper-cased, letter-spaced chip of 24 px height.
  static QorChipStyle tagChip(QColor tone);
  // A pill badge in `tone` (labels such as "BETA", counts): extra-bold,
  // letter-spaced, fully rounded, tone at 12 % with a border at 35 %.
  static QorBadgeStyle badge(QColor tone);

  // The heading of a section: muted, extra-bold, letter-spaced capitals.
  static QorSectionHeaderStyle sectionHeader(const QorStyleBasis& basis = QorStyleBasis::active());

  static QorButtonStyle button(QorButtonKind kind = QorButtonKind::filled,
                               const QorStyleBasis& basis = QorStyleBasis::active());
  // Fields and the disabled filled button are opaque (their colours laid
  // over the content surface), so nothing behind them shows through.
  static QorTextFieldStyle textField(const QorStyleBasis& basis = QorStyleBasis::active());
  static QorScrollBarStyle scrollBar(const QorStyleBasis& basis = QorStyleBasis::active());

  // A band in `tone` (a palette colour such as warning() or error()); the
  // tone is made legible for the text and icon.
  static QorBannerStyle banner(QColor tone, const QorStyleBasis& basis = QorStyleBasis::active());

  // The state blocks of a screen; `compact` for use inside cards and lists.
  static QorStateViewStyle stateView(bool compact = false, const QorStyleBasis& basis = QorStyleBasis::active());
};

}  // namespace qor
