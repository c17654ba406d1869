// Which actions a candidate row offers for each pool and for what the user
// may do, and what its facts line says of the rider.
#include "app/core/widgets/people/person_tap.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/features/team_stats/recruiting/recruit_candidate_row.h"
#include "app/features/team_stats/views/ta_kit.h"
#include "tests/app/features/view_window_fixture.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// Puts one RecruitCandidateRow at a time into a small test window and inspects the widgets found
// inside it by object name. One table pairs pool, watch flag and rules with the actions expected,
// another pairs optional facts with the text shown. Both loops build a rider with candidate(),
// place it through row() and delete the row before the next case. SetUp has to open the window
// before row() can place anything.
class RecruitCandidateRowTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    openWindow({600, 400});
  }
  void TearDown() override {
    closeWindow();
    FakeBackendServiceTest::TearDown();
  }
  RecruitCandidateRow* row(RecruitCandidate c, RecruitRowRules rules) {
    // The candidate is a by-value copy that is moved on, so the caller's rider stays intact for
    // later comparisons such as the name check.
    return place(new RecruitCandidateRow(nullptr, std::move(c), rules));
  }
};

RecruitCandidate candidate(const char* pool, bool watched = false) {
  RecruitCandidate c;
  // Part of the object names looked up below, such as recruit-mail-r1 and person-r1, so a new id
  // has to be changed there too.
  c.riderId = QStringLiteral("r1");
  c.name = QStringLiteral("Ines Duval");
  c.pool = QString::fromLatin1(pool);
  c.onWatchlist = watched;
  return c;
}

TEST_F(RecruitCandidateRowTest, EachPoolOffersItsOwnActions) {
  struct Case {
    const char* pool;
    bool watched;
    RecruitRowRules rules;
    const char* poolLabel;
    const char* bookmark;  // the bookmark's tooltip; null: no bookmark
    bool bookmarkEnabled;
    bool move;
    bool offer;
  };
  // The braces hold canOffer, then canPropose: {false, true} takes the offer away on "looking" and
  // {true, false} the move on "club". The unknown word "something_new" is expected to act like
  // free_agent.
  const Case cases[] = {
      {"free_agent", false, {true, true}, "Free agent", "Shortlist", true, false, true},
      {"looking", false, {false, true}, "Looking for a team", "Shortlist", true, false, false},
      {"watchlist", true, {true, false}, "On your watchlist", "On your watchlist", false, false, true},
      {"something_new", false, {true, false}, "Free agent", "Shortlist", true, false, true},
      // A rider of the club is moved, never bought or shortlisted.
      {"club", false, {true, true}, "In your club", nullptr, false, true, false},
      {"club", false, {true, false}, "In your club", nullptr, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pool << " offer " << c.rules.canOffer << " propose " << c.rules.canPropose);
    RecruitCandidateRow* r = row(candidate(c.pool, c.watched), c.rules);
    EXPECT_EQ(r->findChild<TaPill*>(QStringLiteral("recruit-pool"))->label(), QString::fromLatin1(c.poolLabel));
    auto* bookmark = r->findChild<QPushButton*>(QStringLiteral("recruit-shortlist-r1"));
    // Presence is settled first: a mismatch ends the test, and the club rows, which have no
    // bookmark, skip the checks inside the if.
    ASSERT_EQ(bookmark != nullptr, c.bookmark != nullptr);
    if (bookmark) {
      EXPECT_EQ(toolTipShownText(bookmark->toolTip()), QString::fromLatin1(c.bookmark));
      EXPECT_EQ(bookmark->isEnabled(), c.bookmarkEnabled);
    }
    auto* mail = r->findChild<QPushButton*>(QStringLiteral("recruit-mail-r1"));
    ASSERT_NE(mail, nullptr) << "every candidate can be mailed";
    EXPECT_EQ(toolTipShownText(mail->toolTip()), QStringLiteral("Mail"));
    EXPECT_EQ(r->findChild<QPushButton*>(QStringLiteral("recruit-move-r1")) != nullptr, c.move);
    EXPECT_EQ(r->findChild<QPushButton*>(QStringLiteral("recruit-offer-r1")) != nullptr, c.offer);
    delete r;
  }
}

TEST_F(RecruitCandidateRowTest, TheFactsLineNamesOnlyWhatIsKnown) {
  struct Case {
    std::optional<QString> specialty, category, catFit, timeZone;
    std::optional<bool> fitsTime;
    const char* facts;  // null: no line
  };
  // In the second case "fits" and a false fitsTime add no words, which leaves only "Cat C"; in the
  // third nothing can be named, so the line's widget is missing altogether.
  const Case cases[] = {
      {QStringLiteral("time_trialist"), QStringLiteral("B"), QStringLiteral("ride_up"), QStringLiteral("Europe/Oslo"),
       true, "Time-trialist · Cat B · can ride up · Europe/Oslo · fits the race time"},
      // "gc" and "Sprinter" are no stored specialty words: no label.
      {QStringLiteral("gc"), QStringLiteral("C"), QStringLiteral("fits"), std::nullopt, false, "Cat C"},
      {QStringLiteral("Sprinter"), std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.facts ? c.facts : "no line");
    RecruitCandidate rider = candidate("free_agent");
    rider.specialty = c.specialty;
    rider.category = c.category;
    rider.catFit = c.catFit;
    rider.timeZone = c.timeZone;
    rider.fitsTime = c.fitsTime;
    RecruitCandidateRow* r = row(rider, {});
    QWidget* facts = r->findChild<QWidget*>(QStringLiteral("recruit-facts"));
    ASSERT_EQ(facts != nullptr, c.facts != nullptr);
    if (facts) {
      // The separator dot is not ASCII, so the literal is read as UTF-8; fromLatin1 would turn the
      // dot into two characters.
      EXPECT_EQ(textOfView(facts), QString::fromUtf8(c.facts));
    }
    delete r;
  }
}

TEST_F(RecruitCandidateRowTest, TheNameIsPlainTextAndOpensThePersonMenu) {
  RecruitCandidate rider = candidate("free_agent");
  rider.name = QStringLiteral("Ines <b>Duval</b><img src=x>");
  RecruitCandidateRow* r = row(rider, {});
  auto* tap = r->findChild<PersonTap*>(QStringLiteral("person-r1"));
  ASSERT_NE(tap, nullptr);
  EXPECT_TRUE(tap->isActive());
  auto* label = tap->findChild<QLabel*>();
  ASSERT_NE(label, nullptr);
  // QLabel's default AutoText would take this name for rich text and render its tags; text()
  // returns the same string either way, so the format has to be checked as well.
  EXPECT_EQ(label->textFormat(), Qt::PlainText);
  EXPECT_EQ(label->text(), rider.name);
}

}  // namespace
}  // namespace qor::test
