#pragma once

#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QSizeF>

namespace qor {

// One bay of the 3D trophy cabinet as "assets/cabinet/cabinet.json"
// describes it: the bay plate's size in pixels and metres, the side cap's
// width and the slots where trophy stacks stand. The scene counts one world
// unit a bay, so a bay is one metre wide.
struct CabinetMeta {
  QSizeF baySize;   // plate pixels
  double pxPerM = 0;
  double capWidthM = 0;
  // Rows of slot points (one row a shelf), fractions of the bay's width and height.
  QList<QList<QPointF>> slots;

  // The slots of one bay, all rows together.
  int perBay() const;
  double bayWidthM() const { return baySize.width() / pxPerM; }
  double heightM() const { return baySize.height() / pxPerM; }

  // Reads "env" of the manifest. Every key is required with its type; a
  // manifest the scene cannot stand trophies in (no slot at all, a size of
  // zero, a bay that is not one metre wide, points outside the bay,
  // non-finite numbers) throws a FormatException, so the load fails and the
  // flat cabinet shows instead of a scene that would loop or read past its lists.
  static CabinetMeta fromJson(const QJsonObject& manifest);
};

}  // namespace qor
