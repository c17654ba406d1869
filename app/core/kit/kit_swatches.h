#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace qor {

// One named colour that kit editors offer; always opaque.
struct KitSwatchColor {
  QString name;
  QRgb argb = 0xFF000000;

  QColor color() const { return QColor::fromRgba(argb); }
};

struct KitSwatchGroup {
  QString name;
  QList<KitSwatchColor> swatches;
};

// The kit swatch table: "Classic", "Fluo", "Metallic look", "Pastel" and
// "Deep", in that order, each with its swatches in display order.
const QList<KitSwatchGroup>& kitSwatchGroups();

}  // namespace qor
