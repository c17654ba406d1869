#pragma once

#include "app/core/kit/kit_painter.h"

#include <QColor>

namespace qor {

// The colours the rider figure adds to the jersey.
struct KitFigureColors {
  QColor helmet;
  QColor bibs;
  QColor socks;
  QColor sides;
  bool operator==(const KitFigureColors&) const = default;
};

// A whole rider in the team's kit, in a nominal box 96 wide and 200 high:
// helmet, head, the flat jersey (moved down 28 units), bib shorts with the
// bib sponsor, leg grippers and socks.
struct KitFigurePainter {
  KitRendition rendition;
  KitFigureColors colors;
  KitLogos logos;
  QString monogram;
  KitSide side = KitSide::front;
  std::optional<QString> fontFamily;
  std::optional<QImage> logoImage;
  std::optional<KitCrest> crest;
  QList<KitSponsor> sponsors;
  KitSponsorImages sponsorImages;
  QList<QColor> sponsorPalette;

  void paint(QPainter& p, const QSizeF& size) const;
  void paintNominal(QPainter& p) const;
  bool shouldRepaint(const KitFigurePainter& old) const;

 private:
  void paintHelmet(QPainter& p) const;
};

}  // namespace qor
