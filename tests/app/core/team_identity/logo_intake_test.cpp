/*
 * Feeds encoded images to the logo preparation and checks its outcome: a PNG of a certain size, or
 * a refusal with an exact text. Test images are drawn in memory and encoded first, so the whole
 * path from file bytes to finished PNG is run. Plain images compress to almost nothing and test
 * the dimension rules, while noise tests the byte limit.
 */
#include "app/core/team_identity/logo_intake.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace qor {
namespace {

QByteArray encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // A format the image plugins cannot write fails here, at its cause, and not later as a puzzling
  // refusal.
  EXPECT_TRUE(image.save(&buffer, format)) << format;
  return bytes;
}

QImage solid(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(QColor(0x1D, 0x35, 0x57));
  return image;
}

// Pixels no compressor can shrink.
QImage noise(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32);
  // The fixed seed gives the same pixels on each run, so encoded sizes do not vary between runs.
  QRandomGenerator random(7);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, random.generate());
  return image;
}

// Turns a refusal into its message and a success into a marker text, so both outcomes can be
// compared as strings. Other exception types pass through and fail the test.
QString rejection(const QByteArray& file, qsizetype maxBytes = kLogoMaxPngBytes) {
  try {
    prepareLogoPng(file, maxBytes, kLogoSizeLadder);
  } catch (const LogoRejected& e) {
    return e.message();
  }
  return QStringLiteral("(accepted)");
}

QSize sizeOf(const QByteArray& png) {
  return QImage::fromData(png, "PNG").size();
}

const QString kNotAnImage =
    QStringLiteral("That file is not an image Qorvane Dizuro can read \u2014 use a PNG, JPG or WebP");

TEST(LogoIntake, RefusalsComeInOrderWithTheirTexts) {
  EXPECT_EQ(rejection({}), "That file is empty");
  EXPECT_EQ(rejection(QByteArray(16 * 1024 * 1024 + 1, '\0')), "That file is too large \u2014 16 MB max");
  // Exactly the limit passes the size check and reaches the codec.
  EXPECT_EQ(rejection(QByteArray(16 * 1024 * 1024, '\0')), kNotAnImage);
  EXPECT_EQ(rejection("just some text, saved as logo.png"), kNotAnImage);
  // Formats outside PNG, JPEG, WebP and GIF are refused even where the codec reads them.
  EXPECT_EQ(rejection(encoded(solid(20, 20), "BMP")), kNotAnImage);
  EXPECT_EQ(rejection(encoded(solid(8193, 100), "PNG")),
            "That image is too big \u2014 8193 \u00d7 100 px; the limit is 8192 px a side");
  EXPECT_EQ(rejection(encoded(solid(8192, 10), "PNG")), "(accepted)");
}

TEST(LogoIntake, ScalesDownByTheLadderAndNeverUp) {
  EXPECT_EQ(sizeOf(prepareLogoPng(encoded(solid(300, 200), "PNG"), kLogoMaxPngBytes, kLogoSizeLadder)), QSize(300, 200));
  EXPECT_EQ(sizeOf(prepareLogoPng(encoded(solid(4000, 1000), "JPEG"), kLogoMaxPngBytes, kLogoSizeLadder)),
            QSize(1024, 256));
  // The short side is rounded and kept at 1 or more: 3 x 1024 / 2000 = 1.536 gives 2, while below
  // 1 x 1024 / 5000 = 0.2 would round to 0 and is raised to 1.
  EXPECT_EQ(sizeOf(prepareLogoPng(encoded(solid(2000, 3), "PNG"), kLogoMaxPngBytes, kLogoSizeLadder)), QSize(1024, 2));
  EXPECT_EQ(sizeOf(prepareLogoPng(encoded(solid(5000, 1), "PNG"), kLogoMaxPngBytes, kLogoSizeLadder)), QSize(1024, 1));
}

TEST(LogoIntake, ADetailedImageStepsDownUntilItFits) {
  const QByteArray file = encoded(noise(1200, 1200), "PNG");
  // The PNG of the last step is the limit (inclusive): every larger step is over it.
  const QByteArray smallest = prepareLogoPng(file, kLogoMaxPngBytes * 8, {384});
  const QByteArray png = prepareLogoPng(file, smallest.size(), kLogoSizeLadder);
  EXPECT_EQ(sizeOf(png), QSize(384, 384));
  EXPECT_EQ(png, smallest);
  // The text names 512 KB and 384 px even though the limit passed here is 1000 bytes: the message
  // is fixed and not built from the argument.
  EXPECT_EQ(rejection(file, 1000), "That image is too detailed \u2014 as a PNG it stays over 512 KB even at 384 px");
  // A small image whose size no step changes is tried once, then refused.
  EXPECT_EQ(rejection(encoded(noise(200, 200), "PNG"), 1000),
            "That image is too detailed \u2014 as a PNG it stays over 512 KB even at 384 px");
}

TEST(LogoIntake, WebPIsRead) {
  const QByteArray webp = encoded(solid(64, 32), "WEBP");
  EXPECT_EQ(sizeOf(prepareLogoPng(webp, kLogoMaxPngBytes, kLogoSizeLadder)), QSize(64, 32));
}

}  // namespace
}  // namespace qor
