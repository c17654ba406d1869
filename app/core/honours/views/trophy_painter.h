#pragma once

#include "app/core/honours/trophy.h"
#include "app/core/honours/trophy_engraving.h"
#include "lib/base/notifier.h"

#include <QColor>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

namespace qor {

// The position (0..1) of a shine band passing over a trophy, none while no
// shine runs. Views that draw a trophy repaint when it changes.
using TrophyShine = ValueNotifier<std::optional<double>>;

// Four tones of a trophy metal, lightest first.
struct MetalTones {
  QColor highlight;
  QColor light;
  QColor mid;
  QColor dark;

  static const MetalTones& of(TrophyMetal metal);
};

// One trophy drawn as vectors into a box: a glow behind gold, the plinth
// with the team band and the engraved plate (a wooden stand for keepsakes),
// up to two dark copies behind a stack, the piece in its form and metal and
// the shine band. Holds nothing between paints.
struct TrophyPainter {
  TrophyForm form = TrophyForm::cup;
  TrophyMetal metal = TrophyMetal::gold;
  std::optional<TrophyJersey> jersey;
  std::optional<int> placement;
  QColor color;
  bool plinth = false;
  const TrophyShine* shine = nullptr;
  std::optional<QString> fontFamily;
  int count = 1;
  std::optional<TrophyEngraving> engraving;

  // Paints into (0, 0)-size. A size under a pixel (or not finite) draws
  // nothing, so a trophy laid out at zero size costs nothing.
  void paint(QPainter& painter, QSizeF size) const;
  // Whether a painter replacing `old` must repaint; the engraving is not
  // compared (it follows from the trophy, which the other fields track).
  bool shouldRepaint(const TrophyPainter& old) const;

  const MetalTones& tones() const { return MetalTones::of(metal); }
  std::optional<double> shineValue() const;
};

}  // namespace qor
