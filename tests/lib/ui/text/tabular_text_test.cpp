/*
 * Checks text drawn with digits of equal width, both by its measured width and by the pixels it
 * leaves. The tests draw black text on a white image and look for the first dark column, while the
 * expected widths come from the metrics of the same font. They therefore compare like with like,
 * whichever font the system supplies for the name asked for.
 */
#include "lib/ui/text/tabular_text.h"
#include "tests/support/harness/test_helpers.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

namespace qor {
namespace {

QImage render(const QString& text, const QFont& font) {
  QImage image(200, 40, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setFont(font);
  p.setPen(Qt::black);
  // The point is the left end of the baseline; tests that look for a digit's cell start from this
  // x of 4.
  drawTabularText(p, QPointF(4, 30), text);
  return image;
}

// The leftmost inked column at or right of x.
int firstInkFrom(const QImage& image, int x) {
  for (; x < image.width(); ++x)
    for (int y = 0; y < image.height(); ++y)
      if (qGray(image.pixel(x, y)) < 128) return x;
  // No ink gives -1, which fails the lower bounds the callers check, so an empty picture cannot
  // pass.
  return -1;
}

class TabularTextTest : public ::testing::Test {
 protected:
  void SetUp() override { font.setPixelSize(24); }
  QFont font{QStringLiteral("DejaVu Sans")};
};

TEST_F(TabularTextTest, EveryDigitTakesTheWidestDigitsAdvance) {
  const QFontMetricsF fm(font);
  qreal widest = 0;
  for (char c = '0'; c <= '9'; ++c) widest = std::max(widest, fm.horizontalAdvance(QLatin1Char(c)));
  EXPECT_EQ(tabularDigitAdvance(font), widest);
  EXPECT_EQ(tabularTextWidth(QStringLiteral("111"), font), tabularTextWidth(QStringLiteral("808"), font));
  // Only the digits take the common cell. The comma and " pts" keep their natural advance, each
  // measured as one run.
  EXPECT_DOUBLE_EQ(
      tabularTextWidth(QStringLiteral("1,234 pts"), font),
      4 * widest + fm.horizontalAdvance(QStringLiteral(",")) + fm.horizontalAdvance(QStringLiteral(" pts")));
  EXPECT_EQ(tabularTextWidth(QString(), font), 0);
}

TEST_F(TabularTextTest, DigitsAfterANarrowOneStandWhereTheyWouldAfterAWideOne) {
  // With proportional digits the "0" after a "1" sits further left than after a "4".
  const qreal cell = tabularDigitAdvance(font);
  // The second cell starts one digit cell after the text's x of 4, rounded down to a whole pixel
  // column.
  const int second = int(4 + cell);
  const QImage narrow = render(QStringLiteral("10"), font);
  const QImage wide = render(QStringLiteral("40"), font);
  EXPECT_EQ(narrow.copy(second, 0, 100, 40), wide.copy(second, 0, 100, 40));
  EXPECT_GE(firstInkFrom(narrow, second), second);
}

TEST_F(TabularTextTest, AlignsTheMeasuredWidthInARect) {
  QImage image(200, 40, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  {
    // The inner block ends the painter before the image's pixels are read.
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    drawTabularText(p, QRectF(0, 0, 200, 40), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("42"));
  }
  const int left = firstInkFrom(image, 0);
  // One pixel of slack allows for rounding. Text aligned left would show ink near column 0 and
  // fail.
  EXPECT_GE(left, int(200 - tabularTextWidth(QStringLiteral("42"), font)) - 1);
  EXPECT_LT(left, 200);
}

}  // namespace
}  // namespace qor
