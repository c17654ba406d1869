/*
 * Checks that a button's tone and icon take their colours from the palette in use. The first test
 * asks a proxy style, built for each palette, for the resolved button styles; the second switches
 * the theme mode under a live button and compares its icon before and after.
 */
#include "app/core/theme/qor_button_style.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette_scope.h"
#include "app/core/theme/qor_proxy_style.h"
#include "app/core/theme/qor_styles.h"
#include "app/core/theme/qor_theme_mode.h"
#include "app/core/widgets/qor_button.h"
#include "tests/app/core/theme/theme_fixture.h"

#include <QImage>
#include <QPushButton>

namespace qor {
namespace {

TEST(QorButtonToneTest, TonedButtonsSpeakInTheirColourOfTheirPalette) {
  QPushButton plain(QStringLiteral("Cancel"));
  qorSetButtonKind(&plain, QorButtonKind::text);
  EXPECT_EQ(qorButtonTone(&plain), QorButtonTone::accent);
  // Pairs a tone with the palette getter that supplies its colour, so the expected value is read
  // from the palette under test.
  struct Case {
    QorButtonTone tone;
    QColor (QorPalette::*colour)() const;
  };
  const Case cases[] = {{QorButtonTone::danger, &QorPalette::error},
                        {QorButtonTone::success, &QorPalette::success},
                        {QorButtonTone::warning, &QorPalette::warning}};
  for (const Case& c : cases) {
    QPushButton text(QStringLiteral("Reject")), filled(QStringLiteral("Approve"));
    qorSetButtonKind(&text, QorButtonKind::text);
    qorSetButtonTone(&text, c.tone);
    qorSetButtonKind(&filled, QorButtonKind::filled);
    qorSetButtonTone(&filled, c.tone);
    EXPECT_EQ(qorButtonTone(&text), c.tone);
    // The same two buttons serve both palettes, so a colour fixed on the widget when its tone was
    // set would fail on the second one.
    for (const QorPalette* p : {&QorPalette::dark(), &QorPalette::light()}) {
      SCOPED_TRACE(int(c.tone));
      const QColor colour = (p->*c.colour)();
      const QorToolkitTheme theme = QorTheme::forPalette(*p, qorArcticAccent());
      QorProxyStyle style(theme.style);
      const QorButtonStyle plainStyle = style.buttonStyle(nullptr, &plain);
      EXPECT_EQ(plainStyle, theme.style.textButton);
      const QorButtonStyle toned = style.buttonStyle(nullptr, &text);
      EXPECT_EQ(toned.foreground, colour);
      EXPECT_EQ(toned.focusRing, colour);
      // On a text button the tone colours the label and focus ring but not the background; on a
      // filled one it becomes the background and the label keeps the theme's colour.
      EXPECT_EQ(toned.background, plainStyle.background);
      EXPECT_EQ(toned.labelColor(QStyle::State_Enabled), colour);
      const QorButtonStyle fill = style.buttonStyle(nullptr, &filled);
      EXPECT_EQ(fill.background, colour);
      EXPECT_EQ(fill.foreground, theme.style.filledButton.foreground);
    }
  }
}

// The most opaque pixel of a button's icon: the colour it was drawn in.
QColor iconColour(const QPushButton& button) {
  const QImage image = button.icon().pixmap(button.iconSize()).toImage();
  // Starts at alpha 0, so a button without an icon yields opaque black.
  QColor best(Qt::transparent);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y).alpha() > best.alpha()) best = image.pixelColor(x, y);
  // The opacity is dropped so that the result can equal an opaque theme colour.
  best.setAlpha(255);
  return best;
}

// A button's icon is a picture: it follows a change of palette as its label does.
// The app's style, palette and font stay the harness's: the tests after
// this one paint with them.
TEST(QorButtonToneTest, AnIconIsDrawnAgainInTheNewPalette) {
  QorPaletteScope scope(QorPaletteScope::Options{.applyToolkitTheme = false});
  setThemeMode(QorThemeMode::dark);
  // The button has no parent, so the test owns it; declared after the scope, it is destroyed
  // before it.
  std::unique_ptr<QPushButton> button(qorButton(QStringLiteral("Download"), QStringLiteral("b"),
                                                QorButtonKind::outlined, QorButtonTone::accent, 0xe2c4));
  const QColor dark = iconColour(*button);
  // QorStyles::button follows the current mode, so the expected colour must be read before the
  // next switch.
  EXPECT_EQ(dark, QorStyles::button(QorButtonKind::outlined).foreground);
  setThemeMode(QorThemeMode::light);
  const QColor light = iconColour(*button);
  EXPECT_NE(light, dark);
  EXPECT_EQ(light, QorStyles::button(QorButtonKind::outlined).foreground);
  // The mode outlives this test. The checks above are EXPECTs, which do not return early, so this
  // line still runs when one fails.
  setThemeMode(QorThemeMode::system);
}

}  // namespace
}  // namespace qor
