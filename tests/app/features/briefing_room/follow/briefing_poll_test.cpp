// The quick poll: the tally over presence states, the rider's answer card
// and the presenter's results, clicked and drawn at three widths in both app
// palettes (pictures under QOR_TEST_OUTPUT).
#include "app/features/briefing_room/live/briefing_poll.h"

#include "app/core/team_identity/team_identity.h"
#include "app/core/theme/qor_accent_theme.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme.h"
#include "tests/support/harness/test_helpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QJsonDocument>
#include <QLabel>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

QJsonObject json(const char* text) {
  return QJsonDocument::fromJson(QByteArray(text)).object();
}

// The id "p1" is what the presence states in the tally tests must name to be counted, and the
// three options make 0 to 2 the valid answers.
BriefingPoll poll(QStringList options = {"Attack", "Wait", "Chase"}) {
  return BriefingPoll{QStringLiteral("p1"), QStringLiteral("When do we go?"), std::move(options), false};
}

// The defaults give a dark team; the drawing test passes a light primary and accent to get the
// opposite case.
BusPalette busPalette(const char* primary = "#1B2A4A", const char* accent = "#E63946") {
  const QJsonObject colors{{"primary", primary}, {"secondary", "#F4D35E"}, {"accent", accent}};
  return BusPalette::of(TeamIdentity::fromJson(QJsonObject{{"colors", colors}}, QStringLiteral("Quorum Dynamo"), {}));
}

TEST(PollTallyTest, CountsPresenceStates) {
  struct Case {
    const char* name;
    QList<const char*> states;
    QList<int> counts;
    int present;
  };
  // Anything in the list adds to the number present, but an answer counts only if it names this
  // poll and is a whole number within the options. The skipped row tries another poll, no answer,
  // a text, a fraction, both sides of the range, a numeric poll id and 1e300, which does not fit
  // an int: 8 present, none counted.
  const QList<Case> cases = {
      {"nobody", {}, {0, 0, 0}, 0},
      {"presenter only", {R"({"k":"me:1"})"}, {0, 0, 0}, 1},
      {"answers",
       {R"({"k":"a","poll":"p1","a":0})", R"({"k":"b","poll":"p1","a":0})", R"({"k":"c","poll":"p1","a":2})"},
       {2, 0, 1},
       3},
      {"skipped but present",
       {R"({"k":"a","poll":"p0","a":0})", R"({"k":"b","poll":"p1"})", R"({"k":"c","poll":"p1","a":"1"})",
        R"({"k":"d","poll":"p1","a":1.5})", R"({"k":"e","poll":"p1","a":3})", R"({"k":"f","poll":"p1","a":-1})",
        R"({"k":"g","poll":1,"a":0})", R"({"k":"h","poll":"p1","a":1e300})"},
       {0, 0, 0},
       8},
      // Presence holds one state a connection: one person on two devices answers twice.
      {"one key twice", {R"({"k":"a","poll":"p1","a":1})", R"({"k":"a","poll":"p1","a":1})"}, {0, 2, 0}, 2},
      {"whole numbers as doubles", {R"({"poll":"p1","a":2.0})"}, {0, 0, 1}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QList<QJsonObject> states;
    for (const char* s : c.states) states.append(json(s));
    const PollTally t = PollTally::of(poll(), states);
    EXPECT_EQ(t.counts, c.counts);
    EXPECT_EQ(t.present, c.present);
  }
  // People who left are no longer in the presence list and so no longer counted.
  const QList<QJsonObject> before{json(R"({"k":"me"})"), json(R"({"k":"a","poll":"p1","a":0})"),
                                  json(R"({"k":"b","poll":"p1","a":1})")};
  EXPECT_EQ(PollTally::of(poll(), before).answered(), 2);
  // The first two entries leave out b, so its vote disappears with it; the tally keeps no memory
  // between calls.
  EXPECT_EQ(PollTally::of(poll(), before.first(2)).counts, (QList<int>{1, 0, 0}));
}

TEST(PollTallyTest, CaptionAndShares) {
  struct Case {
    QList<int> counts;
    int present;
    const char* caption;
    QList<double> shares;
  };
  // The caption leaves the presenter out: 3 present gives "of 2", and 0 present stays at 0 instead
  // of going to -1. That second number stops at 99, so 150 present reads "110 of 99", while the
  // answered count is not capped. Shares are measured against the highest count and not the total:
  // with 50 and 60 votes the bars are 50/60 and 1, and with no votes all are 0.
  const QList<Case> cases = {
      {{1, 0, 0}, 3, "1 of 2 answered", {1, 0, 0}},
      {{3, 1, 0}, 5, "4 of 4 answered", {1, 1.0 / 3, 0}},
      {{0, 0, 0}, 1, "0 of 0 answered", {0, 0, 0}},
      {{0, 0, 0}, 0, "0 of 0 answered", {0, 0, 0}},
      {{50, 60, 0}, 150, "110 of 99 answered", {50.0 / 60, 1, 0}},
  };
  for (const Case& c : cases) {
    const PollTally t{c.counts, c.present};
    EXPECT_EQ(pollAnsweredCaption(t), QString::fromUtf8(c.caption));
    for (int i = 0; i < c.shares.size(); ++i) EXPECT_DOUBLE_EQ(t.share(i), c.shares[i]) << c.caption << " " << i;
  }
  // An empty tally starts with one present, the presenter, so its caption reads "0 of 0 answered".
  EXPECT_EQ(PollTally::empty(poll()), (PollTally{{0, 0, 0}, 1}));
}

// Style, palette and active colours are shared by the whole process, so a test that switches them
// would leak into later ones. The style is remembered by name because QApplication deletes the old
// style object when a new one is set, which would leave a pointer dangling.
class PollViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    style = QApplication::style()->name();
    platform = QApplication::palette();
  }
  void TearDown() override {
    // The dark colours are activated whatever was active before the test; the style and the
    // palette go back to what SetUp found.
    QorColors::activate(QorPalette::dark());
    QApplication::setStyle(style);
    QApplication::setPalette(platform);
  }
  // Switches the active colours and the application theme together, so that code reading either
  // one sees the same palette.
  static void use(const QorPalette& palette) {
    QorColors::activate(palette);
    QorTheme::apply(QorTheme::forPalette(palette, qorAccentThemes().front()));
  }
  QString style;
  QPalette platform;
};

