/*
 * Declares the data and the entry points for drawing sponsor marks on a kit. A KitSponsorPlacement
 * describes a spot by centre, angle and extents, layoutMark combines it with a sponsor into an
 * optional KitMarkLayout, and paintLayout takes such a layout together with a clip path and an
 * optional plate colour. The class has static functions and no fields, so images, palette and
 * colours reach each call as arguments.
 */
#pragma once

#include "app/core/kit/kit_spec.h"
#include "app/core/kit/kit_text.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <functional>
#include <optional>

class QPainter;

namespace qor {

using KitSponsorImages = QHash<QString, QImage>;

enum class KitSponsorClip { body, leftSleeve, rightSleeve };

// Every field has a default, so a placement nobody filled in is a body-clipped chest one with zero
// length and thickness.
struct KitSponsorPlacement {
  double angle = 0;
  QPointF center;
  KitSponsorClip clip = KitSponsorClip::body;
  double length = 0;
  double thickness = 0;
  KitSponsorZone zone = KitSponsorZone::chest;
};

// One mark laid out in its placement's own frame (origin at the centre).
struct KitMarkLayout {
  QPointF center;
  double angle = 0;
  QRectF rect;
  // Text and image are separate optionals and the type does not force either to be set, so test
  // each before dereferencing it.
  std::optional<KitTextRun> text;
  double scale = 1;
  std::optional<QImage> image;
  std::optional<QRectF> imageRect;

  QList<QPointF> corners() const;
};

// Places the kit's sponsors on the jersey and the bib shorts.
class KitSponsorLayer {
 public:
  using ZoneColour = std::function<QColor(KitSponsorZone, const QRectF&)>;
  using PlateFor = std::function<std::optional<QColor>(KitSponsorZone, const QRectF&)>;

  // Ground and plate colours are asked for through callbacks that receive a zone and a rectangle.
  // An empty std::function throws when called, while an empty optional from plateFor is a regular
  // answer.
  static void paintJersey(QPainter& p, const std::optional<QString>& fontFamily, const KitSponsorImages& images,
                          bool layered, const QList<QColor>& palette, const PlateFor& plateFor, KitSide side,
                          const QList<KitSponsor>& sponsors, const ZoneColour& zoneColor);
  static void paintPlaced(QPainter& p, const KitSponsorPlacement& place, const KitSponsor& sponsor,
                          std::optional<QColor> plate, const QPainterPath& clip,
                          const std::optional<QString>& fontFamily, const std::optional<QImage>& image,
                          const QList<QColor>& palette, const QColor& ground);
  // The result may be empty, so check it before passing it on to paintLayout, which takes a layout
  // by reference.
  static std::optional<KitMarkLayout> layoutMark(const KitSponsorPlacement& place, const KitSponsor& sponsor,
                                                 const std::optional<QString>& fontFamily,
                                                 const std::optional<QImage>& image, const QColor& ink, bool plated);
  static void paintLayout(QPainter& p, const KitMarkLayout& layout, const QPainterPath& clip,
                          const std::optional<QColor>& plate);
  static void paintMark(QPainter& p, const QRectF& box, const KitSponsor& sponsor, const QPainterPath& clip,
                        const std::optional<QString>& fontFamily, const std::optional<QImage>& image,
                        const QColor& ink);
  static QRectF placementBounds(const KitSponsorPlacement& place);
  static QList<KitSponsorPlacement> jerseyZones(KitSide side);
  static QList<QRectF> bibZones();
  static KitSponsorPlacement sleevePlacement(KitSide side);
  // Hands back a copy, so the result stays usable after the list changes.
  static std::optional<KitSponsor> sponsorAt(const QList<KitSponsor>& sponsors, KitSponsorZone zone);
  static QColor wordmarkColorFor(const QColor& ground, const QList<QColor>& palette);
  static QColor plateForInk(const QColor& ink, const QList<QColor>& palette);
  // Same keys, each mapping to the very same image (by cache key).
  static bool imagesEqual(const KitSponsorImages& a, const KitSponsorImages& b);
  static QString initials(const QString& name);
};

}  // namespace qor
