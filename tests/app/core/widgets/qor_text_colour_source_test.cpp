/*
 * Checks that the two text widgets can take their colour from a function instead of a fixed value,
 * and that they call it whenever they paint. The palette is switched with no further call on the
 * widgets, then both the reported colour and the rendered pixels are compared with the new
 * palette.
 */
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"

#include "tests/app/core/theme/theme_fixture.h"
#include "tests/support/harness/test_helpers.h"

namespace qor {
namespace {

using TextColourSourceTest = test::ThemeStateTest;

// Whether some pixel of `widget`, rendered over `fill`, is exactly `ink`
// (the inside of a heavy glyph is never blended).
bool paints(QWidget& widget, const QColor& fill, const QColor& ink) {
  QImage shot(widget.size(), QImage::Format_ARGB32);
  shot.fill(fill);
  widget.render(&shot);
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if (shot.pixelColor(x, y) == ink) return true;
  return false;
}

TEST_F(TextColourSourceTest, ASourceIsReadEachTimeTheTextPaints) {
  QorStateText paragraph;
  // Large glyphs of the heaviest weight have strokes several pixels wide, so some pixels carry the
  // pure colour that paints() looks for.
  paragraph.setTextFont(QFont(QStringLiteral("DejaVu Sans"), 28, 900));
  paragraph.setText(QStringLiteral("WWW"));
  // Passes the function itself, not its result; a colour read here would stay that of the palette
  // active now.
  paragraph.setColor(&QorColors::textPrimary);
  QorTextLine line(QStringLiteral("WWW"));
  line.setTextFont(QFont(QStringLiteral("DejaVu Sans"), 28, 900));
  line.setColor(&QorColors::textPrimary);
  // The widgets are in no layout, so they get their size here, before it is used for the image.
  for (QWidget* w : {static_cast<QWidget*>(&paragraph), static_cast<QWidget*>(&line)}) w->resize(w->sizeHint());
  for (const QorPalette* p : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*p);
    const QColor fill = p->isDark() ? QColor(Qt::black) : QColor(Qt::white);
    EXPECT_EQ(paragraph.color(), p->textPrimary());
    EXPECT_EQ(line.color(), p->textPrimary());
    EXPECT_TRUE(paints(paragraph, fill, p->textPrimary()));
    EXPECT_TRUE(paints(line, fill, p->textPrimary()));
  }
  // A fixed colour replaces the source.
  paragraph.setColor(QColor(Qt::red));
  line.setColor(QColor(Qt::red));
  QorColors::activate(QorPalette::dark());
  EXPECT_EQ(paragraph.color(), QColor(Qt::red));
  EXPECT_EQ(line.color(), QColor(Qt::red));
  EXPECT_TRUE(paints(line, Qt::black, Qt::red));
  // The fill is black and the ink red, so a pixel in the palette's colour could only come from the
  // replaced source.
  EXPECT_FALSE(paints(line, Qt::black, QorPalette::dark().textPrimary()));
}

}  // namespace
}  // namespace qor
