#include "app/core/widgets/inline_markup.h"

#include "tests/support/harness/test_helpers.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace qor {
namespace {

InlineStyle plain() {
  return {};
}
InlineStyle bold() {
  InlineStyle s;
  s.weight = 800;
  return s;
}
InlineStyle italic() {
  InlineStyle s;
  s.italic = true;
  return s;
}
InlineStyle code() {
  InlineStyle s;
  s.monospace = true;
  s.codeBackground = true;
  s.color = InlineColor::textPrimary;
  return s;
}
InlineStyle link() {
  InlineStyle s;
  s.underline = true;
  s.color = InlineColor::primary;
  return s;
}
InlineStyle tag(InlineStyle base, InlineColor color) {
  base.weight = 800;
  base.color = color;
  return base;
}

using Spans = QList<InlineSpan>;
InlineSpan span(const char* text, InlineStyle style) {
  return {QString::fromUtf8(text), style};
}

TEST(InlineMarkup, PlainTextIsOneSpan) {
  EXPECT_EQ(parseInlineMarkup(QStringLiteral("hello world")), (Spans{span("hello world", plain())}));
  EXPECT_TRUE(parseInlineMarkup(QString()).isEmpty());
}

TEST(InlineMarkup, EachRule) {
  EXPECT_EQ(parseInlineMarkup(QStringLiteral("run `git pull` now")),
            (Spans{span("run ", plain()), span("git pull", code()), span(" now", plain())}));
  EXPECT_EQ(parseInlineMarkup(QStringLiteral("a **big** day")),
            (Spans{span("a ", plain()), span("big", bold()), span(" day", plain())}));
  EXPECT_EQ(parseInlineMarkup(QStringLiteral("so *very* nice")),
            (Spans{span("so ", plain()), span("very", italic()), span(" nice", plain())}));
  EXPECT_EQ(parseInlineMarkup(QStringLiteral("see [the rules](https://example.org/rules) first")),
            (Spans{span("see ", plain()), span("the rules", link()), span(" first", plain())}));
  EXPECT_EQ(parseInlineMarkup(QStringLiteral("go #team and @anna_b")),
            (Spans{span("go ", plain()), span("#team", tag(plain(), InlineColor::primary)), span(" and ", plain()),
                   span("@anna_b", tag(plain(), InlineColor::jerseyYellow))}));
}

TEST(InlineMarkup, NestingAndPrecedence) {
  // A tag inside bold is bold and coloured.
  EXPECT_EQ(parseInlineMarkup(QStringLiteral("**go #team**")),
            (Spans{span("go ", bold()), span("#team", tag(bold(), InlineColor::primary))}));
  // Bold inside a link label.
  EXPECT_EQ(parseInlineMarkup(QStringLiteral("[**Join**](http://x.io)")), (Spans{span("Join", [] {
              InlineStyle s = link();
              s.weight = 800;
              return s;
            }())}));
  // "**a *b* c**" cannot be bold (the inner text may not hold "*"); single asterisks pair up from the left.
  EXPECT_EQ(
      parseInlineMarkup(QStringLiteral("**a *b* c**")),
      (Spans{span("*", plain()), span("a ", italic()), span("b", plain()), span(" c", italic()), span("*", plain())}));
  // Code keeps mark-up inside as it is.
  EXPECT_EQ(parseInlineMarkup(QStringLiteral("`**x** #tag`")), (Spans{span("**x** #tag", code())}));
  // Equal starts: double asterisks win over single ones.
  EXPECT_EQ(parseInlineMarkup(QStringLiteral("**x**")), (Spans{span("x", bold())}));
  // The earliest match wins even for a later rule.
  EXPECT_EQ(parseInlineMarkup(QStringLiteral("#ab *c*")),
            (Spans{span("#ab", tag(plain(), InlineColor::primary)), span(" ", plain()), span("c", italic())}));
}

TEST(InlineMarkup, ThingsThatStayPlain) {
  // A hash with a single letter is no tag.
  EXPECT_EQ(parseInlineMarkup(QStringLiteral("plan #a")), (Spans{span("plan #a", plain())}));
  // An ftp link is no link.
  EXPECT_EQ(parseInlineMarkup(QStringLiteral("[files](ftp://x.io/f)")),
            (Spans{span("[files](ftp://x.io/f)", plain())}));
  // Single asterisks around a line break stay plain.
  EXPECT_EQ(parseInlineMarkup(QStringLiteral("*one\ntwo*")), (Spans{span("*one\ntwo*", plain())}));
  EXPECT_EQ(parseInlineMarkup(QStringLiteral("`a\nb`")), (Spans{span("`a\nb`", plain())}));
  EXPECT_EQ(parseInlineMarkup(QStringLiteral("``")), (Spans{span("``", plain())}));
  // A tag stops after 30 characters.
  const QString longTag = QStringLiteral("#") + QString(35, u'a');
  const Spans spans = parseInlineMarkup(longTag);
  ASSERT_EQ(spans.size(), 2);
  EXPECT_EQ(spans[0].text.size(), 31);
  EXPECT_EQ(spans[1].text, QString(5, u'a'));
}

TEST(InlineMarkup, HtmlEscapesEverythingFromTheMessage) {
  const InlineColors colors{QColor(Qt::blue), QColor(Qt::yellow), QColor(Qt::white), QColor(Qt::gray)};
  const QString html = inlineSpansToHtml(
      parseInlineMarkup(
          QStringLiteral("<img src=x> & **<b>bold</b>** [<a href=\"javascript:x\">](https://ok.io)\nend")),
      colors);
  EXPECT_FALSE(html.contains(QStringLiteral("<img")));
  EXPECT_FALSE(html.contains(QStringLiteral("<a ")));
  EXPECT_FALSE(html.contains(QStringLiteral("<b>")));
  EXPECT_FALSE(html.contains(QStringLiteral("https://ok.io")));  // the address is not shown
  EXPECT_TRUE(html.contains(QStringLiteral("&lt;img src=x&gt; &amp; ")));
  EXPECT_TRUE(html.contains(QStringLiteral("font-weight: 800;\">&lt;b&gt;bold&lt;/b&gt;</span>")));
  EXPECT_TRUE(html.contains(QStringLiteral("<br>end")));
}

// Notes a teammate writes are outside text: any size and shape must parse in
// time linear in the text (each of these took tens of seconds when every span
// searched the rest of the note again), and the spans give back every
// character.
TEST(InlineMarkup, LongHostileNotesParseWhole) {
  const QString starts = QStringLiteral("**a").repeated(200'000);
  const QString brackets = QString(300'000, u'[') + QStringLiteral("](https://x.io)");
  const QString unclosed = QStringLiteral("[a](https://x").repeated(50'000) + u')';
  const QString ticks = QStringLiteral("`a*b").repeated(150'000);
  for (const QString& note : {starts, brackets, unclosed, ticks}) {
    const Spans spans = parseInlineMarkup(note);
    qsizetype shown = 0;
    for (const InlineSpan& s : spans) shown += s.text.size();
    EXPECT_GT(shown, 0);
    EXPECT_LE(shown, note.size());
  }
  // "**a**a**a…": bold, a plain "a", bold again.
  const Spans bolds = parseInlineMarkup(starts);
  ASSERT_GE(bolds.size(), 3);
  EXPECT_EQ(bolds[0], span("a", bold()));
  EXPECT_EQ(bolds[1], span("a", plain()));
  // "[[[…[](https://x.io)": one link whose label is the brackets.
  const Spans linked = parseInlineMarkup(brackets);
  ASSERT_EQ(linked.size(), 1);
  EXPECT_EQ(linked[0].style, link());
  EXPECT_EQ(linked[0].text, QString(299'999, u'['));
}

TEST(InlineMarkup, LoneSurrogatesBecomeReplacementCharacters) {
  // A cut emoji from outside no longer hides the mark-up of the whole text.
  const QString text =
      QStringLiteral("**hi**") + QChar(0xD83D) + QStringLiteral(" *x* ") + QChar(0xDE00) + QStringLiteral("\U0001F600");
  EXPECT_EQ(parseInlineMarkup(text), (Spans{span("hi", bold()),
                                            {QString(QChar(0xFFFD)) + u' ', plain()},
                                            span("x", italic()),
                                            {u' ' + QString(QChar(0xFFFD)) + QStringLiteral("\U0001F600"), plain()}}));
}

TEST(MediaUrl, LoneImageAddresses) {
  const std::pair<const char*, std::optional<QString>> cases[] = {
      {"https://media.example.com/cat.gif", QStringLiteral("https://media.example.com/cat.gif")},
      {"  http://x.io/a/b.JPEG  ", QStringLiteral("http://x.io/a/b.JPEG")},
      {"https://x.io/p.webp?w=200&h=100", QStringLiteral("https://x.io/p.webp?w=200&h=100")},
      {"https://x.io/p.gifv", QStringLiteral("https://x.io/p.gifv")},
      {"https://x.io/p.jpg", QStringLiteral("https://x.io/p.jpg")},
      {"https://x.io/p.png?", QStringLiteral("https://x.io/p.png?")},
      {"https://x.io/p.png wow", std::nullopt},
      {"look https://x.io/p.png", std::nullopt},
      {"https://x.io/p.pngx", std::nullopt},
      {"https://x.io/p.svg", std::nullopt},
      {"ftp://x.io/p.png", std::nullopt},
      {"https://x.io/p.png#frag", std::nullopt},
      {"https://x.io/p.png\nhttps://x.io/q.png", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, url] : cases) EXPECT_EQ(extractMediaUrl(QString::fromUtf8(text)), url) << text;
}

}  // namespace
}  // namespace qor
