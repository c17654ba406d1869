#include "app/core/theme/qor_proxy_style.h"

#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme.h"
#include "tests/app/core/theme/theme_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>

#include <memory>

namespace qor {
namespace {

class QorProxyStyleTest : public test::ThemeStateTest {};

TEST_F(QorProxyStyleTest, ReturnAndEnterPressAFocusedPushButtonOutsideADialog) {
  QorProxyStyle style(QorTheme::forPalette(QorPalette::dark(), qorArcticAccent()).style);
  // The toolkit's own style afterwards, not the app's: an earlier test may
  // have left a style of ours on the application.
  const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
  QWidget window;
  auto* button = new QPushButton(QStringLiteral("Let's go"), &window);
  button->setStyle(&style);
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, &window, [&] { ++clicks; });
  window.show();
  QApplication::setActiveWindow(&window);
  button->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(button->hasFocus());

  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool autoRepeat;
    int clicksAfter;
  } cases[] = {
      {Qt::Key_Return, Qt::NoModifier, false, 1},      {Qt::Key_Enter, Qt::KeypadModifier, false, 2},
      {Qt::Key_Return, Qt::NoModifier, true, 2},        // a held key presses once
      {Qt::Key_Return, Qt::ControlModifier, false, 2},  // a chord is not a press
      {Qt::Key_Space, Qt::NoModifier, false, 3},        // the toolkit's own key still works
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.key));
    if (c.key == Qt::Key_Space) {
      QTest::keyClick(button, c.key, c.modifiers);
    } else {
      QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, QStringLiteral("\r"), c.autoRepeat);
      QApplication::sendEvent(button, &press);
      QKeyEvent release(QEvent::KeyRelease, c.key, c.modifiers, QStringLiteral("\r"), c.autoRepeat);
      QApplication::sendEvent(button, &release);
    }
    EXPECT_EQ(clicks, c.clicksAfter);
  }
  button->setStyle(plain.get());
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QApplication::sendEvent(button, &press);
  EXPECT_EQ(clicks, 3) << "the style's listener leaves with the style";
}

TEST_F(QorProxyStyleTest, TooltipsArePlainTextOnThePalettesRaisedSurface) {
  // A display name from the backend that would be mark-up and an image load as rich text.
  const QString name = QStringLiteral("Mara <b>Lind</b><img src=file:///etc/hostname>");
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    SCOPED_TRACE(palette->isDark() ? "dark" : "light");
    test::ScopedAppStyle style(*palette);
    QWidget widget;
    widget.setToolTip(name);
    widget.resize(100, 40);
    widget.show();
    std::unique_ptr<QLabel> tip(test::showToolTipOf(&widget));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->textFormat(), Qt::PlainText);
    EXPECT_EQ(tip->text(), name);
    EXPECT_EQ(tip->palette().color(QPalette::ToolTipText), palette->textPrimary());

    const QImage image = tip->grab().toImage().convertToFormat(QImage::Format_RGB32);
    test::grabToPng(tip.get(), QStringLiteral("tooltip-") + (palette->isDark() ? u"dark" : u"light"));
    EXPECT_EQ(QColor(image.pixel(0, 0)), palette->border()) << "a hairline border";
    EXPECT_EQ(QColor(image.pixel(2, 2)), palette->surfaceLight()) << "on the raised surface, not the system's";
    // Drawn as written: wider than the rich rendering "Mara Lind" would be.
    EXPECT_GE(tip->sizeHint().width(), tip->fontMetrics().horizontalAdvance(QStringLiteral("Mara <b>Lind</b>")));
  }
}

}  // namespace
}  // namespace qor
