// The countdown of the live row and the debrief mail's text.
#include "app/features/briefing_room/live/briefing_debrief.h"

#include "app/core/team_identity/team_identity.h"
#include "app/features/briefing_room/briefing_magnets.h"
#include "app/features/briefing_room/models/briefing_data.h"
#include "app/features/briefing_room/models/briefing_extras.h"
#include "app/features/briefing_room/models/briefing_slides.h"
#include "tests/support/harness/test_helpers.h"

#include <gtest/gtest.h>

namespace qor::test {
namespace {

using namespace std::chrono_literals;

// A fixed start in UTC. The tests derive their current time from it, so neither the real clock nor
// the local time zone matters.
const QDateTime kStart = QDateTime(QDate(2026, 3, 10), QTime(19, 0), Qt::UTC);

TEST(BriefingCountdownTest, CountsDownToTheStartAndLingersTwoHours) {
  struct Case {
    qint64 secondsBefore;  // negative: after the start
    const char* text;      // empty: none
  };
  // Both outer limits are covered to the second: 24 hours before still shows a text and one second
  // earlier does not; one second short of two hours after still shows "now" and two hours after
  // does not. From an hour up the hours have no leading zero, as 7384 seconds give 2:03:04; below
  // an hour the minutes do, as 307 seconds give 05:07.
  for (const Case& c : {Case{24 * 3600 + 1, ""}, Case{24 * 3600, "Start in 24:00:00"},
                        Case{2 * 3600 + 3 * 60 + 4, "Start in 2:03:04"}, Case{3600, "Start in 1:00:00"},
                        Case{3599, "Start in 59:59"}, Case{5 * 60 + 7, "Start in 05:07"}, Case{1, "Start in 00:01"},
                        Case{0, "Dizuro now"}, Case{-2 * 3600 + 1, "Dizuro now"}, Case{-2 * 3600, ""}}) {
    // The sign is turned round, so a negative secondsBefore gives a moment after the start.
    const std::optional<QString> text = briefingCountdownLabel(kStart, kStart.addSecs(-c.secondsBefore));
    // An empty text in the table stands for no label at all, which is not the same as an empty
    // label.
    if (*c.text == 0) {
      EXPECT_EQ(text, std::nullopt) << c.secondsBefore;
    } else {
      EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.secondsBefore;
    }
  }
}

class CountdownChipTest : public VirtualTimeTest {};

TEST_F(CountdownChipTest, RebuildsEverySecondAndTakesTheTeamColourWhenSoon) {
  QDateTime now = kStart.addSecs(-16 * 60);
  const BusPalette palette = BusPalette::of(TeamIdentity::fallback(QStringLiteral("Harbour Flyers")));
  // The chip reads the time through the function, while the virtual clock only drives its ticks.
  // The two move separately, so a new `now` shows after the next tick.
  CountdownChip chip(kStart, [&now] { return now; }, palette);
  EXPECT_EQ(chip.text(), QStringLiteral("Start in 16:00"));
  EXPECT_FALSE(chip.soon());
  // The time jumps by two minutes while the clock ticks for one second. The label must read 14:00,
  // so it is worked out afresh from the time and not counted down by ticks.
  now = kStart.addSecs(-14 * 60);
  clock.advance(1s);
  pumpEvents();
  EXPECT_EQ(chip.text(), QStringLiteral("Start in 14:00"));
  // The change to "soon" lies somewhere between 16 and 14 minutes before the start; the test
  // doesn't fix the exact minute.
  EXPECT_TRUE(chip.soon());
  EXPECT_EQ(chip.accessibleName(), QStringLiteral("Start in 14:00"));
  // Three hours after the start is past the two hours for which the label lingers, so there is no
  // text and the chip hides itself.
  now = kStart.addSecs(3 * 3600);
  clock.advance(1s);
  pumpEvents();
  EXPECT_EQ(chip.text(), std::nullopt);
  EXPECT_TRUE(chip.isHidden()) << "nothing to show";
}

// A board over riders A..J with the first `starters` starting.
struct DebriefBoard {
  // Shared with the model, so a test can still change roles and instructions after the board is
  // built and find them in the mail.
  std::shared_ptr<LineupDraft> draft = std::make_shared<LineupDraft>();
  std::shared_ptr<LineupBoardModel> model;
  std::unique_ptr<MagnetBoard> board;