TEST_F(PollViewTest, CardSendsEveryPress) {
  QList<int> sent;
  // Option 2 is already chosen when the card is built, which the fill check and the second click
  // below depend on.
  PollCard card(
      poll(), 2, [&](int i) { sent.append(i); }, busPalette());
  card.resize(600, 220);
  card.show();
  // Lets the layout run, so that the sizes measured next are the real ones.
  QApplication::processEvents();
  for (int i = 0; i < 3; ++i) {
    auto* b = card.findChild<QAbstractButton*>(QStringLiteral("poll-answer-%1").arg(i));
    ASSERT_TRUE(b);
    EXPECT_GE(b->width(), 88);
    EXPECT_GE(b->height(), 44);
  }
  // The chosen option is filled in the team colour; the others are not.
  const BusPalette bus = busPalette();
  // Samples 6 pixels in from the left edge at half height, to read the background and not the
  // caption.
  auto fill = [&](const char* key) {
    auto* b = card.findChild<QAbstractButton*>(key);
    return b->grab().toImage().pixelColor(6, b->height() / 2);
  };
  EXPECT_EQ(fill("poll-answer-2").rgb(), bus.team().rgb());
  EXPECT_NE(fill("poll-answer-0").rgb(), bus.team().rgb());
  QTest::mouseClick(card.findChild<QAbstractButton*>("poll-answer-0"), Qt::LeftButton);
  QTest::mouseClick(card.findChild<QAbstractButton*>("poll-answer-2"), Qt::LeftButton);
  // The press on 2 is reported although it was already the chosen answer: the card does not filter
  // repeats.
  EXPECT_EQ(sent, (QList<int>{0, 2}));
}

