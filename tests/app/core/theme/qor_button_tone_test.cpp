#include "app/core/theme/qor_button_style.h"

#include "app/core/theme/qor_proxy_style.h"
#include "app/core/theme/qor_styles.h"
#include "tests/app/core/theme/theme_fixture.h"

#include <QPushButton>

namespace qor {
namespace {

TEST(QorButtonToneTest, DangerButtonsSpeakInTheErrorColourOfTheirPalette) {
  QPushButton plain(QStringLiteral("Cancel")), danger(QStringLiteral("Block")), filled(QStringLiteral("Delete"));
  qorSetButtonKind(&plain, QorButtonKind::text);
  qorSetButtonKind(&danger, QorButtonKind::text);
  qorSetButtonTone(&danger, QorButtonTone::danger);
  qorSetButtonKind(&filled, QorButtonKind::filled);
  qorSetButtonTone(&filled, QorButtonTone::danger);
  EXPECT_EQ(qorButtonTone(&plain), QorButtonTone::accent);
  EXPECT_EQ(qorButtonTone(&danger), QorButtonTone::danger);
  for (const QorPalette* p : {&QorPalette::dark(), &QorPalette::light()}) {
    const QorToolkitTheme theme = QorTheme::forPalette(*p, qorArcticAccent());
    QorProxyStyle style(theme.style);
    const QorButtonStyle text = style.buttonStyle(nullptr, &plain);
    EXPECT_EQ(text, theme.style.textButton);
    const QorButtonStyle red = style.buttonStyle(nullptr, &danger);
    EXPECT_EQ(red.foreground, p->error());
    EXPECT_EQ(red.focusRing, p->error());
    EXPECT_EQ(red.background, text.background);
    EXPECT_EQ(red.labelColor(QStyle::State_Enabled), p->error());
    const QorButtonStyle redFill = style.buttonStyle(nullptr, &filled);
    EXPECT_EQ(redFill.background, p->error());
    EXPECT_EQ(redFill.foreground, theme.style.filledButton.foreground);
  }
}

}  // namespace
}  // namespace qor
