/*
 * Pins text styles, the font list, the toolkit theme and button sizes to literal values. Text
 * styles take their colour from the palette last given to QorColors::activate, so a style must be
 * built after the switch. QorTheme::forPalette is handed its palette instead and gives light
 * values even while the dark palette is active. The button test then puts a theme's style into a
 * QorProxyStyle and compares size hints with measured text plus padding.
 */
#include "app/core/theme/qor_type.h"
#include "app/core/theme/qor_proxy_style.h"
#include "app/core/theme/qor_theme.h"
#include "tests/app/core/theme/theme_fixture.h"

#include <QFontMetrics>
#include <QPushButton>

namespace qor {
namespace {

using test::argb;

// The base class resets the app-wide state before and after each test, so a test may end with the
// light palette active without affecting the next.
class QorTypeTest : public test::ThemeStateTest {};

TEST_F(QorTypeTest, StylesPerActivePalette) {
  struct Row {
    const char* name;
    // A function rather than a finished style: the table is filled while the dark palette is
    // active, so a stored style would keep dark colours through the light round.
    QorTextStyle (*build)();
    int size;
    int weight;
    QRgb dark;
    QRgb light;
    // A multiple of the pixel size; nullopt means that the style sets no line height of its own.
    std::optional<qreal> lineHeight;
  };
  const Row rows[] = {
      {"body", [] { return QorType::bodyStyle(); }, 14, 400, 0xFFE6EDF3, 0xFF1F2328, std::nullopt},
      {"caption", [] { return QorType::captionStyle(); }, 12, 600, 0xFF6E7681, 0xFF636C76, std::nullopt},
      {"heading", [] { return QorType::headingStyle(); }, 18, 700, 0xFFE6EDF3, 0xFF1F2328, std::nullopt},
      {"title", [] { return QorType::titleStyle(); }, 32, 800, 0xFFE6EDF3, 0xFF1F2328, 1.2},
      {"display", [] { return QorType::displayStyle(); }, 48, 800, 0xFFE6EDF3, 0xFF1F2328, 1.1},
  };
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    for (const Row& r : rows) {
      const QorTextStyle s = r.build();
      EXPECT_EQ(s.font.pixelSize(), r.size) << r.name;
      EXPECT_EQ(int(s.font.weight()), r.weight) << r.name;
      EXPECT_EQ(s.color, argb(palette->isDark() ? r.dark : r.light)) << r.name;
      EXPECT_EQ(s.lineHeight, r.lineHeight) << r.name;
      EXPECT_EQ(s.font.families().value(0), QStringLiteral("Inter")) << r.name;
    }
  }
  // The factor becomes pixels here: 32 px times 1.2 is 38.4.
  EXPECT_DOUBLE_EQ(QorType::titleStyle().lineSpacing(), 32 * 1.2);
}

TEST_F(QorTypeTest, ArgumentsReplaceTheDefaults) {
  const QorTextStyle plain = QorType::captionStyle();
  // The resolve mask records which font properties were set explicitly. An unset letter spacing
  // must stay out of it, or the default 0 would count as a deliberate choice when Qt merges fonts.
  EXPECT_FALSE(plain.font.resolveMask() & QFont::LetterSpacingResolved);
  const QorTextStyle styled = QorType::captionStyle(argb(0xFF112233), 400, 1.5);
  EXPECT_EQ(styled.color, argb(0xFF112233));
  EXPECT_EQ(int(styled.font.weight()), 400);
  EXPECT_EQ(styled.font.letterSpacing(), 1.5);
  EXPECT_EQ(styled.font.letterSpacingType(), QFont::AbsoluteSpacing);
  // A nullopt colour keeps its place in the argument list, so a weight can be given alone.
  EXPECT_EQ(int(QorType::headingStyle(std::nullopt, 500).font.weight()), 500);
}

TEST_F(QorTypeTest, FamiliesEndWithTheEmojiFonts) {
  const QStringList families = QorType::fontFamilies();
  // Inter plus the five emoji fonts make six; with fewer, the start index of the slice below could
  // be wrong, so the test stops here.
  ASSERT_GE(families.size(), 6);
  EXPECT_EQ(families.first(), QStringLiteral("Inter"));
  // Qt tries families in order. Emoji fonts also hold plain characters such as digits, so they
  // have to come after the text fonts.
  EXPECT_EQ(families.mid(families.size() - 5), (QStringList{"Apple Color Emoji", "Segoe UI Emoji", "Noto Color Emoji",
                                                            "EmojiOne Color", "Twemoji Mozilla"}));
}

TEST_F(QorTypeTest, ToolkitThemeOfEachPalette) {
  const QorAccentTheme dusk = accentNamed("dusk");
  const QorToolkitTheme light = QorTheme::forPalette(QorPalette::light(), dusk);
  const QorToolkitTheme dark = QorTheme::forPalette(QorPalette::dark(), dusk);

  EXPECT_EQ(light.brightness, QorBrightness::light);
  EXPECT_EQ(light.palette.color(QPalette::Window), argb(0xFFF6F8FA));
  EXPECT_EQ(light.palette.color(QPalette::WindowText), argb(0xFF1F2328));
  EXPECT_EQ(light.palette.color(QPalette::Highlight), argb(0xFF8250DF));
  EXPECT_EQ(light.palette.color(QPalette::PlaceholderText), argb(0xFF636C76));
  EXPECT_EQ(dark.palette.color(QPalette::Window), argb(0xFF0D1117));
  EXPECT_EQ(dark.palette.color(QPalette::Highlight), argb(0xFFA78BFA));
  EXPECT_EQ(dark.palette.color(QPalette::HighlightedText), argb(0xFF000000));
  EXPECT_EQ(dark.font.pixelSize(), 14);

  // The blends can be followed on the red channel. Black at 3 % over white is 255 * 0.97 = 247, or
  // F7; white at 5 % over 12 is 18 + 237 * 0.05 = 30, or 1E. The light focused border is 130 * 0.6
  // + 255 * 0.4 = 180, or B4. The dividers and the dark card border are not blended: they keep
  // their alpha of 99, which is 60 %.
  const struct {
    const char* what;
    QColor lightValue, darkValue;
    QRgb lightExpected, darkExpected;
  } colours[] = {
      {"button", light.style.buttonBackground, dark.style.buttonBackground, 0xFF8250DF, 0xFFA78BFA},
      {"button text", light.style.buttonForeground, dark.style.buttonForeground, 0xFFFFFFFF, 0xFF000000},
      // Opaque: black at 3 % and 10 %, white at 5 % and 10 %, the accent at 60 %, laid
      // over the content surface (white; the dark card colour on the dark background, FF12161D).
      {"input fill", light.style.inputFill, dark.style.inputFill, 0xFFF7F7F7, 0xFF1E2229},
      {"input border", light.style.inputBorder, dark.style.inputBorder, 0xFFE5E5E5, 0xFF2A2E34},
      {"focused border", light.style.inputFocusedBorder, dark.style.inputFocusedBorder, 0xFFB496EC, 0xFF6B5CA2},
      {"label", light.style.inputLabel, dark.style.inputLabel, 0xFF59636E, 0xFF8B949E},
      {"hint", light.style.inputHint, dark.style.inputHint, 0xFF636C76, 0xFF6E7681},
      {"divider", light.style.dividerColor, dark.style.dividerColor, 0x99D0D7DE, 0x9930363D},
      {"card", light.style.cardColor, dark.style.cardColor, 0xFFFFFFFF, 0xFF161B22},
      {"card border", light.style.cardBorder, dark.style.cardBorder, 0xFFD0D7DE, 0x9930363D},
      {"app bar", light.style.appBarBackground, dark.style.appBarBackground, 0xFFFFFFFF, 0xFF161B22},
      {"scaffold", light.style.scaffoldBackground, dark.style.scaffoldBackground, 0xFFF6F8FA, 0xFF0D1117},
  };
  for (const auto& c : colours) {
    // QColor compares stored 16-bit channels, so a blended colour equals the expected one only if
    // it was rounded to eight bits per channel.
    EXPECT_EQ(c.lightValue, argb(c.lightExpected)) << "light " << c.what;
    EXPECT_EQ(c.darkValue, argb(c.darkExpected)) << "dark " << c.what;
  }
  EXPECT_EQ(light.style.cardRadius, 12);
  EXPECT_EQ(light.style.inputRadius, 8);
  EXPECT_EQ(light.style.inputFocusedBorderWidth, 1.5);
  EXPECT_EQ(light.style.buttonRadius, 8);
  EXPECT_EQ(light.style.buttonPadding, QSizeF(24, 14));
  EXPECT_EQ(light.style.dividerThickness, 1);
}

TEST_F(QorTypeTest, ProxyStylePadsFilledButtons) {
  // QWidget::setStyle takes no ownership, so the style is declared before the button and outlives
  // it.
  QorProxyStyle style(QorTheme::forPalette(QorPalette::dark(), qorArcticAccent()).style);
  QPushButton button(QStringLiteral("Save changes"));
  button.setStyle(&style);
  const QSize text = button.fontMetrics().size(Qt::TextShowMnemonic, button.text());
  // The padding of 24 by 14 counts on both sides, hence 48 and 28. A text 15 high gives 43 and is
  // raised to 44; one 17 high gives 45 and stays.
  EXPECT_EQ(button.sizeHint(), QSize(text.width() + 48, text.height() + 28).expandedTo(QSize(64, 44)));
  // A flat (text) button has the small padding, but never less than the tap target.
  button.setFlat(true);
  EXPECT_EQ(button.sizeHint(), QSize(text.width() + 16, text.height() + 16).expandedTo(QSize(44, 44)));
  button.setStyle(nullptr);
}

}  // namespace
}  // namespace qor
