#include "app/core/widgets/plain_tool_tip.h"

#include "app/core/team_card/team_card_parts.h"

#include <QTextDocument>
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
