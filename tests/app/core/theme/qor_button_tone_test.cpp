#include "app/core/theme/qor_button_style.h"

#include "app/core/theme/qor_proxy_style.h"
#include "app/core/theme/qor_styles.h"
#include "tests/app/core/theme/theme_fixture.h"

#include <QPushButton>

namespace qor {
namespace {

TEST(QorButtonToneTest, TonedButtonsSpeakInTheirColourOfTheirPalette) {
  QPushButton plain(QStringLiteral("Cancel"));
  qorSetButtonKind(&plain, QorButtonKind::text);
  EXPECT_EQ(qorButtonTone(&plain), QorButtonTone::accent);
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
      EXPECT_EQ(toned.background, plainStyle.background);
      EXPECT_EQ(toned.labelColor(QStyle::State_Enabled), colour);
      const QorButtonStyle fill = style.buttonStyle(nullptr, &filled);
      EXPECT_EQ(fill.background, colour);
      EXPECT_EQ(fill.foreground, theme.style.filledButton.foreground);
    }
  }
}

}  // namespace
}  // namespace qor
