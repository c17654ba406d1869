#include "app/core/kit/v3/kit_v3_pattern_art.h"
#include "tests/app/core/kit/golden_image.h"
#include "tests/app/core/kit/kit_v3_pattern_samples.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace qor {
namespace {

// The art of every pattern is fixed by the kit alone, so a saved kit keeps
// its look only while these pictures stay: any drift in geometry, draw order
// or seeding shows here. Four colours so every extra is drawn, a turned
// angle and mid-range numbers so every slider has an effect.
QImage patternPicture(KitV3Pattern pattern, int seed) {
  const KitV3 kit(pattern, test::patternColours(4), QColor(Qt::white),
                  {.angle = 30, .scale = 1.0, .density = 0.6, .seed = seed});
  // The body and the shoulders above it: frame x 0-240, y 0-250 at half size.
  QImage img(120, 125, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(0.5, 0.5);
  KitV3PatternArt(kit).paint(p, false);
  return img;
}

class KitV3PatternGolden : public ::testing::TestWithParam<KitV3Pattern> {};

TEST_P(KitV3PatternGolden, PaintsTheStoredPictureAtTwoSeeds) {
  for (int seed : {1, 4242}) {
    const QString name = QStringLiteral("kit_v3_pattern_%1_%2").arg(jsonKey(GetParam())).arg(seed);
    const QString diff = test::compareWithGolden(patternPicture(GetParam(), seed), name, 16, 0.002);
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Patterns, KitV3PatternGolden, ::testing::ValuesIn(allKitV3Patterns()),
                         [](const auto& info) { return jsonKey(info.param).toStdString(); });

}  // namespace
}  // namespace qor
