#include "app/core/widgets/plain_tool_tip.h"

#include "app/core/team_card/team_card_parts.h"
#include "app/core/widgets/qor_text_line.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

#include <gtest/gtest.h>

namespace qor {
namespace {

// Outside text in a tooltip shows as its own characters: no bold, no image.
TEST(PlainToolTip, OutsideTextReadsBackAsItsCharacters) {
  const QString texts[] = {
      QStringLiteral("A <b>B</b><img src=x>"),
      QStringLiteral("<img src=\"file:///etc/passwd\">"),
      QStringLiteral("Two\nlines & <i>tags</i>"),
      QStringLiteral("plain"),
  };
  for (const QString& text : texts) {
    QWidget widget;
    setPlainToolTip(&widget, text);
    EXPECT_EQ(toolTipShownText(widget.toolTip()), text) << text.toStdString();
    QTextDocument shown;
    shown.setHtml(widget.toolTip());
    EXPECT_FALSE(shown.toHtml().contains(QStringLiteral("<img"))) << text.toStdString();
  }
  QWidget none;
  setPlainToolTip(&none, QString());
  EXPECT_TRUE(none.toolTip().isEmpty());
}

TEST(PlainToolTip, ATeamCardsSocialHandleIsPlain) {
  const SocialLinksRow row({{CardSocialPlatform::instagram, QStringLiteral("A <b>B</b><img src=x>")}});
  QStringList shown;
  for (const QWidget* glyph : row.findChildren<QWidget*>())
    if (!glyph->toolTip().isEmpty()) shown << toolTipShownText(glyph->toolTip());
  EXPECT_EQ(shown, QStringList{QStringLiteral("Instagram: @A <b>B</b><img src=x>")});
}

}  // namespace
}  // namespace qor

namespace qor {
namespace {

// A text line cut by its width tells the whole text, as plain text, on
// hover; one that fits shows no tooltip, and a tooltip set on purpose wins.
TEST(PlainToolTip, ACutTextLineShowsItsWholeTextOnHover) {
  const QString text = QStringLiteral("Answer by <b>Tue</b> 5 Jan, 02:00");
  auto hover = [](QorTextLine& line) {
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), line.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&line, &help);
    return QToolTip::isVisible() ? toolTipShownText(QToolTip::text()) : QString();
  };
  QorTextLine line(text);
  line.resize(line.sizeHint().width() + 4, line.sizeHint().height());
  line.show();
  ASSERT_FALSE(line.isElided());
  EXPECT_EQ(hover(line), QString());
  line.resize(40, line.sizeHint().height());
  ASSERT_TRUE(line.isElided());
  EXPECT_EQ(hover(line), text);
  setPlainToolTip(&line, QStringLiteral("own"));
  EXPECT_EQ(hover(line), QStringLiteral("own"));
  QToolTip::hideText();
}

}  // namespace
}  // namespace qor
