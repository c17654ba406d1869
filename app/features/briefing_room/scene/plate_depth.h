#pragma once

#include "lib/ui/quad_transform.h"

#include <QImage>
#include <QPointF>
#include <QSizeF>

#include <qcoro/qcorotask.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace qor {

// The coarse depth field of a plate set: 120 x 75 cells sampled from the
// set's depth image (its red channel, 0..1), row-major. Immutable; shared by
// everything that holds the set.
class PlateDepth {
 public:
  static constexpr int kWidth = 120;
  static constexpr int kHeight = 75;
  // The depth at which a layer does not move with the camera.
  static constexpr double kReferenceDepth = 0.139;

  // Samples the image's red channel, rows and columns by nearest index
  // (halves away from zero); none for an image without pixels. Runs on a
  // pool thread.
  static QCoro::Task<std::shared_ptr<const PlateDepth>> fromImage(QImage image);
  // The same, at once.
  static std::shared_ptr<const PlateDepth> sample(const QImage& image);
  // A field of these cells (tests); none unless 9000 values.
  static std::shared_ptr<const PlateDepth> fromValues(std::vector<float> values);

  int width() const { return kWidth; }
  int height() const { return kHeight; }
  const std::vector<float>& values() const { return values_; }

  // The depth at a normalised point, clamped to the plate.
  double at(QPointF p) const;
  // One depth for a quad (normalised corners): the median of the depths at
  // the centre and at the midpoints from each corner to the centre.
  double ofQuad(const std::vector<QPointF>& points) const;

 private:
  explicit PlateDepth(std::vector<float> values) : values_(std::move(values)) {}
  std::vector<float> values_;
};

}  // namespace qor
