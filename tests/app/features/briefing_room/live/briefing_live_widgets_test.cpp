// The live panels over the bus: hands, ready board, the rider's pills, the
// word banner and the presenting pill.
#include "app/features/briefing_room/live/briefing_live_widgets.h"

#include "app/core/widgets/tap_target.h"
#include "tests/app/features/view_window_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace qor::test {
namespace {

// A fixed clock in UTC, so that ages come out the same on any machine and in any time zone.
const QDateTime kNow(QDate(2026, 3, 10), QTime(18, 0), Qt::UTC);

// Without secondsAgo the hand has no time at all, which is not the same as an age of zero. A
// negative value would put the hand in the future.
HandEntry hand(const char* rk, const char* name, std::optional<qint64> secondsAgo, bool acked = false, bool word = false) {
  HandEntry h;
  h.rk = QString::fromLatin1(rk);
  h.name = QString::fromLatin1(name);
  if (secondsAgo) h.at = kNow.addSecs(-*secondsAgo);
  h.acked = acked;
  h.word = word;
  return h;
}

ReadyEntry readyRider(const char* rk, BriefingChecklist checklist = {}) {
  return ReadyEntry{QString::fromLatin1(rk), QStringLiteral("Rider ") + QString::fromLatin1(rk), std::move(checklist)};
}

TEST(BriefingLivePanelsTest, CountsAgesAndTexts) {
  LiveBoard board;
  // Five are ready out of a stated four: the label raises the total to the ready count, so it
  // never reads "5 / 4".
  board.of = 4;
  for (const char* rk : {"a", "b", "c", "d", "e"}) board.ready.append(readyRider(rk));
  EXPECT_EQ(board.readyLabel(), QStringLiteral("5 / 5 ready"));
  EXPECT_EQ(LiveBoard{}.readyLabel(), QStringLiteral("0 / 0 ready"));

  // The separator in front is part of the text, so it can be appended straight to a name.
  EXPECT_EQ(checklistProgress({{"bottles", true}, {"radio", true}, {"powerups", false}}), QStringLiteral(" \u00b7 2/3"));
  // A checklist without a known item gives an empty text, not "0/3".
  EXPECT_EQ(checklistProgress({{"other", true}}), QString());

  struct Age {
    std::optional<qint64> secondsAgo;
    std::optional<QString> text;
  };
  // Seconds run up to 59 and minutes start at 60, with no step to hours: 61 minutes stay "61m". A
  // hand dated after now, as clocks that disagree can produce, shows "0s", and one without a time
  // gives no text.
  for (const Age& c : {Age{59, "59s"}, Age{60, "1m"}, Age{61 * 60, "61m"}, Age{-30, "0s"}, Age{std::nullopt, std::nullopt}}) {
    const std::optional<QDateTime> at = c.secondsAgo ? std::optional(kNow.addSecs(-*c.secondsAgo)) : std::nullopt;
    EXPECT_EQ(handAge(at, kNow), c.text) << c.secondsAgo.value_or(-1);
  }

  LiveWord word{QStringLiteral("r1"), QStringLiteral("Cleo"), true};
  // The key passed in is the reader's own: if it equals the rider with the word, the banner speaks
  // to him, otherwise about him.
  EXPECT_EQ(WordBanner::textOf(word, QStringLiteral("r1")), QStringLiteral("You have the word \u2014 Radio 1:1"));
  EXPECT_EQ(WordBanner::textOf(word, QStringLiteral("r2")), QStringLiteral("Cleo has the word (Radio 1:1)"));
  word.pull = false;
  EXPECT_EQ(WordBanner::textOf(word, QStringLiteral("r1")), QStringLiteral("You have the word \u2014 talk on Team Radio"));
  // A reader without a key can never match, so he gets the wording for others.
  EXPECT_EQ(WordBanner::textOf(word, std::nullopt), QStringLiteral("Cleo has the word"));

  EXPECT_EQ(PresentingPill::textOf(3, false), QStringLiteral("Presenting \u00b7 3 watching"));
  EXPECT_EQ(PresentingPill::textOf(3, true), QStringLiteral("Live \u00b7 3"));
  EXPECT_EQ(PresentingPill::textOf(0, true), QStringLiteral("Live"));
  EXPECT_EQ(PresentingPill::textOf(0, false), QStringLiteral("Presenting \u00b7 waiting for riders"));
  // One width a kind, whatever the count: what follows the pill stays put.
  for (const bool compact : {true, false}) {
    // Zero watchers gives the shortest compact text but the longest full one, so a width taken
    // from the shown text would fail in both modes.
    const int wide = PresentingPill(0, compact).sizeHint().width();
    for (const int watching : {1, 8, 42, 99}) EXPECT_EQ(PresentingPill(watching, compact).sizeHint().width(), wide);
  }
}

// Adds nothing to the window fixture; it only gives the tests that need a real window a suite of
// their own.
class BriefingLivePanelsViewTest : public ViewWindowTest {};

TEST_F(BriefingLivePanelsViewTest, HandsAreAnsweredAndPillsAndBannerAct) {
  openWindow({900, 900});
  LiveBoard board;
  // Each hand covers one state: r1 is acknowledged and has the word, r2 is old and untouched, r3
  // has no time.
  board.hands = {hand("r1", "Cleo Petit", 59, true, true), hand("r2", "Tomas Reyes", 61 * 60), hand("r3", "Elin", std::nullopt)};
  board.ready = {readyRider("r1", {{"bottles", true}, {"radio", true}}), readyRider("r4")};
  board.of = 4;
  board.present = 5;
  QStringList answers;
  bool pulled = false;
  HandQueuePanel::Options options;
  options.ring = Qt::cyan;
  options.board = board;
  options.now = kNow;
  // The callbacks capture locals of this test by reference, so the panels may be pressed only
  // while its body runs.
  options.onAnswer = [&answers](const QString& rk, const QString& action) { answers << rk + u':' + action; };
  options.showPull = true;
  options.onPull = [&pulled](bool on) { pulled = on; };
  int hands = 0, readies = 0, lists = 0, back = 0;
  auto* column = new QWidget;
  // The layout makes the panels children of the column, which then owns them; nothing here deletes
  // them.
  auto* v = new QVBoxLayout(column);
  v->addWidget(new HandQueuePanel(options));
  v->addWidget(new ReadyBoardPanel(board, false, {}, Qt::cyan));
  v->addWidget(new RiderLiveBar({false, true, false, [&hands] { ++hands; }, [&readies] { ++readies; }, [&lists] { ++lists; }}));
  // The reader's key "me" is not r1, so the banner talks about Cleo and offers the way back to the
  // radio.
  v->addWidget(new WordBanner(LiveWord{QStringLiteral("r1"), QStringLiteral("Cleo Petit"), true}, QStringLiteral("me"),
                              [&back] { ++back; }));
  v->addWidget(new PresentingPill(3, false));
  v->addStretch();
  place(column);
  // Lookups below find shown widgets, so the window has to lay out and paint first.
  settle();
  grabAsShown("briefing_live_panels");

  EXPECT_EQ(shown("hand-ack-r1"), nullptr) << "an acknowledged hand has no Seen";
  EXPECT_EQ(shown<QLabel>("hand-state-r1")->text(), QStringLiteral("  59s \u00b7 has the word"));
  EXPECT_EQ(shown<QLabel>("hand-state-r2")->text(), QStringLiteral("  61m"));
  // The two leading spaces stay even when there is neither an age nor a word to show.
  EXPECT_EQ(shown<QLabel>("hand-state-r3")->text(), QStringLiteral("  "));
  // The panel only reports what was pressed and leaves its rows alone: r2 can still be given the
  // word after its ack, because the board it was built from has not changed.
  shown<TapTarget>("hand-ack-r2")->press();
  shown<TapTarget>("hand-word-r2")->press();
  shown<TapTarget>("hand-lower-r3")->press();
  EXPECT_EQ(answers, (QStringList{"r2:ack", "r2:word", "r3:lower"}));
  // The box starts unticked, so one click reports true.
  shown<QCheckBox>("hand-pull")->click();
  EXPECT_TRUE(pulled);

  // The total comes from the riders expected, 4, and not from the 5 present.
  EXPECT_EQ(shown<QLabel>("ready-count")->text(), QStringLiteral("2 / 4 ready"));
  EXPECT_NE(shown("ready-r1"), nullptr);

  // Not live: the hand pill cannot be pressed and says why; ready and checklist work.
  QWidget* handPill = shown("live-hand");
  // Stops the test here, since the pointer is used on the next lines.
  ASSERT_NE(handPill, nullptr);
  EXPECT_FALSE(handPill->isEnabled());
  EXPECT_EQ(handPill->toolTip(), QStringLiteral("Hands go up while the briefing is live"));
  // Mouse events are sent instead of calling click, so the pills are hit as a user would hit them.
  // The disabled hand pill gets one too and its counter must stay at 0, while the others count
  // exactly one.
  QTest::mouseClick(shown("live-ready"), Qt::LeftButton);
  QTest::mouseClick(shown("live-checklist"), Qt::LeftButton);
  QTest::mouseClick(handPill, Qt::LeftButton);
  EXPECT_EQ(hands, 0);
  EXPECT_EQ(readies, 1);
  EXPECT_EQ(lists, 1);
  EXPECT_EQ(shown("live-ready")->accessibleName(), QStringLiteral("Ready"));

  shown<TapTarget>("word-radio-back")->press();
  EXPECT_EQ(back, 1);
}

}  // namespace
}  // namespace qor::test
