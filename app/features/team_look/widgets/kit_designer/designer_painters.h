#pragma once

#include "app/core/kit/kit_layers.h"
#include "app/core/kit/kit_picture_cache.h"

#include <QColor>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

namespace qor {

// The small canvases inside the designer's pickers. Each is an immutable
// value built for one paint: `paint` draws into the size its view gives it,
// and `shouldRepaint` tells a view whether a new painter changes the picture.

// The torso divided by a stack's partition, the selected section highlighted.
struct SectionMapPainter {
  KitStack stack;
  int selected = 0;
  QColor highlight;
  QColor fill;
  QColor outline;

  void paint(QPainter& p, const QSizeF& size) const;
  // Fill and outline never repaint on their own: they follow the theme,
  // which rebuilds the view anyway.
  bool shouldRepaint(const SectionMapPainter& old) const;
};

// A chest-height cut of a kit pattern over the base colour.
struct PatternSwatchPainter {
  KitPattern pattern = KitPattern::checky;
  QColor base;
  QColor patternColor;
  std::optional<QColor> patternColor2;

  void paint(QPainter& p, const QSizeF& size) const;
  bool shouldRepaint(const PatternSwatchPainter& old) const;
};

// One emblem of the library in a colour; an unknown id paints nothing.
struct EmblemPainter {
  QString emblemId;
  QColor color;

  void paint(QPainter& p, const QSizeF& size) const;
  bool shouldRepaint(const EmblemPainter& old) const;
};

// A recorded kit picture from the shared cache, scaled into the size. The
// card of the Zwift kit picker and the designer's thumbnails draw alike.
struct KitPicturePainter {
  KitPictureKey key;

  void paint(QPainter& p, const QSizeF& size) const;
  bool shouldRepaint(const KitPicturePainter& old) const;
};

struct KitCardPainter : KitPicturePainter {};
struct ThumbPainter : KitPicturePainter {};

// The key of a thumbnail of a rendition: front, no logos on any slot, no
// font, no sponsors; shaded from 64 px wide, flat below.
KitPictureKey thumbPictureKey(const KitRendition& rendition, double width);

}  // namespace qor
