/*
 * Supplies the brand's logo as images and paints the logo and the wordmark block for views. Every
 * logo request is turned into a device pixel size, which keys both the finished images and the
 * reads still under way. A read started ahead on a worker thread is collected by the first request
 * for its size; otherwise the file is read on the spot. Tinting and painting both go through that
 * same lookup, so they share its cache.
 */
#include "app/core/widgets/motion/qor_brand.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"

#include <QFontMetrics>
#include <QHash>
#include <QFuture>
#include <QImageReader>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

// The logo artwork lives in a static library: its resources are registered
// the first time anything asks for a path.
static void initLogoAssets() {
  static const bool done = [] {
    Q_INIT_RESOURCE(logo_assets);
    return true;
  }();
  (void)done;
}

namespace qor {

QString QorBrand::resourcePath(const QString& asset) {
  initLogoAssets();
  return QStringLiteral(":/") + asset;
}

namespace {

// Also runs on a worker thread, so it uses only its arguments and touches neither table below.
QImage readLogo(const QString& path, int px) {
  QImageReader reader(path);
  reader.setScaledSize(QSize(px, px));
  return reader.read();
}

// Reads started ahead, by pixel size; touched on the UI thread only.
QHash<int, QFuture<QImage>>& logoReads() {
  static QHash<int, QFuture<QImage>> reads;
  return reads;
}

// Entrances paint the logo every frame: the last sizes read, by pixel size.
QHash<int, QImage>& logoCache() {
  static QHash<int, QImage> cache;
  return cache;
}

}  // namespace

void QorBrand::prepareLogo(int size, qreal devicePixelRatio) {
  if (size <= 0) return;
  const int px = int(std::lround(size * devicePixelRatio));
  if (logoCache().contains(px) || logoReads().contains(px)) return;
  // The path is resolved here, on the calling thread, so the resources are registered before the
  // worker opens the file.
  logoReads().insert(px, QtConcurrent::run(readLogo, resourcePath(QString::fromLatin1(kLogoAsset)), px));
}

QImage QorBrand::logo(int size, qreal devicePixelRatio) {
  if (size <= 0) return {};
  // Size 40 at ratio 2 and size 80 at ratio 1 both give 80 and share one entry.
  const int px = int(std::lround(size * devicePixelRatio));
  QHash<int, QImage>& cache = logoCache();
  QImage image = cache.value(px);
  if (image.isNull()) {
    // take() also removes the read from the table; with none started it gives an invalid future
    // and the file is read here. result() blocks until the worker is done.
    const QFuture<QImage> ahead = logoReads().take(px);
    image = ahead.isValid() ? ahead.result() : readLogo(resourcePath(QString::fromLatin1(kLogoAsset)), px);
    // A failed read is not cached, so the next request tries again.
    if (image.isNull()) return image;
    if (cache.size() >= 16) cache.clear();
    cache.insert(px, image);
  }
  // Set on this copy after the insert: the cached image serves requests of other ratios too.
  image.setDevicePixelRatio(devicePixelRatio);
  return image;
}

QImage QorBrand::tintedLogo(int size, qreal devicePixelRatio, const QColor& color) {
  QImage image = logo(size, devicePixelRatio);
  if (image.isNull()) return image;
  image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QPainter tint(&image);
  // SourceIn keeps the logo's alpha and replaces its colour, which needs the alpha format
  // converted to above.
  tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
  tint.fillRect(image.rect(), color);
  return image;
}

bool QorBrand::paintLogo(QPainter& painter, const QRectF& box, qreal devicePixelRatio) {
  const qreal edge = std::min(box.width(), box.height());
  // Read at the size it is shown (scaled by the painter's transform too), so it stays sharp.
  const qreal scale = std::max(1.0, std::sqrt(std::abs(painter.transform().determinant())));
  // A 24 pixel box at ratio 2 under a painter scaled by 1.5 has determinant 2.25, so scale 1.5,
  // and reads 72 pixels.
  const QImage image = logo(int(std::ceil(edge)), devicePixelRatio * scale);
  if (image.isNull()) return false;
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRectF(box.center().x() - edge / 2, box.center().y() - edge / 2, edge, edge), image);
  painter.restore();
  return true;
}

QFont QorBrand::wordmarkFont(int pixelSize, int weight, qreal letterSpacing) {
  QFont f = QorType::font(pixelSize, weight);
  f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
  return f;
}

QFont QorBrand::taglineFont() {
  QFont f = QorType::font(12, 400);
  f.setLetterSpacing(QFont::AbsoluteSpacing, 1);
  return f;
}

QColor QorBrand::wordmarkColor() {
  return QorColors::jerseyYellow();
}

QColor QorBrand::taglineColor() {
  return QorColors::textMuted();
}

int QorBrand::wordmarkBlockHeight() {
  return QFontMetrics(wordmarkFont()).height() + kTaglineGap + QFontMetrics(taglineFont()).height();
}

void QorBrand::paintWordmarkBlock(QPainter& painter, qreal width, qreal top) {
  paintWordmarkBlock(painter, width, top, BlockMotion{});
}

void QorBrand::paintWordmarkBlock(QPainter& painter, qreal width, qreal top, const BlockMotion& motion) {
  const QFont mark = wordmarkFont();
  const QFont tag = taglineFont();
  const int markH = QFontMetrics(mark).height();
  painter.save();
  painter.setRenderHint(QPainter::TextAntialiasing);
  // Multiplied into the caller's opacity, so a fade around the whole block still applies. The save
  // and restore around each text keep this factor off the tagline.
  painter.setOpacity(painter.opacity() * motion.wordmarkOpacity);
  painter.setFont(mark);
  painter.setPen(wordmarkColor());
  // Letter spacing trails the last letter too: pad the box so it stays centred.
  const qreal spacing = mark.letterSpacing();
  painter.drawText(QRectF(spacing / 2, top + motion.wordmarkRise, width, markH), Qt::AlignHCenter | Qt::AlignTop,
                   wordmark());
  painter.restore();
  painter.save();
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setOpacity(painter.opacity() * motion.taglineOpacity);
  painter.setFont(tag);
  painter.setPen(taglineColor());
  // Placed from the wordmark's resting height, so wordmarkRise does not move the tagline.
  painter.drawText(QRectF(tag.letterSpacing() / 2, top + markH + kTaglineGap + motion.taglineRise, width,
                          QFontMetrics(tag).height()),
                   Qt::AlignHCenter | Qt::AlignTop, tagline());
  painter.restore();
}

}  // namespace qor
