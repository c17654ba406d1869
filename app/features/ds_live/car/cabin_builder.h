#pragma once

#include "app/features/ds_live/car/car_assets.h"
#include "app/features/ds_live/car/car_fit.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>

#include <array>
#include <functional>
#include <optional>

namespace qor {

// The team car's cabin, composed once from the photographed light passes
// and masks into one image lit for the time of day and tinted with the
// frame's colours. The frame keeps it until the layout, the time or the
// colours change; every frame then lays it over the road and adds only the
// lamps that change live.

// The eight light levels the plate-light program lights the passes with:
// ambient, down, LED, window, screen, brake, push-to-talk, exposure.
std::array<double, 8> cabinLightLevels(TeamCarTime time);
// How much of the windows' content stays: day 0.22, dusk 0.40, night 0.80.
double windowReflectionKept(TeamCarTime time);
// The 33 floats the plate-light program receives for these plates.
std::array<float, 33> plateLightFloats(const CarPlates& plates, const QColor& primary, TeamCarTime time);

// Multiplies `colour` (brightened by 20 %) onto the canvas within `rect`
// where the mask's channel (0 red, 1 green, 2 blue) is set; the mask is
// stretched over the rectangle. Without a mask nothing happens.
void tint(QPainter& canvas, const QRectF& rect, const std::optional<QImage>& mask, int channel, const QColor& colour);

// The cabin of the plates for the time of day: an image of the plate's size
// rounded to whole pixels; a null image for a plate without area.
QImage buildCabin(const CarPlates& plates, const QColor& primary, TeamCarTime time,
                  const QColor& secondary = Qt::white);

// What a composed cabin was made for.
struct CabinKey {
  TeamCarLayout layout = TeamCarLayout::desktop;
  TeamCarTime time = TeamCarTime::day;
  QColor primary;
  QColor secondary;
  bool operator==(const CabinKey&) const = default;
};

// The frame's one cabin image: composed again only when the plates'
// layout, the time of day or a colour changes, the old one released first.
class CabinCache {
 public:
  using Builder = std::function<QImage(const CarPlates&, const QColor&, TeamCarTime, const QColor&)>;

  explicit CabinCache(Builder build = buildCabin) : build_(std::move(build)) {}

  const QImage& cabinFor(const CarPlates& plates, TeamCarTime time, const QColor& primary,
                         const QColor& secondary = Qt::white);
  const std::optional<CabinKey>& key() const { return key_; }

 private:
  Builder build_;
  std::optional<QImage> cabin_;
  std::optional<CabinKey> key_;
};

}  // namespace qor
