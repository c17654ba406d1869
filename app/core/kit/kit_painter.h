#pragma once

#include "app/core/kit/kit_painter_hooks.h"
#include "app/core/kit/kit_rendition.h"
#include "app/core/kit/kit_sponsor_layer.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

namespace qor {

// Draws one side of a team's jersey as a flat vector picture in the nominal
// 96 x 120 box: classic templates itself, layered designs through the layer
// painter, generated looks through the pattern engine. An immutable value
// built for one paint; images stay owned by the caller.
struct KitPainter {
  KitRendition rendition;
  KitLogos logos;
  QString monogram;
  KitQuality quality = KitQuality::flat;
  std::optional<QImage> logoImage;
  std::optional<QString> fontFamily;
  KitSide side = KitSide::front;
  std::optional<KitCrest> crest;
  QList<KitSponsor> sponsors;
  KitSponsorImages sponsorImages;
  QList<QColor> sponsorPalette;
  std::optional<KitV3Lod> lod;

  // Scales the box to the size (not uniformly) and paints, antialiased.
  void paint(QPainter& p, const QSizeF& size) const;
  // Paints into an already prepared nominal box.
  void paintNominal(QPainter& p) const;
  void paintNominal(QPainter& p, KitV3Lod lod) const;
  bool shouldRepaint(const KitPainter& old) const;

  // The detail level `paint` picks for a painted width.
  KitV3Lod lodFor(double width) const;

  // Same kind for chest, sleeve and back (an absent slot differs from none).
  static bool logosEqual(const KitLogos& a, const KitLogos& b);

 private:
  void paintPattern(QPainter& p, const KitRendition& r) const;
  void paintLogos(QPainter& p, const KitRendition& r, bool layered) const;
  void paintSlot(QPainter& p, QRectF rect, KitLogoKind kind, const QColor& background,
                 const std::optional<QColor>& plate, bool centred = false) const;
  void paintSponsors(QPainter& p, const KitRendition& r) const;
  void paintLogoImage(QPainter& p, const QRectF& square) const;
};

}  // namespace qor
