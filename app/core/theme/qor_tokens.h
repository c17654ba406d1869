#pragma once

#include <QtGlobal>

namespace qor {

// The spacing scale, in logical pixels: the gaps between items and the
// padding inside boxes. Layouts take their numbers from here, so that "16 px
// apart" is QorSpace::s16 everywhere.
struct QorSpace {
  static constexpr int s0 = 0;
  static constexpr int s2 = 2;
  static constexpr int s4 = 4;
  static constexpr int s6 = 6;
  static constexpr int s8 = 8;
  static constexpr int s12 = 12;
  static constexpr int s16 = 16;
  static constexpr int s24 = 24;
  static constexpr int s32 = 32;
  static constexpr int s48 = 48;

  // The inner padding of a card.
  static constexpr int card = s16;
  // The padding around a screen's state views (loading, error, empty).
  static constexpr int statePadding = s24;
  // The vertical gap between the sections of a screen.
  static constexpr int section = s16;
};

// Corner radii, in logical pixels.
struct QorRadius {
  static constexpr qreal xs = 4;   // tag chips, skeleton bars
  static constexpr qreal sm = 6;   // small chips
  static constexpr qreal md = 8;   // buttons, text fields, ink of tap targets
  static constexpr qreal lg = 12;  // cards
  static constexpr qreal xl = 16;  // toasts, objective chips
  // Fully rounded ends: painters clamp a radius to half the shorter side, so
  // this gives a pill of any height.
  static constexpr qreal pill = 1000;

  // `radius` as it can be drawn on a box of `width` x `height`.
  static constexpr qreal clampTo(qreal radius, qreal width, qreal height) {
    const qreal half = (width < height ? width : height) / 2;
    return radius < half ? radius : (half > 0 ? half : 0);
  }
};

// Fixed sizes, in logical pixels.
struct QorSize {
  // The smallest area a pointer or finger must be able to hit: every small
  // control reacts to at least this square.
  static constexpr int tapTarget = 44;
  // The height of standard controls (buttons, text fields): the tap target.
  static constexpr int control = tapTarget;

  static constexpr int iconXs = 14;
  static constexpr int iconSm = 16;
  static constexpr int iconMd = 18;
  static constexpr int iconLg = 24;
  static constexpr int iconXl = 36;
  // The icon of a full-size state block (empty, failed).
  static constexpr int iconHero = 56;

  static constexpr qreal hairline = 1;   // borders and dividers
  static constexpr qreal focusRing = 2;  // keyboard focus outline
  static constexpr int scrollBar = 10;   // thickness of a scroll bar
  static constexpr int scrollBarMinHandle = 32;
};

}  // namespace qor
