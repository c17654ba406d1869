#pragma once

#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QTransform>

#include <qcoro/qcorotask.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace qor {

// The bus scene's perspective helpers. Their own namespace: the team car's
// view has a quadTransform of its own in another feature, and the two
// would otherwise share one linker name.
namespace bus {

// A projective 4 x 4 matrix for 2D drawing, stored column by column: index k
// holds row k % 4 of column k / 4; a point (x, y) is taken as (x, y, 0, 1).
using QuadMatrix = std::array<double, 16>;

// The matrix that sends the rectangle (0, 0)-size onto the quad (top-left,
// top-right, bottom-right, bottom-left): (0, 0) to the first corner, (w, 0)
// to the second, (w, h) to the third, (0, h) to the fourth, lines to lines.
//
// A quad whose perspective has no solution or sends part of the content to
// infinity (three corners on a line, a corner on another, a quad folded
// onto a line or not convex) takes the parallelogram
// form spanned by its first, second and fourth corners, so the matrix stays
// finite and content lands on the quad's first edges instead of at infinity.
// A size that is not positive maps to the first corner along that axis.
QuadMatrix quadTransform(QSizeF size, const std::array<QPointF, 4>& quad);

// The point through the matrix, divided by its homogeneous coordinate.
QPointF mapPoint(const QuadMatrix& m, QPointF p);

// The same mapping as a QTransform, for a painter (z dropped).
QTransform toTransform(const QuadMatrix& m);

}  // namespace bus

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
