#include "app/core/widgets/people/avatar_circle.h"
#include "app/core/theme/qor_colors.h"
#include "tests/app/core/theme/theme_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QImage>

namespace qor {
namespace {

class AvatarCircleTest : public test::ThemeStateTest {};

// The initials (or "?") take the text colour that reads on the circle, on the light
// palette's pale grey for a person with no name as much as on a bright yellow.
TEST_F(AvatarCircleTest, TheInitialsReadOnTheCirclesColour) {
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    for (const QString& name : {QString(), QStringLiteral("Jan de Vries"), QStringLiteral("Anna")}) {
      SCOPED_TRACE((palette->isDark() ? "dark " : "light ") + name.toStdString());
      AvatarCircle avatar({}, name, std::nullopt, 64);
      avatar.show();
      test::pumpEvents();
      const QImage image = avatar.grab().toImage();
      const QColor disc = avatar.background();
      double best = 1;
      for (int y = 16; y < 48; ++y)
        for (int x = 16; x < 48; ++x) best = std::max(best, QorColors::contrastRatio(image.pixelColor(x, y), disc));
      EXPECT_GE(best, QorColors::kLegibleContrast);
    }
  }
}

}  // namespace
}  // namespace qor
