#pragma once

#include "app/core/team_identity/crest/crest_rendition.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

namespace qor {

// Paints a designed crest: the shape's field with its split, one or two
// charges (emblems, or the team monogram for "monogram" and unknown ids), a
// border (on a roundel, the ring, with the team name around it when asked),
// and the ribbon with the monogram. Pure painting: no state, no cache.
struct CrestPainter {
  CrestRendition rendition;
  QString monogram;
  std::optional<QString> fontFamily;
  QString ringLabel;

  // Into the rectangle from the origin to the size.
  void paint(QPainter& painter, QSizeF size) const;
  bool shouldRepaint(const CrestPainter& previous) const;

  // What every user of crests calls; leaves the painter as it found it.
  // Kits, jersey textures and share cards pass no ring label, so their
  // roundels carry no ring text.
  static void paintCrest(QPainter& painter, const QRectF& rect, const CrestRendition& rendition,
                         const std::optional<QString>& fontFamily, const QString& monogram,
                         const QString& ringLabel = QString());
};

}  // namespace qor
