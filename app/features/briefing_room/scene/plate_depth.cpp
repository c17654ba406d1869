/*
 * Reduces a depth image to a fixed grid and answers depth lookups at normalised points. Both
 * factories return null for unusable input and otherwise fill every cell, so a lookup only has to
 * clamp its point. The coroutine runs the same sampling on a pool thread and hands back its
 * result.
 */
#include "app/features/briefing_room/scene/plate_depth.h"

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <cmath>

namespace qor {




// ---------------------------------------------------------------- depth

std::shared_ptr<const PlateDepth> PlateDepth::sample(const QImage& source) {
  if (source.isNull() || source.width() < 1 || source.height() < 1) return nullptr;
  // After conversion each pixel is four bytes with red first on any platform, which the indexing
  // by c * 4 relies on.
  const QImage image = source.convertToFormat(QImage::Format_RGBA8888);
  if (image.isNull() || !image.constBits()) return nullptr;
  std::vector<float> values(std::size_t(kWidth) * kHeight);
  const int iw = image.width(), ih = image.height();
  for (int i = 0; i < kHeight; ++i) {
    // First and last cells land on the image's first and last rows: with 750 rows, cell 37 gives
    // 374.5, rounded to 375.
    const int r = int(std::lround(double(i) / (kHeight - 1) * (ih - 1)));
    if (r < 0 || r >= ih) return nullptr;
    const uchar* row = image.constScanLine(r);
    for (int j = 0; j < kWidth; ++j) {
      const int c = int(std::lround(double(j) / (kWidth - 1) * (iw - 1)));
      if (c < 0 || c >= iw) return nullptr;
      values[std::size_t(i) * kWidth + j] = float(row[c * 4] / 255.0);
    }
  }
  return std::shared_ptr<const PlateDepth>(new PlateDepth(std::move(values)));
}

QCoro::Task<std::shared_ptr<const PlateDepth>> PlateDepth::fromImage(QImage image) {
  QFuture<std::shared_ptr<const PlateDepth>> work = QtConcurrent::run(&PlateDepth::sample, std::move(image));
  co_return co_await work;
}

std::shared_ptr<const PlateDepth> PlateDepth::fromValues(std::vector<float> values) {
  if (values.size() != std::size_t(kWidth) * kHeight) return nullptr;
  // Non-finite values are caught first, because clamping would let NaN through.
  for (float& v : values) v = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
  return std::shared_ptr<const PlateDepth>(new PlateDepth(std::move(values)));
}

double PlateDepth::at(QPointF p) const {
  // NaN clamps to nothing: read it as the plate's origin.
  const double px = std::isnan(p.x()) ? 0.0 : std::clamp(p.x(), 0.0, 1.0);
  const double py = std::isnan(p.y()) ? 0.0 : std::clamp(p.y(), 0.0, 1.0);
  const int x = int(std::lround(px * (kWidth - 1)));
  const int y = int(std::lround(py * (kHeight - 1)));
  return values_[std::size_t(y) * kWidth + x];
}

double PlateDepth::ofQuad(const std::vector<QPointF>& points) const {
  // Returns early, as the average below divides by the point count.
  if (points.empty()) return kReferenceDepth;
  QPointF c(0, 0);
  for (const QPointF& p : points) c += p;
  c /= double(points.size());
  std::vector<double> depths;
  depths.reserve(points.size() + 1);
  depths.push_back(at(c));
  for (const QPointF& p : points) depths.push_back(at((p + c) / 2));
  std::sort(depths.begin(), depths.end());
  // Four corners give five depths and the third is taken, so one stray sample cannot pull the quad
  // away.
  return depths[depths.size() / 2];
}

}  // namespace qor
