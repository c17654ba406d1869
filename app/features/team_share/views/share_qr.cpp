/*
 * Turns text into QR modules and draws them in the box set aside on the share card. paintShareQr
 * runs the steps in order: encode, choose module size and origin, fill the plate, fill the
 * modules. Positions are card units, so the painter must already be scaled to the card.
 */
#include "app/features/team_share/views/share_qr.h"

#include "lib/base/log.h"

#include <QPainter>
#include <QPainterPath>

#include <qrcodegen/qrcodegen.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace qor {

namespace {

constexpr double kBoxLeft = 140;
constexpr double kBoxTop = 376;
constexpr int kBoxSide = 200;
const QColor kPlate = QColor::fromRgba(0xFF0B0B10);

}  // namespace

std::optional<ShareQrMatrix> shareQrImage(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  const std::vector<std::uint8_t> bytes(utf8.begin(), utf8.end());
  try {
    const std::vector<qrcodegen::QrSegment> segments{qrcodegen::QrSegment::makeBytes(bytes)};
    const qrcodegen::QrCode code = qrcodegen::QrCode::encodeSegments(
        segments, qrcodegen::QrCode::Ecc::HIGH, qrcodegen::QrCode::MIN_VERSION, qrcodegen::QrCode::MAX_VERSION, -1,
        false);
    ShareQrMatrix matrix;
    matrix.size = code.getSize();
    matrix.modules.resize(static_cast<size_t>(matrix.size * matrix.size));
    // getModule takes the column first, while the matrix is stored row by row, hence the swapped
    // arguments.
    for (int r = 0; r < matrix.size; ++r)
      for (int c = 0; c < matrix.size; ++c) matrix.modules[static_cast<size_t>(r * matrix.size + c)] = code.getModule(c, r);
    return matrix;
  } catch (const std::length_error&) {
    log(u"Share", QStringLiteral("the page address (%1 bytes) is too long for a QR code; none drawn").arg(utf8.size()));
    return std::nullopt;
  }
}

ShareQrGeometry shareQrGeometry(const ShareQrMatrix& matrix) {
  const int n = matrix.size;
  ShareQrGeometry g;
  // The 8 is a quiet border of 4 modules on each side. With n = 25, 200 / 33 gives 6 units a
  // module, 198 in all; the margin is 1, the offset 1 + 24 = 25, and the first module lands at
  // (165, 401).
  g.moduleSize = std::max(1, kBoxSide / (n + 8));
  const double margin = (kBoxSide - (n + 8) * g.moduleSize) / 2.0;
  const double offset = margin + 4.0 * g.moduleSize;
  g.firstModule = QPointF(static_cast<double>(std::llround(kBoxLeft + offset)),
                          static_cast<double>(std::llround(kBoxTop + offset)));
  return g;
}

void paintShareQr(QPainter& painter, const QString& text) {
  const std::optional<ShareQrMatrix> matrix = shareQrImage(text);
  if (!matrix) return;
  const ShareQrGeometry g = shareQrGeometry(*matrix);
  const double s = g.moduleSize;
  const int n = matrix->size;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kPlate);
  // The plate reaches 4 modules past the code, which is the quiet border counted in
  // shareQrGeometry.
  const QRectF plate(g.firstModule.x() - 4 * s, g.firstModule.y() - 4 * s, n * s + 8 * s, n * s + 8 * s);
  painter.drawRoundedRect(plate, 2 * s, 2 * s);
  QPainterPath modules;
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c)
      if (matrix->at(r, c)) modules.addRect(QRectF(g.firstModule.x() + c * s, g.firstModule.y() + r * s, s, s));
  modules.setFillRule(Qt::WindingFill);
  // Smoothing suits the plate's round corners, but between touching modules it could leave faint
  // seams.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillPath(modules, Qt::white);
  painter.restore();
}

}  // namespace qor
