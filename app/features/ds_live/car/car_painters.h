#pragma once

#include "app/features/ds_live/car/car_assets.h"
#include "app/features/ds_live/car/car_fit.h"
#include "app/features/ds_live/car/car_motion.h"
#include "app/features/ds_live/car/road_loop.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>
#include <memory>
#include <optional>

class QPainter;

namespace qor {

// The three painters of the team car scene, back to front: the road seen
// through the windscreen, the photographed cabin with its live lamps, and
// the faint glare over the cockpit screen. They work in frame coordinates
// through a CarFit and hold no state: every animation tick builds new ones
// from the frame's current values.

// A colour filter: rows R, G, B, A over (red, green, blue, alpha, 1) of a
// straight colour in 0..1; the constant column is in 0..255 units.
struct ColorMatrix {
  std::array<double, 20> m{};

  // The matrix with every entry multiplied by k.
  ColorMatrix times(double k) const;
  bool operator==(const ColorMatrix&) const = default;
};

// White whose alpha is the mask's red (0), green (1) or blue (anything else) channel.
ColorMatrix maskChannel(int channel);
// The colour scaled by tint × level per channel, alpha kept.
ColorMatrix gainFilter(double level, const QColor& tint = Qt::white);
// A light pass as its weighted brightness 0.9 R + 0.7 G + 0.5 B, coloured by
// the lamp colour at `level`.
ColorMatrix lightTint(const QColor& colour, double level);

// The image with every pixel put through the matrix; premultiplied ARGB32.
QImage filtered(const QImage& image, const ColorMatrix& matrix);
// The same, remembered for images drawn on every frame (the mask cut-outs,
// the tinted lamp passes); UI thread only.
QImage filteredCached(const QImage& image, const ColorMatrix& matrix);

// A road point (x metres right of the camera, z ahead, y above the road) in
// road-film pixels; none when it lies less than 0.5 m in front of the eye.
std::optional<QPointF> loopProject(const RoadManifest& road, double x, double z, double y);

// Where a kilometre banner stands in the film and how it is drawn.
struct BannerShape {
  QPointF topLeft;
  QPointF bottomRight;
  QPointF leftFoot;
  QPointF rightFoot;
  double sigma = 0;       // the blur, film pixels
  bool triangle = false;  // the last kilometre: a red triangle, no text
  QString text;           // "5 KM"; empty for the triangle

  double width() const { return bottomRight.x() - topLeft.x(); }
  double height() const { return bottomRight.y() - topLeft.y(); }
};

// None when any of its corners falls behind the camera.
std::optional<BannerShape> bannerShape(const RoadManifest& road, const RoadBanner& banner);
// clamp(width / 220 + 1.6, 1.2, 3.5).
double bannerBlurSigma(double width);
// A banner colour in the light of the time of day: day as it is, dusk at
// 0.62 and warmed by orange 100, night at 0.34.
QColor bannerLit(const QColor& colour, TeamCarTime time);
// How much the sticker text is shrunk to stay within 500 units.
double stickerScale(double textWidth);

// The road through the windscreen, the distance banner and the sun strip
// with the team's name; cut to the windows by the mask's green channel.
struct OutsidePainter {
  QFont textStyle;  // the view's ambient text
  std::shared_ptr<const CarPlates> plates;
  std::shared_ptr<const CarRoad> road;
  CarFit fit;
  std::optional<RoadFrame> frame;
  std::optional<QImage> sky;
  CarSway sway;
  QPointF parallax;
  std::optional<RoadBanner> banner;
  TeamCarTime time = TeamCarTime::day;
  QString sticker;

  void paint(QPainter& p, QSizeF size) const;
  bool shouldRepaint(const OutsidePainter&) const { return true; }

  // The pieces of paint() for a caller that keeps the still parts apart:
  // the film's rectangle in film pixels (grown a little so the sway never
  // shows its edges) and its mapping onto the frame before the sway; the
  // sway and the parallax in frame coordinates; the sky and the film in
  // film coordinates; the banner in film coordinates; the sticker in frame
  // coordinates, unmasked by nothing but its own glass.
  QRectF filmRect() const;
  std::optional<QTransform> filmOnto() const;
  QTransform swayTransform() const;
  void paintFilm(QPainter& p, const QImage* image) const;
  void paintBanner(QPainter& p) const;
  void paintSticker(QPainter& p, QSizeF size) const;

 private:
  void paintBanner(QPainter& p, const BannerShape& shape) const;
  void paintSticker(QPainter& p, const QRectF& plate, const QRectF& bounds) const;
};

// The composed cabin over the outside, the push-to-talk, brake and alert
// lamps added on top, the panels under the cockpit and the phone, and in
// daylight a shadow crossing the cabin.
struct CabinPainter {
  std::shared_ptr<const CarPlates> plates;
  QImage cabin;
  CarFit fit;
  QRectF screen;
  std::optional<QRectF> phone;
  double fade = 1;
  double lampA = 0;  // green
  double lampB = 0;  // red
  double brake = 0;
  double alertFlash = 0;
  std::optional<double> sweep;

  void paint(QPainter& p, QSizeF size) const;
  // paint() in two parts: the composed cabin alone, then what changes live
  // over it (the lamps, the panels and the sweep).
  // `overBlack`: the cabin is drawn where nothing lies under it yet.
  void paintCabin(QPainter& p, bool overBlack = false) const;
  void paintLamps(QPainter& p) const;
  // The plates and the phone panel are not compared.
  bool shouldRepaint(const CabinPainter& old) const;
  // The band the daylight shadow darkens at `sweep` (0 to 1) over `plate`.
  static QRectF sweepBand(const QRectF& plate, double sweep);
  // The band's shade at `pixels`: clear at its edges, 26 % black in its
  // middle; remembered for the size in use (UI thread only).
  static QImage sweepShade(QSize pixels, double dpr);

 private:
  // Adds a pass at `level`: `unit` is its filter at level 1 (the filters are
  // linear in the level, so the level is the draw's opacity).
  void over(QPainter& p, const QRectF& rect, const QString& pass, double level,
            const std::optional<ColorMatrix>& unit) const;
};

// The glare plate's part under the cockpit at a low gain and a faint
// diagonal sheen, in the cockpit rectangle's own coordinates.
struct GlarePainter {
  std::shared_ptr<const CarPlates> plates;
  CarFit fit;
  QRectF cockpit;

  void paint(QPainter& p, QSizeF size) const;
  bool shouldRepaint(const GlarePainter& old) const { return !(old.cockpit == cockpit && old.plates == plates); }
};

}  // namespace qor
