// The kit's result row: its label reads from its start at every width and
// ends in "…" where it is cut, the whole text then in its plain tooltip and
// always its accessible name; a long text never widens what holds it.
#include "app/core/widgets/qor_row_button.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "tests/app/core/theme/theme_fixture.h"

#include <QFontMetrics>
#include <QImage>
#include <QToolTip>
#include <QVBoxLayout>

namespace qor {
namespace {

const QString kLong = QStringLiteral(
    "Meridian Cycling Collective <b>B</b><img src=x> · anneke.van.der.berg@riders.demo.qorvane.test · Continental");

class QorRowButtonTest : public test::ThemeStateTest {
 protected:
  void TearDown() override {
    QToolTip::hideText();
    ThemeStateTest::TearDown();
  }
  // What a hover over the row shows as its tooltip, as the characters shown.
  static QString hover(QWidget& row) {
    QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), row.mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(&row, &help);
    return QToolTip::isVisible() ? toolTipShownText(QToolTip::text()) : QString();
  }
  // The leftmost and rightmost columns of ink (anything unlike the corner).
  static std::pair<int, int> inkColumns(QWidget& row) {
    const QImage image = row.grab().toImage();
    const QColor ground = image.pixelColor(image.width() - 1, 0);
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) +
                std::abs(c.blue() - ground.blue()) >
            90) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
      }
    return {left, right};
  }
};

TEST_F(QorRowButtonTest, ALabelReadsFromItsStartAndEndsInAnEllipsisWhereItIsCut) {
  test::ScopedAppStyle style(QorPalette::light());
  QorRowButton row(kLong, QStringLiteral("row"), QorButtonTone::accent, u'\ue7fd');
  row.show();
  const int natural = row.sizeHint().width();
  // Widest first: a tooltip, once shown, lingers a moment after it is hidden.
  for (int width : {natural + 40, natural, natural - 20, 400, 240, 120, 60}) {
    SCOPED_TRACE(width);
    row.resize(width, row.sizeHint().height());
    const QString shown = row.shownText();
    EXPECT_EQ(row.accessibleName(), kLong);
    if (width >= natural) {
      EXPECT_EQ(shown, kLong);
      EXPECT_FALSE(row.isElided());
      EXPECT_EQ(hover(row), QString());
      continue;
    }
    ASSERT_TRUE(row.isElided());
    ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(kLong.startsWith(shown.chopped(1))) << shown.toStdString();
    EXPECT_LE(row.fontMetrics().horizontalAdvance(shown), width);
    EXPECT_EQ(hover(row), kLong) << "the whole text, as the characters it is";
  }
  EXPECT_EQ(row.text(), kLong) << "no mnemonic in outside text";
}

// A short label starts where a cut one does, at the row's start, not in its
// middle; a cut one stays within the row.
TEST_F(QorRowButtonTest, ShortAndCutLabelsStartAtTheRowsStart) {
  test::ScopedAppStyle style(QorPalette::light());
  QorRowButton cut(kLong, QStringLiteral("cut"));
  QorRowButton brief(QStringLiteral("Ann Berg"), QStringLiteral("brief"));
  for (QorRowButton* row : {&cut, &brief}) row->resize(320, row->sizeHint().height());
  ASSERT_TRUE(cut.isElided());
  ASSERT_FALSE(brief.isElided());
  const auto [cutLeft, cutRight] = inkColumns(cut);
  const auto [briefLeft, briefRight] = inkColumns(brief);
  ASSERT_GE(cutRight, 0);
  ASSERT_GE(briefRight, 0);
  EXPECT_LE(std::abs(briefLeft - cutLeft), 2) << briefLeft << " against " << cutLeft;
  EXPECT_LT(briefLeft, 40);
  EXPECT_LT(cutRight, cut.width() - 4);
  EXPECT_LT(briefRight, 160);
}

TEST_F(QorRowButtonTest, ALongLabelDoesNotWidenWhatHoldsIt) {
  QWidget card;
  auto* column = new QVBoxLayout(&card);
  column->addWidget(new QorRowButton(kLong + kLong, QStringLiteral("row"), QorButtonTone::accent, u'\ue7fd'));
  EXPECT_LT(card.minimumSizeHint().width(), 120);
  EXPECT_LT(card.sizeHint().width(), 200);
}

}  // namespace
}  // namespace qor
