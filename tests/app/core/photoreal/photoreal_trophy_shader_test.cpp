/*
 * Renders the trophy shader on tiny images of one colour and compares a pixel with the colour
 * worked out by hand. The program is registered first and then fetched by its asset name; a fresh
 * shader per case takes the floats, the sprite and the mask.
 */
#include "app/core/photoreal/photoreal_trophy_shader.h"

#include <QImage>

#include <gtest/gtest.h>

namespace qor {
namespace {

QImage solid(QColor c) {
  QImage image(2, 2, QImage::Format_RGBA8888);
  image.fill(c);
  return image;
}

// The tint replaces the colour where the mask is set and keeps the
// sprite's light; elsewhere the sprite shows as it is, and its alpha always.
TEST(PhotorealTrophyShader, TintsOnlyWhereTheMaskSaysAndKeepsTheLight) {
  registerPhotorealTrophyProgram();
  const FragmentProgram program = FragmentProgram::fromAsset(photorealTrophyAsset());
  struct Case {
    const char* what;
    QColor sprite;
    QColor mask;
    QColor expected;
  };
  const QColor tint(40, 120, 220);
  // A grey of 0.55 takes the tint unchanged, and half that light, 0.275, halves it to (20, 60,
  // 110). Under half a mask the result lies midway between the sprite's 140 and the tint: (140 +
  // 40) / 2 = 90 for red.
  const Case cases[] = {
      {"mid grey under the mask is the tint", QColor::fromRgbF(0.55f, 0.55f, 0.55f), Qt::white, tint},
      {"a darker grey is a darker tint", QColor::fromRgbF(0.275f, 0.275f, 0.275f), Qt::white, QColor(20, 60, 110)},
      {"no mask, no tint", QColor(200, 160, 40), Qt::black, QColor(200, 160, 40)},
      {"half a mask, half the way", QColor::fromRgbF(0.55f, 0.55f, 0.55f), QColor(128, 128, 128),
       QColor(90, 130, 180)},
      {"alpha stays", QColor(200, 160, 40, 128), Qt::white, QColor(200, 160, 40, 128)},
  };
  for (const Case& c : cases) {
    FragmentShader shader(program);
    // The order is fixed by slot: the first two match the 2 × 2 render size, and the next three
    // are the tint as fractions of 1.
    const float floats[6] = {2, 2, float(tint.redF()), float(tint.greenF()), float(tint.blueF()), 1};
    for (int i = 0; i < 6; ++i) shader.setFloat(i, floats[i]);
    shader.setImageSampler(0, solid(c.sprite));
    shader.setImageSampler(1, solid(c.mask));
    const QColor got = shader.render(QSize(2, 2)).convertToFormat(QImage::Format_RGBA8888).pixelColor(1, 1);
    if (QByteArray(c.what) == "alpha stays") {
      // This row is judged by its alpha alone.
      EXPECT_NEAR(got.alpha(), 128, 2) << c.what;
      continue;
    }
    EXPECT_NEAR(got.red(), c.expected.red(), 4) << c.what;
    EXPECT_NEAR(got.green(), c.expected.green(), 4) << c.what;
    EXPECT_NEAR(got.blue(), c.expected.blue(), 4) << c.what;
  }
}

}  // namespace
}  // namespace qor
