/*
 * Counts the pixels that differ from a stored PNG by more than the tolerance and turns too many of
 * them into a failure text. Two environment variables steer it: one replaces the stored picture,
 * the other names a folder for the failing image.
 */
#include "tests/app/core/kit/golden_image.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>

namespace qor::test {

QString compareWithGolden(const QImage& image, const QString& name, int channelTolerance, double pixelShare) {
  return compareWithGoldenIn(QStringLiteral("tests/app/core/kit/golden"), image, name, channelTolerance, pixelShare);
}

QString compareWithGoldenIn(const QString& folder, const QImage& image, const QString& name, int channelTolerance,
                            double pixelShare) {
  // Starts from the source tree set at build time, so the result does not depend on the working
  // directory.
  const QString dir = QStringLiteral(QOR_SOURCE_DIR "/") + folder;
  const auto goldenDir = [&dir] { return dir; };
  const QString path = goldenDir() + QStringLiteral("/") + name + QStringLiteral(".png");
  // Both images are brought to ARGB32, because the loop reads their scan lines as QRgb values.
  const QImage actual = image.convertToFormat(QImage::Format_ARGB32);
  // In this mode nothing is compared: the stored file is overwritten and only a failed write is
  // reported.
  if (qEnvironmentVariable("QOR_UPDATE_GOLDEN") == QStringLiteral("1")) {
    QDir().mkpath(goldenDir());
    return actual.save(path) ? QString() : QStringLiteral("could not write ") + path;
  }
  const QImage expected = QImage(path).convertToFormat(QImage::Format_ARGB32);
  // A missing or unreadable file loads as a null image and stays null through the conversion.
  if (expected.isNull())
    return QStringLiteral("no golden image ") + path + QStringLiteral(" (run with QOR_UPDATE_GOLDEN=1)");
  if (expected.size() != actual.size()) return QStringLiteral("size differs from ") + path;
  qint64 off = 0;
  int worst = 0;
  for (int y = 0; y < actual.height(); ++y) {
    const QRgb* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
    const QRgb* e = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
    for (int x = 0; x < actual.width(); ++x) {
      // A pixel is judged by its worst channel, alpha included, and counts once however many
      // channels differ.
      const int d = std::max({std::abs(qRed(a[x]) - qRed(e[x])), std::abs(qGreen(a[x]) - qGreen(e[x])),
                              std::abs(qBlue(a[x]) - qBlue(e[x])), std::abs(qAlpha(a[x]) - qAlpha(e[x]))});
      worst = std::max(worst, d);
      if (d > channelTolerance) ++off;
    }
  }
  // Rounded down: 120 by 90 pixels at 0.004 gives 43.2, so 43 may differ and the 44th fails.
  const qint64 allowed = qint64(pixelShare * actual.width() * actual.height());
  if (off <= allowed) return {};
  QString failed = qEnvironmentVariable("QOR_TEST_OUTPUT");
  if (!failed.isEmpty()) {
    QDir().mkpath(failed);
    actual.save(failed + QStringLiteral("/") + name + QStringLiteral(".actual.png"));
  }
  return QStringLiteral("%1: %2 pixels differ by more than %3 (allowed %4, worst %5)")
      .arg(name)
      .arg(off)
      .arg(channelTolerance)
      .arg(allowed)
      .arg(worst);
}

}  // namespace qor::test