TEST_F(PollViewTest, ResultsShowTallyAndClose) {
  int closed = 0;
  // Five present less the presenter gives 4, and 3 + 1 votes make 4 answered. The highest count is
  // 3, so the bars are 1, 1/3 and 0.
  PollResults results(
      poll(), PollTally{{3, 1, 0}, 5}, [&] { ++closed; }, busPalette());
  results.resize(600, 260);
  results.show();
  QApplication::processEvents();
  EXPECT_EQ(results.findChild<QLabel*>("poll-caption")->text(), QStringLiteral("4 of 4 answered"));
  const QList<double> shares{1, 1.0 / 3, 0};
  for (int i = 0; i < 3; ++i) {
    auto* bar = results.findChild<PollBar*>(QStringLiteral("poll-bar-%1").arg(i));
    ASSERT_TRUE(bar);
    EXPECT_DOUBLE_EQ(bar->fraction(), shares[i]);
    EXPECT_EQ(bar->height(), 12);
  }
  // The full bar is the team colour at its end, the empty one nowhere.
  const BusPalette bus = busPalette();
  const QImage full = results.findChild<PollBar*>("poll-bar-0")->grab().toImage();
  const QImage empty = results.findChild<PollBar*>("poll-bar-2")->grab().toImage();
  // The bar is 12 high, so row 6 is its middle. The full bar is read near its right end, which a
  // shorter fill would not reach; the empty one near its left, where a fill would begin.
  EXPECT_EQ(full.pixelColor(full.width() - 6, 6).rgb(), bus.team().rgb());
  EXPECT_NE(empty.pixelColor(6, 6).rgb(), bus.team().rgb());
  auto* close = results.findChild<QAbstractButton*>("poll-close");
  ASSERT_TRUE(close);
  EXPECT_GE(close->width(), 44);
  EXPECT_GE(close->height(), 44);
  QTest::mouseClick(close, Qt::LeftButton);
  EXPECT_EQ(closed, 1);
}

TEST_F(PollViewTest, OtherPeoplesTextsArePlain) {
  const BriefingPoll markup{QStringLiteral("p1"),
                            QStringLiteral("<b>Go</b> & <img src=x>"),
                            {QStringLiteral("<i>A</i>"), QStringLiteral("B&C")},
                            false};
  PollCard card(markup, std::nullopt, {}, busPalette());
  PollResults results(markup, PollTally::empty(markup), {}, busPalette());
  for (QWidget* view : {static_cast<QWidget*>(&card), static_cast<QWidget*>(&results)}) {
    auto* q = view->findChild<QLabel*>("poll-question");
    ASSERT_TRUE(q);
    // A QLabel left on its default format guesses from the content and would render these tags as
    // rich text.
    EXPECT_EQ(q->textFormat(), Qt::PlainText);
    EXPECT_EQ(q->text(), markup.q);
  }
  // The ampersand has to come back as a single character, so doubling it to avoid a shortcut key
  // would fail here.
  EXPECT_EQ(card.findChild<QAbstractButton*>("poll-answer-1")->text(), QStringLiteral("B&C"));
}

TEST_F(PollViewTest, DrawsAtEveryWidthInBothPalettes) {
  const BriefingPoll longPoll = poll({"Attack on the last climb", "Wait", "Chase", "Sit on the wheel"});
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    use(*palette);
    // Compares addresses, which works because the loop list holds pointers to the same palette
    // objects.
    const QString tone = palette == &QorPalette::dark() ? QStringLiteral("dark") : QStringLiteral("light");
    // A dark team and a light one.
    for (const BusPalette& bus : {busPalette(), busPalette("#F4F4F4", "#FFE066")}) {
      // Lightness runs from 0 to 255: the default #1B2A4A comes to about 50 and is named dark,
      // #F4F4F4 to 244 and is named light.
      const QString team = bus.primary().lightness() > 128 ? QStringLiteral("light") : QStringLiteral("dark");
      for (int width : {600, 900, 1400}) {
        PollCard card(longPoll, 1, {}, bus);
        PollResults results(longPoll, PollTally{{3, 1, 0, 2}, 8}, {}, bus);
        for (QWidget* view : {static_cast<QWidget*>(&card), static_cast<QWidget*>(&results)}) {
          // heightForWidth is -1 for a widget whose height does not depend on its width; the size
          // hint then supplies the height.
          view->resize(width,
                       view->heightForWidth(width) > 0 ? view->heightForWidth(width) : view->sizeHint().height());
          view->show();
          QApplication::processEvents();
          // View, width, palette and team all go into the name, so that no combination overwrites
          // the picture of another.
          grabToPng(view, QStringLiteral("%1_%2_%3_team_%4").arg(view->objectName()).arg(width).arg(tone).arg(team));
          // Every button and bar lies inside the card.
          for (QWidget* child : view->findChildren<QWidget*>()) {
            // Unnamed helper widgets and hidden ones are passed over.
            if (!child->isVisible() || child->objectName().isEmpty()) continue;
            // A child may sit several levels down, so its corner is mapped into the view's
            // coordinates before the comparison.
            const QRect r(child->mapTo(view, QPoint()), child->size());
            EXPECT_TRUE(view->rect().contains(r))
                << view->objectName().toStdString() << " " << child->objectName().toStdString() << " " << width;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace qor::test
