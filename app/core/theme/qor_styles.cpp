/*
 * Builds the style structs for cards, chips, buttons, fields and the other parts from a palette
 * and an accent colour. Small helpers mix the colours, and each builder fills a fresh struct and
 * returns it by value. Nothing is cached, so a style made before a change of palette or accent
 * keeps its old colours until it is built again. Several builders start from another's result and
 * override parts of it, so a change to card() or chip() reaches those too.
 */
#include "app/core/theme/qor_styles.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"

namespace qor {

namespace {

QFont spaced(int pixelSize, int weight, qreal letterSpacing) {
  QFont f = QorType::font(pixelSize, weight);
  // Absolute spacing is in pixels: 0.6 adds the same 0.6 after each letter at any font size.
  if (letterSpacing != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
  return f;
}

// The common base of chips and badges: one tone at full strength for the text and thinned out for
// fill and border. Font, radius and padding are left to the caller.
QorTextBoxStyle toneBox(const QColor& tone, qreal fillOpacity, qreal borderOpacity) {
  QorTextBoxStyle s;
  s.text = tone;
  s.fill = qorWithOpacity(tone, fillOpacity);
  s.border = qorWithOpacity(tone, borderOpacity);
  s.borderWidth = QorSize::hairline;
  return s;
}

// A tone that reads on the palette's background: unchanged on the dark
// palette, darkened to a contrast of 4.5 on the light one.
QColor legibleOn(const QorPalette& p, const QColor& tone) {
  return p.isDark() ? tone : QorColors::darkenTo(tone, p.background());
}

// The content surface of the basis's palette: what fields and buttons stand
// on, and what their translucent tints are laid over to make them opaque.
QColor groundOf(const QorPalette& p) {
  // The card colour may be translucent; laying it over the background gives the colour the eye
  // sees there.
  return QorColors::laidOver(p.cardBg(), p.background());
}

}  // namespace

QorCardStyle QorStyles::card(const QorStyleBasis& basis) {
  return card(CardOptions{}, basis);
}

QorCardStyle QorStyles::card(CardOptions options, const QorStyleBasis& basis) {
  const QorPalette& p = basis.p();
  QorCardStyle s;
  // Without a background in the options the palette's card colour is used as it is, translucent or
  // not.
  s.decoration.background = options.background.value_or(p.cardBg());
  s.decoration.borderColor = options.accentBorder ? p.accentBorder() : p.cardBorder();
  s.decoration.borderWidth = QorSize::hairline;
  s.decoration.radius = QorRadius::lg;
  s.decoration.shadowColor = p.cardShadow();
  s.decoration.shadowOffset = QPointF(0, QorSpace::s8);
  s.decoration.shadowBlurRadius = QorSpace::s24;
  s.padding = QMargins(QorSpace::card, QorSpace::card, QorSpace::card, QorSpace::card);
  return s;
}

QorCardStyle QorStyles::surface(const QorStyleBasis& basis) {
  // A card with an opaque ground and no shadow; border, radius and padding stay those of card().
  QorCardStyle s = card(CardOptions{.background = groundOf(basis.p())}, basis);
  s.decoration.shadowColor = Qt::transparent;
  return s;
}

QorChipStyle QorStyles::chip(QColor tone) {
  // Takes no basis, so the tone is used as passed in and is not adapted to a light palette here,
  // unlike the text tone in banner().
  QorChipStyle s = toneBox(tone, 0.15, 0.5);
  s.font = QorType::font(12, 700);
  s.radius = QorRadius::xs;
  s.padding = QMargins(QorSpace::s8, 3, QorSpace::s8, 3);
  return s;
}

QorChipStyle QorStyles::tagChip(QColor tone) {
  QorChipStyle s = chip(tone);
  s.font = spaced(12, 700, 0.6);
  s.uppercase = true;
  // No padding above or below: the height comes from minHeight, and chip()'s 3 on each side would
  // add to the text's height.
  s.padding = QMargins(QorSpace::s8, 0, QorSpace::s8, 0);
  s.minHeight = QorSpace::s24;
  return s;
}

QorBadgeStyle QorStyles::badge(QColor tone) {
  QorBadgeStyle s = toneBox(tone, 0.12, 0.35);
  s.font = spaced(12, 800, 1.0);
  s.radius = QorRadius::pill;
  s.padding = QMargins(QorSpace::s8, QorSpace::s2, QorSpace::s8, QorSpace::s2);
  return s;
}

QorSectionHeaderStyle QorStyles::sectionHeader(const QorStyleBasis& basis) {
  QorSectionHeaderStyle s;
  s.font = spaced(12, 800, 1.1);
  s.color = basis.p().textMuted();
  s.margins = QMargins(0, QorSpace::s16, 0, QorSpace::s8);
  s.uppercase = true;
  return s;
}

QorButtonStyle QorStyles::button(QorButtonKind kind, const QorStyleBasis& basis) {
  const QorPalette& p = basis.p();
  QorButtonStyle s;
  s.kind = kind;
  s.font = QorType::font(14, 700);
  s.radius = QorRadius::md;
  // Thin text ink made opaque on the ground. White at 0.12 over a ground of 20 gives 0.12 * 255 +
  // 0.88 * 20, about 48 per channel.
  s.disabledBackground = QorColors::laidOver(qorWithOpacity(p.textPrimary(), 0.12), groundOf(p));
  s.disabledForeground = qorWithOpacity(p.textPrimary(), 0.38);
  s.focusRingWidth = QorSize::focusRing;
  // The default for outlined and text buttons. The filled case below replaces it, so this line has
  // to stay before the switch.
  s.minimumSize = QSize(QorSize::tapTarget, QorSize::control);
  switch (kind) {
    case QorButtonKind::filled:
      s.background = basis.primary;
      s.foreground = p.onPrimary();
      s.border = Qt::transparent;
      // On the accent fill the ring takes the label colour, inside the edge.
      s.focusRing = p.onPrimary();
      s.padding = QSizeF(QorSpace::s24, 14);
      s.minimumSize = QSize(64, QorSize::control);
      break;
    case QorButtonKind::outlined:
      // Transparent, so the button shows whatever it stands on; its label, not its fill, carries
      // the accent.
      s.background = Qt::transparent;
      s.foreground = basis.primary;
      s.border = p.border();
      s.borderWidth = QorSize::hairline;
      s.focusRing = basis.primary;
      s.padding = QSizeF(QorSpace::s16, QorSpace::s8);
      break;
    case QorButtonKind::text:
      s.background = Qt::transparent;
      s.foreground = basis.primary;
      // No borderWidth is set for this kind or for filled, so both keep the struct's default under
      // a transparent border.
      s.border = Qt::transparent;
      s.focusRing = basis.primary;
      s.padding = QSizeF(QorSpace::s8, QorSpace::s8);
      break;
  }
  return s;
}

QorTextFieldStyle QorStyles::textField(const QorStyleBasis& basis) {
  const QorPalette& p = basis.p();
  QorTextFieldStyle s;
  s.font = QorType::font(14, 400);
  s.text = p.textPrimary();
  const QColor ground = groundOf(p);
  // A faint veil of the overlay colour, stronger on the dark palette, made opaque so the field
  // looks the same on any parent.
  s.fill = QorColors::laidOver(qorWithOpacity(p.overlay(), p.isDark() ? 0.05 : 0.03), ground);
  s.border = QorColors::laidOver(qorWithOpacity(p.overlay(), 0.1), ground);
  s.focusedBorder = QorColors::laidOver(qorWithOpacity(basis.primary, 0.6), ground);
  // A disabled field is the enabled one at 60 % on the ground, still opaque.
  s.disabledFill = QorColors::laidOver(qorWithOpacity(s.fill, 0.6), ground);
  // Both disabled colours are mixed from the finished fill and border, so those have to be set
  // first. A border of 100 on a ground of 50 becomes 0.6 * 100 + 0.4 * 50 = 80.
  s.disabledBorder = QorColors::laidOver(qorWithOpacity(s.border, 0.6), ground);
  s.borderWidth = QorSize::hairline;
  s.focusedBorderWidth = 1.5;
  s.radius = QorRadius::md;
  s.paddingX = QorSpace::s12;
  s.minHeight = QorSize::control;
  s.label = p.textSecondary();
  s.hint = p.textMuted();
  return s;
}

QorScrollBarStyle QorStyles::scrollBar(const QorStyleBasis& basis) {
  const QorPalette& p = basis.p();
  QorScrollBarStyle s;
  s.thickness = QorSize::scrollBar;
  s.minHandle = QorSize::scrollBarMinHandle;
  s.inset = QorSpace::s2;
  s.track = Qt::transparent;
  // The handle stays translucent and gains strength from rest to hover; when pressed it changes to
  // the accent.
  s.handle = qorWithOpacity(p.overlay(), 0.22);
  s.handleHover = qorWithOpacity(p.overlay(), 0.35);
  s.handlePressed = qorWithOpacity(basis.primary, 0.7);
  return s;
}

QorBannerStyle QorStyles::banner(QColor tone, const QorStyleBasis& basis) {
  QorBannerStyle s;
  // Only the tone itself is darkened for a light palette. Background and border below use the tone
  // as given, since nothing has to be read in them.
  s.tone = legibleOn(basis.p(), tone);
  s.background = qorWithOpacity(tone, 0.10);
  s.border = qorWithOpacity(tone, 0.5);
  s.borderWidth = QorSize::hairline;
  s.radius = 0;
  s.padding = QMargins(QorSpace::s16, 10, QorSpace::s16, 10);
  s.iconSize = QorSize::iconMd;
  s.gap = QorSpace::s8;
  s.font = QorType::font(12, 600);
  return s;
}

QorStateViewStyle QorStyles::stateView(bool compact, const QorStyleBasis& basis) {
  const QorPalette& p = basis.p();
  QorStateViewStyle s;
  s.iconColor = p.textMuted();
  s.titleColor = p.textPrimary();
  s.messageColor = p.textSecondary();
  s.titleGap = QorSpace::s4;
  // Compact changes room, icon and fonts only. The colours and the title gap above are shared, and
  // maxTextWidth keeps the struct's 400 in both forms.
  if (compact) {
    s.padding = QMargins(QorSpace::s16, QorSpace::s24, QorSpace::s16, QorSpace::s24);
    s.gap = QorSpace::s8;
    s.iconSize = QorSize::iconLg;
    s.titleFont = QorType::font(14, 700);
    s.messageFont = QorType::font(12, 600);
  } else {
    const int pad = QorSpace::statePadding;
    s.padding = QMargins(pad, pad, pad, pad);
    s.gap = QorSpace::s16;
    s.iconSize = QorSize::iconHero;
    s.titleFont = QorType::font(18, 700);
    s.messageFont = QorType::font(14, 400);
  }
  return s;
}

}  // namespace qor
