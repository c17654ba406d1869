#include "app/core/theme/qor_text_on_gradient.h"
#include "app/core/theme/qor_colors.h"
#include "tests/app/core/theme/theme_fixture.h"

namespace qor {
namespace {

using test::argb;

constexpr QRgb kLight = 0xFFE6EDF3;      // the dark palette's primary text
constexpr QRgb kLightSoft = 0xFF8B949E;  // and its secondary text
constexpr QRgb kDark = 0xFF1F2328;       // the light palette's primary text
constexpr QRgb kDarkSoft = 0xFF59636E;

class QorTextOnGradientTest : public test::ThemeStateTest {};

TEST_F(QorTextOnGradientTest, PicksTheTextThatReadsOnEveryColourOfTheGround) {
  const struct {
    const char* what;
    QList<QRgb> ground;
    QRgb primary, secondary;
  } cases[] = {
      {"white", {0xFFFFFFFF}, kDark, kDarkSoft},
      {"black", {0xFF000000}, kLight, kLightSoft},
      {"the light palette's light surface (an avatar with no name)", {0xFFEEF1F5}, kDark, kDarkSoft},
      {"the dark palette's light surface", {0xFF1C2333}, kLight, kLightSoft},
      {"a team blue run into black (a hero's top)", {0xFF0D2A4C, 0xFF000000}, kLight, kLightSoft},
      {"a yellow avatar", {0xFFEAB308}, kDark, kDark},  // the soft grey is not legible on it
      {"a blue avatar", {0xFF3B82F6}, kDark, kDark},
      {"a team red", {0xFFC8102E}, kLight, kLight},
      {"mid grey: dark text, and no softer tone", {0xFF808080}, kDark, kDark},
      // Both ends count: neither text reads across the whole of it; light text's worst (1.18, on
      // the white end) is still above dark text's (1.04, on the navy end).
      {"navy to white", {0xFF0B1F3A, 0xFFFFFFFF}, kLight, kLight},
  };
  for (const auto& c : cases) {
    QList<QColor> ground;
    for (QRgb rgb : c.ground) ground.append(argb(rgb));
    const QorTextOnGradient text = qorTextOnGradient(ground);
    EXPECT_EQ(text.primary, argb(c.primary)) << c.what;
    EXPECT_EQ(text.secondary, argb(c.secondary)) << c.what;
  }
  // The palette in use does not matter: the ground decides.
  QorColors::activate(QorPalette::light());
  EXPECT_EQ(qorTextOnGradient({argb(0xFF000000)}).primary, argb(kLight));
}

TEST_F(QorTextOnGradientTest, ReadsOnlyTheSpanBehindTheText) {
  const QGradientStops stops{{0.0, argb(0xFF0B1F3A)}, {1.0, argb(0xFFFFFFFF)}};
  EXPECT_EQ(qorTextOnGradient(stops, 0, 0.2).primary, argb(kLight)) << "the dark top";
  EXPECT_EQ(qorTextOnGradient(stops, 0.85, 1).primary, argb(kDark)) << "the light foot";
  const QorTextOnGradient top = qorTextOnGradient(stops, 0, 0.2);
  EXPECT_GE(top.contrast, QorColors::kLegibleContrast);
  EXPECT_NEAR(top.contrast, QorColors::contrastRatio(argb(kLight), qorGradientColorAt(stops, 0.2)), 1e-9)
      << "the span's least favourable colour";

  EXPECT_EQ(qorGradientColorAt(stops, -1), argb(0xFF0B1F3A));
  EXPECT_EQ(qorGradientColorAt(stops, 2), argb(0xFFFFFFFF));
  const QGradientStops three{{0.0, argb(0xFF000000)}, {0.5, argb(0xFF0000FF)}, {1.0, argb(0xFFFFFFFF)}};
  EXPECT_EQ(qorGradientColorAt(three, 0.5).rgb(), 0xFF0000FFu);
  EXPECT_EQ(qorGradientColorAt(three, 0.75).rgb(), 0xFF8080FFu);
}

// A team's own colour on its own ground: kept where it reads, else made
// lighter or darker in its own hue until it does, else white or black.
TEST_F(QorTextOnGradientTest, ReadableOnKeepsTheColourWhereItReadsAndElseTheHue) {
  const struct {
    const char* what;
    QRgb wanted;
    QList<QRgb> ground;
    bool kept;
  } cases[] = {
      {"white on a deep green", 0xFFFFFFFF, {0xFF1B5E20}, true},
      {"orange tag on its orange mesh", 0xFFFF7043, {0xFFFF7043, 0xFFF06A40}, false},
      {"dark grey on a black pill", 0xFF212121, {0xFF3A1508, 0xFF1A1A1A}, false},
      {"amber on blue to amber", 0xFFFFC107, {0xFF1565C0, 0xFF8A9364, 0xFFFFC107}, false},
      {"blue on a mid grey", 0xFF1565C0, {0xFF777777}, false},
  };
  for (const auto& c : cases) {
    QList<QColor> ground;
    for (QRgb g : c.ground) ground << QColor::fromRgba(g);
    const QColor wanted = QColor::fromRgba(c.wanted);
    const QColor shown = qorReadableOn(wanted, ground, 4.5);
    EXPECT_EQ(shown == wanted, c.kept) << c.what;
    const QColor white(Qt::white), black(Qt::black);
    const double best = std::max(qorLowestContrast(white, ground), qorLowestContrast(black, ground));
    EXPECT_GE(qorLowestContrast(shown, ground), std::min(4.5, best)) << c.what;
    if (shown != white && shown != black && wanted.hslSaturation() > 0) {
      EXPECT_NEAR(shown.hslHueF(), wanted.hslHueF(), 0.02) << c.what << ": the team's hue is kept";
    }
  }
  EXPECT_EQ(qorReadableOn(QColor(0xFF7043), {}, 4.5), QColor(0xFF7043)) << "no ground: as wanted";
  EXPECT_DOUBLE_EQ(qorLowestContrast(QColor(Qt::white), {}), 21.0);
}

}  // namespace
}  // namespace qor
