/*
 * Builds the error state on a bare page in both palettes and at two widths, checks its text,
 * colour and button, and saves a picture of each combination. The page gets its own style object
 * and background because the test sets up no themed application window around it. Style, page and
 * view are made anew as the loops go round, and the style has to outlive the widgets that use it.
 */
#include "app/core/widgets/qor_state_view.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_proxy_style.h"
#include "app/core/theme/qor_styles.h"
#include "app/core/theme/qor_theme.h"
#include "app/core/widgets/qor_state_text.h"
#include "tests/app/core/theme/theme_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace qor {
namespace {

class QorStateViewTest : public test::ThemeStateTest {};

TEST_F(QorStateViewTest, ErrorViewReadsInBothPalettesAndWrapsWhenNarrow) {
  const QString line =
      QStringLiteral("Could not load the divisions. The server took too long to answer. Try again in a moment.");
  for (const QorPalette* p : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*p);
    // QWidget::setStyle() does not take ownership, so the style is declared outside the width loop
    // and lives longer than each page.
    QorProxyStyle style(QorTheme::forPalette(*p, qorArcticAccent()).style);
    for (int width : {400, 800}) {
      SCOPED_TRACE(testing::Message() << (p->isDark() ? "dark " : "light ") << width);
      QWidget page;
      page.setStyle(&style);
      page.setAutoFillBackground(true);
      QPalette bg = page.palette();
      bg.setColor(QPalette::Window, p->background());
      page.setPalette(bg);  // the window's own background for the picture only
      auto* layout = new QVBoxLayout(&page);
      layout->setContentsMargins(0, 0, 0, 0);
      auto* view = QorStateView::error(
          line, [] {}, &page);
      layout->addWidget(view);
      // A style set on a widget is not passed on to its children, so each descendant is given it
      // by hand, including those inside the view.
      for (QWidget* child : page.findChildren<QWidget*>()) child->setStyle(&style);
      page.resize(width, 320);
      page.show();
      test::pumpEvents();

      auto* text = test::find<QorStateText>(&page, QStringLiteral("load-error-text"));
      auto* retry = test::find<QPushButton>(&page, QStringLiteral("load-error-retry"));
      ASSERT_NE(text, nullptr);
      ASSERT_NE(retry, nullptr);
      EXPECT_EQ(text->color(), p->textSecondary());
      EXPECT_EQ(text->accessibleName(), line);
      EXPECT_GE(retry->height(), 44);
      EXPECT_GE(retry->width(), 44);
      // The line wraps inside the view rather than running off its edges.
      EXPECT_LE(text->geometry().right(), page.width());
      // Fewer pixels a line means more lines: if the text did not wrap, both widths would give the
      // same height.
      EXPECT_GT(text->heightForWidth(160), text->heightForWidth(400));
      test::grabToPng(&page, QStringLiteral("state-error-%1-%2").arg(p->isDark() ? "dark" : "light").arg(width));
      // Takes the style off every widget that was given it, so none still points to it when the
      // style is destroyed after the width loop.
      for (QWidget* child : page.findChildren<QWidget*>()) child->setStyle(nullptr);
      page.setStyle(nullptr);
    }
  }
}

}  // namespace
}  // namespace qor
