/*
 * Keeps fragment programs in a process-wide table by asset path and runs them on the CPU to fill
 * images. A shader holds a program with its uniforms and samplers; painting renders an image of
 * the target's size, which is split into bands of rows that worker threads fill through one shared
 * pixel pointer. Inputs must be set before rendering starts, because the bands read them without a
 * lock.
 */
#include "lib/ui/shader/fragment_shader.h"

#include "lib/base/error.h"

#include <QMutex>
#include <QPainter>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qor {

namespace {

struct Registry {
  QMutex mutex;
  QHash<QString, FragmentProgram> programs;
};

Registry& registry() {
  static Registry r;
  return r;
}

// Rounds half up, as lround does for these non-negative values, without a
// library call for each of the four channels of every pixel.
uchar channel(float value) {
  // Clamping comes first so that the cast cannot wrap: 1.2 gives 255, and 0.5 gives 127.5 + 0.5 =
  // 128.
  return uchar(int(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f));
}

constexpr int kBandRows = 16;

}  // namespace

FragmentProgram::FragmentProgram(QString assetPath, FragmentFunction function, FragmentRowFunction rows)
    : assetPath_(std::move(assetPath)),
      functions_(std::make_shared<const Functions>(Functions{std::move(function), std::move(rows)})) {}

FragmentProgram FragmentProgram::fromAsset(const QString& assetPath) {
  Registry& r = registry();
  QMutexLocker lock(&r.mutex);
  const auto it = r.programs.constFind(assetPath);
  // A program registered without a per-pixel function counts as missing, even if it has a row
  // form.
  if (it == r.programs.constEnd() || !it->function())
    throw Error(QStringLiteral("Exception"), QStringLiteral("no fragment program at ") + assetPath);
  // The copy is made while the lock is held and shares the functions by reference count, so a
  // shader keeps working after its path is unregistered or replaced.
  return *it;
}

void FragmentProgram::registerAsset(const QString& assetPath, FragmentFunction function, FragmentRowFunction rows) {
  FragmentProgram program(assetPath, std::move(function), std::move(rows));
  Registry& r = registry();
  QMutexLocker lock(&r.mutex);
  r.programs.insert(assetPath, std::move(program));
}

void FragmentProgram::unregisterAsset(const QString& assetPath) {
  Registry& r = registry();
  QMutexLocker lock(&r.mutex);
  r.programs.remove(assetPath);
}

FragmentShader::FragmentShader(FragmentProgram program) : program_(std::move(program)) {}

void FragmentShader::setFloat(int index, float value) {
  floats_.insert(index, value);
}

void FragmentShader::setImageSampler(int index, QImage image) {
  // The fixed format gives four bytes a pixel in r, g, b, a order, which the pointer arithmetic in
  // sample() relies on.
  samplers_.insert(index, image.convertToFormat(QImage::Format_RGBA8888));
}

FragmentColor FragmentShader::sample(int index, QPointF uv) const {
  const auto it = samplers_.constFind(index);
  if (it == samplers_.constEnd() || it->isNull()) return {};
  const QImage& image = *it;
  // The clamp keeps uv 1.0 inside the image: at width 8 it gives column 8, which becomes 7.
  const int x = std::clamp(int(std::floor(uv.x() * image.width())), 0, image.width() - 1);
  const int y = std::clamp(int(std::floor(uv.y() * image.height())), 0, image.height() - 1);
  const uchar* px = image.constScanLine(y) + 4 * x;
  return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, px[3] / 255.0f};
}

const QImage* FragmentShader::imageSampler(int index) const {
  const auto it = samplers_.constFind(index);
  if (it == samplers_.constEnd() || it->isNull()) return nullptr;
  // Points into the shader's own table, so it must not be kept across a later setImageSampler().
  return &*it;
}

QImage FragmentShader::render(QSize size) const {
  QImage image(size, QImage::Format_RGBA8888_Premultiplied);
  // An empty size or a failed allocation ends here, before any pixel pointer is taken.
  if (image.isNull()) return image;
  image.fill(Qt::transparent);
  uchar* bits = image.bits();  // detached here, once, before the bands share it
  const qsizetype stride = image.bytesPerLine();
  std::vector<int> bands;
  // A height of 40 gives bands starting at 0, 16 and 32; the last one is cut to 8 rows by the min
  // below.
  for (int top = 0; top < size.height(); top += kBandRows) bands.push_back(top);
  // Each band writes only its own rows; the function must be safe to call
  // from several threads. The first failure of any band is passed on as it was.
  QMutex failureMutex;
  std::exception_ptr failure;
  QtConcurrent::blockingMap(bands, [&](int top) {
    try {
      renderBand(bits, stride, size, top, std::min(top + kBandRows, size.height()));
    } catch (...) {
      QMutexLocker lock(&failureMutex);
      if (!failure) failure = std::current_exception();
    }
  });
  // blockingMap returns only after the bands have finished, so the failure is read here without
  // the mutex.
  if (failure) std::rethrow_exception(failure);
  return image;
}

void FragmentShader::renderBand(uchar* bits, qsizetype stride, QSize size, int top, int bottom) const {
  const QSizeF area(size);
  const FragmentFunction& fn = program_.function();
  const FragmentRowFunction& rows = program_.rowFunction();
  // One buffer per band for the row form, not one per row or pixel.
  std::vector<FragmentColor> colours(rows ? size_t(size.width()) : 0);
  for (int y = top; y < bottom; ++y) {
    uchar* row = bits + y * stride;
    if (rows) {
      // Clears the previous row's colours, so a pixel the row function leaves unwritten comes out
      // transparent.
      std::fill(colours.begin(), colours.end(), FragmentColor{});
      rows(FragmentRow{y, size.width(), area, *this, colours.data()});
    }
    for (int x = 0; x < size.width(); ++x) {
      const FragmentColor c = rows ? colours[size_t(x)] : fn(FragmentInput{QPointF(x + 0.5, y + 0.5), area, *this});
      // Colours arrive straight and are stored premultiplied: red 1 at alpha 0.5 is stored as 128
      // with alpha 128.
      const float a = std::clamp(c.a, 0.0f, 1.0f);
      row[4 * x + 0] = channel(c.r * a);
      row[4 * x + 1] = channel(c.g * a);
      row[4 * x + 2] = channel(c.b * a);
      row[4 * x + 3] = channel(a);
    }
  }
}

void FragmentShader::paint(QPainter& painter, const QRectF& rect) const {
  // Rounds up to whole pixels: a rect 10.2 wide renders 11 columns, which drawImage then scales
  // into the rect.
  const QSize pixels(int(std::ceil(rect.width())), int(std::ceil(rect.height())));
  if (pixels.isEmpty()) return;
  painter.drawImage(rect, render(pixels));
}

}  // namespace qor