  DebriefBoard(int starters, const WhiteboardRoute& route) {
    QList<LineupRider> riders;
    for (char c = 'a'; c <= 'j'; ++c) {
      LineupRider r;
      r.riderId = QString(QLatin1Char(c));
      r.name = r.riderId.toUpper() + QStringLiteral("ara Long");  // "Aara Long": magnet names differ
      riders.append(r);
    }
    // Takes the riders in order, so two starters are Aara and Bara. There are ten riders, so
    // `starters` must not exceed 10.
    for (int i = 0; i < starters; ++i) draft->starters.append(LineupPick{riders[i], std::nullopt, std::nullopt, std::nullopt});
    model = std::make_shared<LineupBoardModel>(draft, riders);
    board = std::make_unique<MagnetBoard>(model, route);
  }
};

// Two key points, each with a long label and a short tag. Instructions name a point by label and
// kilometre, and the mail writes its tag.
WhiteboardRoute routeWithPoints() {
  WhiteboardRoute r;
  r.totalKm = 38;
  BoardKeyPoint kom;
  kom.id = QStringLiteral("kom-1");
  kom.kind = BoardPointKind::kom;
  kom.label = QStringLiteral("KOM 1");
  kom.tag = QStringLiteral("K1");
  kom.km = 12.4;
  BoardKeyPoint finish;
  finish.id = QStringLiteral("finish");
  finish.label = QStringLiteral("Finish");
  finish.tag = QStringLiteral("F");
  finish.km = 38;
  r.keyPoints = {kom, finish};
  return r;
}

BriefingData stage() {
  BriefingData data;
  data.day.title = QStringLiteral("Stage 4 \u00b7 Royal Pump Room 8");
  return data;
}

TEST(DebriefMailTextTest, WithoutResultStartersOrNotesItIsTwoLines) {
  const DebriefBoard empty(0, WhiteboardRoute::empty());
  // Compares the whole text, so an empty section must leave out its heading and blank lines too.
  EXPECT_EQ(debriefMailText(stage(), BriefingExtras{}, SlideDeck{}, *empty.board),
            QStringLiteral("Debrief \u2014 Stage 4 \u00b7 Royal Pump Room 8\nResult: not entered yet"));
}

TEST(DebriefMailTextTest, ResultPlanAgainstWhatHappenedAndTheNotesOfEverySlide) {
  const WhiteboardRoute route = routeWithPoints();
  DebriefBoard board(2, route);
  board.draft->starters[0].role = RaceRole::climber;
  // Both points are found in this text and shown as "K1, F"; the closing remark does not appear
  // between the brackets.
  board.draft->starters[0].instructions = QStringLiteral("Route: KOM 1 (km 12.4), Finish (km 38.0). Stay calm");

  BriefingExtras extras;
  RaceOutcome outcome;
  outcome.placeNumber = 2;
  // Written as a whole number: 41.6 becomes 42 points.
  outcome.points = 41.6;
  // The names are those DebriefBoard gives its first two riders.
  outcome.riders = {{QStringLiteral("Aara Long"), QStringLiteral("3rd")},
                    {QStringLiteral("Bara Long"), QStringLiteral("12th")}};
  extras.outcome = outcome;

  QList<BriefingSlide> slides;
  // The slide is switched off and its note has spaces around it; the mail keeps the note and trims
  // it.
  slides.append(BriefingSlide{QStringLiteral("plan"), SlideKind::plan, false, std::nullopt, QStringLiteral("  Hold the wheel ")});
  // The title is blank, so the line is headed "Note". The heading, list and bold marks are
  // dropped, and the two lines of text are joined by a middle dot.
  slides.append(BriefingSlide{QStringLiteral("n1"), SlideKind::note, true, QStringLiteral("  "),
                              QStringLiteral("# Heads up\n\n- **Bottles** at km 20\n")});
  const SlideDeck deck(slides, 0);

  const QString text = debriefMailText(stage(), extras, deck, *board.board);
  const QStringList lines = text.split(u'\n');
  // Must stop the test here, as the lines are read by index up to 8.
  ASSERT_GE(lines.size(), 9) << text.toStdString();
  EXPECT_EQ(lines[1], QStringLiteral("Result: 2nd \u00b7 42 points"));
  EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Our best: "))) << lines[2].toStdString();
  EXPECT_EQ(lines[3], QString());
  EXPECT_EQ(lines[4], QStringLiteral("Planned \u2192 happened:"));
  EXPECT_TRUE(lines[5].contains(QStringLiteral(" (") + raceRoleLabel(RaceRole::climber) + QStringLiteral(", K1, F) \u2192 3rd")))
      << lines[5].toStdString();
  // The second starter has neither a role nor instructions, so the plain word "Starter" takes
  // their place.
  EXPECT_TRUE(lines[6].endsWith(QStringLiteral(" (Starter) \u2192 12th"))) << lines[6].toStdString();
  EXPECT_EQ(lines[8], QStringLiteral("From the DS:"));
  EXPECT_TRUE(text.contains(QStringLiteral("- ") + slideKindLabel(SlideKind::plan) + QStringLiteral(": Hold the wheel")))
      << "a switched-off slide's note still counts";
  EXPECT_TRUE(text.contains(QStringLiteral("- Note: Heads up \u00b7 Bottles at km 20")));
}

TEST(DebriefMailTextTest, ALongTextIsCutToAThousandCharacters) {
  const DebriefBoard empty(0, WhiteboardRoute::empty());
  QList<BriefingSlide> slides;
  // The first two lines of the mail take 61 units, so a note of 980 runs over the limit. What is
  // left is 999 units and the ellipsis.
  slides.append(BriefingSlide{QStringLiteral("r"), SlideKind::race, true, std::nullopt, QString(980, u'x')});
  const QString text = debriefMailText(stage(), BriefingExtras{}, SlideDeck(slides, 0), *empty.board);
  EXPECT_EQ(text.size(), 1000);
  EXPECT_TRUE(text.endsWith(QStringLiteral("x\u2026")));
}

TEST(DebriefMailTextTest, TheCutNeverSplitsACharacterAReaderSees) {
  const DebriefBoard empty(0, WhiteboardRoute::empty());
  const auto textWith = [&empty](const QString& note) {
    QList<BriefingSlide> slides;
    slides.append(BriefingSlide{QStringLiteral("r"), SlideKind::race, true, std::nullopt, note});
    return debriefMailText(stage(), BriefingExtras{}, SlideDeck(slides, 0), *empty.board);
  };
  // A trial run finds where the note begins, so the padding below needs no knowledge of the text
  // in front of it.
  const QString marked = textWith(QStringLiteral("MARK"));
  const qsizetype noteAt = marked.indexOf(QStringLiteral("MARK"));
  ASSERT_GT(noteAt, 0);
  // An accented letter written as two code points, a family joined by
  // zero-width joiners, a flag of two regional letters, a thumb with its skin tone.
  const QStringList clusters = {QStringLiteral("e\u0301"), QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"),
                                QStringLiteral("\U0001F1E9\U0001F1F0"), QStringLiteral("\U0001F44D\U0001F3FD")};
  for (const QString& cluster : clusters) {
    // Every way the cluster can straddle the 999th code unit.
    for (qsizetype inside = 1; inside < cluster.size(); ++inside) {
      // Places the cluster so that `inside` of its code units fall before the cut. The family has
      // 8 units: with 3 inside it starts at 996, and the result is 996 units and the ellipsis, 997
      // in all.
      const qsizetype start = 999 - inside;
      // The 40 letters at the end take the text past the limit, so that it is cut at all.
      const QString note = QString(start - noteAt, u'x') + cluster + QString(40, u'y');
      const QString text = textWith(note);
      SCOPED_TRACE(QStringLiteral("cluster of %1 units, %2 before the cut").arg(cluster.size()).arg(inside).toStdString());
      EXPECT_LE(text.size(), 1000);
      EXPECT_TRUE(text.endsWith(QStringLiteral("x\u2026"))) << "the cluster goes whole";
      EXPECT_EQ(text.size(), start + 1);
    }
  }
  // A cluster that ends right at the cut stays whole.
  const QString family = clusters[1];
  // Here the family starts at 991 and its 8 units end exactly at 999, so nothing of it has to go
  // and the ellipsis is unit 1000.
  const QString text = textWith(QString(999 - family.size() - noteAt, u'x') + family + QString(40, u'y'));
  EXPECT_TRUE(text.endsWith(family + QStringLiteral("\u2026")));
  EXPECT_EQ(text.size(), 1000);
}

}  // namespace
}  // namespace qor::test
