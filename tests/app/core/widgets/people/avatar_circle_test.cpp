#include "app/core/widgets/people/avatar_circle.h"
#include "app/core/theme/qor_colors.h"
#include "tests/app/core/theme/theme_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QImage>

namespace qor {
namespace {

class AvatarCircleTest : public test::ThemeStateTest {};

// A flag, an accented letter or a joined emoji is one character: never cut in half.
TEST(AvatarInitialsTest, InitialsAreCutByTheCharactersAReaderSees) {
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("Ana Lopez"), QStringLiteral("AL")},
      {QStringLiteral("\U0001F1EB\U0001F1F7 Team"), QStringLiteral("\U0001F1EB\U0001F1F7T")},
      {QStringLiteral("E\u0301mile"), QStringLiteral("E\u0301M")},
      {QStringLiteral("\U0001F600"), QStringLiteral("\U0001F600")},
      {QStringLiteral("Zoe \U0001F6B4\u200D\u2640\uFE0F"), QStringLiteral("Z\U0001F6B4\u200D\u2640\uFE0F")},
  };
  for (const auto& [name, initials] : cases) EXPECT_EQ(AvatarCircle::initials(name), initials) << name.toStdString();
}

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
