/*
 * Checks the qualification card against a scripted fn_team_qualification: its figures, the line
 * for a team with no points yet, the cap on event lines, and what stays visible when a load fails.
 * summaryWith() makes the answer, which must be set before makeCard() places a card. Lookups take
 * just an object name, so a test deletes one card before placing the next.
 */
#include "app/features/qualification/qualification_api.h"
#include "tests/app/features/qualification/qualification_view_fixture.h"

namespace qor::test {
namespace {

class QualificationCardTest : public QualificationViewTest {
 protected:
  // Waits for a summary, so it suits only answers that succeed; the test of a failing load places
  // its card directly.
  QualificationCard* makeCard(bool compact) {
    auto* card = place(new QualificationCard({.teamId = QStringLiteral("t1"), .compact = compact}));
    EXPECT_TRUE(waitFor([&] { return card->summary().has_value(); }));
    pumpEvents();
    return card;
  }
  // Deltas alternate +12 and -10, with ranks counting from 1. They need not add up to the balance:
  // 12 events sum to 12 while a test passes 50, so the card has to show the figure it was sent.
  static QJsonValue summaryWith(int balance, int lifetime, int events) {
    QJsonArray list;
    for (int i = 0; i < events; ++i)
      list.append(QJsonObject{{"delta", i % 2 ? -10 : 12}, {"source", "race_finish"}, {"rank", i + 1}});
    return QJsonObject{
        {"balance", balance}, {"lifetime_earned", lifetime}, {"earned_this_season", 30}, {"events", list}};
  }
  // Counts from qpe-0 up to the first missing number, so lines after a gap are not counted.
  int eventLines() const {
    int n = 0;
    while (shown(QStringLiteral("qpe-") + QString::number(n))) ++n;
    return n;
  }
};

TEST_F(QualificationCardTest, FiguresAndTheNothingYetLine) {
  struct Case {
    int balance, lifetime, events;
    // Expected only when lifetime and events are both zero: a balance of 0 with 40 earned in the
    // past, or with one event, does not count.
    bool nothingYet;
  } cases[] = {{0, 0, 0, true}, {0, 40, 0, false}, {0, 0, 1, false}, {25, 40, 0, false}};
  for (const Case& c : cases) {
    backend.setRpcResult("fn_team_qualification", summaryWith(c.balance, c.lifetime, c.events));
    auto* card = makeCard(false);
    EXPECT_EQ(textOf("qual-balance"), QStringLiteral("Balance ") + QString::number(c.balance));
    EXPECT_EQ(textOf("qual-this-season"), QStringLiteral("This season 30"));
    EXPECT_EQ(textOf("qual-lifetime"), QStringLiteral("Lifetime ") + QString::number(c.lifetime));
    EXPECT_EQ(shown("qualification-explainer") != nullptr, c.nothingYet) << c.balance << "/" << c.lifetime;
    if (c.nothingYet) {
      EXPECT_EQ(textOf("qualification-explainer"), QStringLiteral("0 pts yet: earned in weekday opens."));
    }
    delete card;
  }
}

TEST_F(QualificationCardTest, CompactListsThreeEventsFullTen) {
  // Twelve events exceed both limits, so the 3 and the 10 are caps and not the length of the list.
  backend.setRpcResult("fn_team_qualification", summaryWith(50, 80, 12));
  auto* compact = makeCard(true);
  EXPECT_EQ(eventLines(), 3);
  EXPECT_EQ(textOf("qpe-0"), QStringLiteral("+12 · P1 in a race"));
  // The minus is the sign U+2212, not the ASCII hyphen.
  EXPECT_EQ(textOf("qpe-1"), QString(QChar(0x2212)) + QStringLiteral("10 · P2 in a race"));
  delete compact;
  makeCard(false);
  EXPECT_EQ(eventLines(), 10);
}

TEST_F(QualificationCardTest, ShowsNothingWithoutAnAnswerAndKeepsItOnAFailedReload) {
  backend.rpcError("fn_team_qualification", 500, "XX000", "boom");
  auto* card = place(new QualificationCard({.teamId = QStringLiteral("t1")}));
  ASSERT_TRUE(waitFor([&] { return rpcRequests("fn_team_qualification").size() == 1; }));
  pumpEvents();
  EXPECT_FALSE(shown("qualification-card"));
  EXPECT_EQ(card->sizeHint().height(), 0);

  backend.setRpcResult("fn_team_qualification", summaryWith(7, 9, 0));
  card->setTeam(QStringLiteral("t1"), 1);
  ASSERT_TRUE(waitFor([&] { return shown("qualification-card") != nullptr; }));
  backend.rpcError("fn_team_qualification", 500, "XX000", "boom");
  card->setTeam(QStringLiteral("t1"), 2);
  // The third read follows the failed first one and the successful second; waiting for it makes
  // sure the reload really ran before the old balance is checked.
  ASSERT_TRUE(waitFor([&] { return rpcRequests("fn_team_qualification").size() == 3; }));
  pumpEvents();
  EXPECT_EQ(textOf("qual-balance"), QStringLiteral("Balance 7"));
  // Another team drops what was shown at once.
  card->setTeam(QStringLiteral("t2"), 2);
  // Checked without pumping events, so setTeam() itself must hide the old figures.
  EXPECT_FALSE(shown("qualification-card"));
}

}  // namespace
}  // namespace qor::test
