// Reading a pasted list of Zwift IDs: the first run of 4 to 10 digits of a
// line is its ID, repeats and lines without one are counted, and the
// preview line names what it found.
#include "app/features/invites/views/zwift_id_lines.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

TEST(ZwiftIdLinesTest, ReadsEachLinesFirstIdOfFourToTenDigits) {
  struct Case {
    const char* name;
    QString text;
    QList<qint64> ids;
    int repeated;
    QStringList without;
  };
  const QString sixty = QString(60, u'x');
  const Case cases[] = {
      {"ids, a repeat and a word", QStringLiteral("1234567 Tove Marsh\n2345678\n1234567\nhello"), {1234567, 2345678}, 1,
       {"hello"}},
      {"leading zeros, a word before and a name after", QStringLiteral("id 0012345 (Ana)"), {12345}, 0, {}},
      {"too short and too long runs are no IDs", QStringLiteral("123\n12345678901\n1234"), {1234}, 0,
       {"123", "12345678901"}},
      {"nine and ten digits are IDs", QStringLiteral("123456789\n1234567890"), {123456789, 1234567890}, 0, {}},
      {"only the first run counts", QStringLiteral("4444 5555"), {4444}, 0, {}},
      {"a longer run before a short one", QStringLiteral("123456789012 and 7777"), {7777}, 0, {}},
      {"carriage returns and mixed line ends", QStringLiteral("1111\r2222\r\n3333\n\n\r\n  \n4444"),
       {1111, 2222, 3333, 4444}, 0, {}},
      {"a long line without an ID is cut to 40", sixty, {}, 0, {QString(40, u'x')}},
      {"nothing", QStringLiteral("  \n\n"), {}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ZwiftIdLines lines = parseZwiftIdLines(c.text);
    EXPECT_EQ(lines.ids, c.ids);
    EXPECT_EQ(lines.repeated, c.repeated);
    EXPECT_EQ(lines.linesWithoutId, c.without);
    EXPECT_EQ(lines.lineCount(), c.ids.size() + c.repeated + c.without.size());
  }
}

TEST(ZwiftIdLinesTest, APasteOfMoreThanFiftyLinesIsTooMany) {
  QStringList fifty;
  for (int i = 0; i < 50; ++i) fifty << QString::number(100000 + i);
  EXPECT_FALSE(parseZwiftIdLines(fifty.join(u'\n') + QStringLiteral("\n\n\n")).tooMany()) << "blank lines do not count";
  const ZwiftIdLines many = parseZwiftIdLines(fifty.join(u'\n') + QStringLiteral("\nnot an id"));
  EXPECT_TRUE(many.tooMany());
  EXPECT_EQ(zwiftIdLinesSummary(many),
            QStringLiteral("50 Zwift IDs \u00b7 1 line without an ID \u00b7 too many lines (50 at a time)"));
}

TEST(ZwiftIdLinesTest, TheSummaryNamesWhatItFound) {
  const struct {
    QString text;
    QString summary;
  } cases[] = {
      {QString(), QString()},
      {QStringLiteral("1234567 Tove Marsh\n2345678\n1234567\nhello"),
       QStringLiteral("2 Zwift IDs \u00b7 1 repeated \u00b7 1 line without an ID")},
      {QStringLiteral("1234567"), QStringLiteral("1 Zwift ID")},
      {QStringLiteral("a\nb"), QStringLiteral("0 Zwift IDs \u00b7 2 lines without an ID")},
  };
  for (const auto& c : cases) EXPECT_EQ(zwiftIdLinesSummary(parseZwiftIdLines(c.text)), c.summary) << c.text.toStdString();
}

}  // namespace
}  // namespace qor
