#pragma once

#include "app/features/ds_live/car/car_fit.h"
#include "app/features/ds_live/car/car_painters.h"

#include <QImage>
#include <QRect>
#include <QTransform>

#include <optional>
#include <vector>

class QPainter;

namespace qor {

// The moving road as the team car paints it on every tick, with everything
// that stands still worked out once.
//
// Per layout, view size, cabin and sticker (the glass): the rectangle where
// the road can show (the bounds of the mask's glass), the light the cabin
// and the sticker give there, and how much of the road comes through (the
// glass, less the sticker, less what the cabin's screen blend takes). The
// outside painter's layer under the cabin's screen blend is then one pass
// per pixel: shown = light + road × through.
//
// Per view size and film placement (the film): the sky laid onto the view's
// pixels, and each decoded film frame laid over it once, in the format of
// the surface painted on. A tick then only moves the prepared frame by the
// sway, cross-fades it with the next one and lays it through the glass: no
// scaling and no format conversion of the film on a frame.
class RoadThroughGlass {
 public:
  // The prepared film frames kept: the two a tick shows (the frame and the
  // next one for the cross-fade) and the one before. Each covers the glass's
  // rectangle and the sway's margin: with the shipped desktop plates 4.4 MB
  // at 1920 x 1080 (2.8 MB at 1400 x 900), so 13 MB for the three; with the
  // sky, the glass and the scratch images about 28 MB in all (18 MB).
  static constexpr int kKeptFrames = 3;

  // What the glass and the film are made from: the outside painter of the
  // tick (its plates, fit, sky, time and sticker; its sway and frame are not
  // read), the cabin painter (its plates, cabin and fit; not its lamps), and
  // the surface: the view's size, its pixel ratio and the format painted on.
  struct Surface {
    QSize size;
    qreal dpr = 1;
    QImage::Format format = QImage::Format_ARGB32_Premultiplied;
    bool operator==(const Surface&) const = default;
  };

  // Makes the glass and the film for these (nothing when they are what the
  // last call had). False when there is nothing to show through (no glass
  // in the frame, or an image could not be made).
  bool prepare(const OutsidePainter& outside, const CabinPainter& cabin, const Surface& surface);

  // The glass's rectangle in frame coordinates (empty before prepare()).
  QRect rect() const { return rect_; }
  // Paints the road through the glass for the outside painter's sway,
  // banner and road frame over the glass's rectangle (opaque: whatever was
  // there is replaced).
  void paint(QPainter& p, const OutsidePainter& outside);

  // How often the glass and the sky were made, and film frames laid onto the
  // view's pixels, since this object was made.
  int glassesMade() const { return glassesMade_; }
  int framesPrepared() const { return framesPrepared_; }
  int framesKept() const { return int(frames_.size()); }
  // The bytes of every image held (glass, sky, frames and scratch), and of one prepared frame.
  qint64 bytes() const;
  qint64 frameBytes() const { return sky_.sizeInBytes(); }
  // Lets go of every image (the view went away or the road stands still).
  void clear();

 private:
  struct GlassKey {
    const CarPlates* plates = nullptr;
    const CarPlates* cabinPlates = nullptr;
    qint64 cabin = 0;
    double cabinScale = 0;
    QPointF cabinOffset;
    double scale = 0;
    QPointF offset;
    TeamCarTime time = TeamCarTime::day;
    QString sticker;
    QString font;
    Surface surface;
    bool operator==(const GlassKey&) const = default;
  };
  struct FilmKey {
    QTransform onto;
    QRectF film;
    qint64 sky = 0;
    Surface surface;
    QRect glass;
    bool operator==(const FilmKey&) const = default;
  };
  struct Prepared {
    qint64 source = 0;
    QImage image;
  };

  bool makeGlass(const OutsidePainter& outside, const CabinPainter& cabin, const Surface& surface);
  void makeFilm(const OutsidePainter& outside, const Surface& surface);
  QImage frameFor(const QImage& film, const OutsidePainter& outside);

  std::optional<GlassKey> glassKey_;
  std::optional<FilmKey> filmKey_;
  Surface surface_;
  // Frame coordinates and device pixels of the glass's rectangle.
  QRect rect_;
  QRect pixels_;
  QImage light_;
  QImage through_;
  // The film's rectangle on the view (frame coordinates, on whole device
  // pixels), its mapping there, and the sky under it.
  QRectF filmArea_;
  QTransform onto_;
  QImage sky_;
  std::vector<Prepared> frames_;
  QImage mix_;
  QImage out_;
  int glassesMade_ = 0;
  int framesPrepared_ = 0;
};

}  // namespace qor
