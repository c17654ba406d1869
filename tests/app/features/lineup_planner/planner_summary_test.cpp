/*
 * Checks the planner's sums, price texts and row parsing on hand-made values, then the service
 * against the fake backend. planLineup() takes entries, committed salary, cap, treasury and
 * quotes, and the tests pin how each draft is counted; draftPriceText() and draftPriced() read the
 * same quotes by rider id. The service tests sign in as a manager or a rider and run the calls to
 * their results, including answers of the wrong shape.
 */
#include "app/features/lineup_planner/models/planner_summary.h"
#include "app/features/lineup_planner/services/lineup_planner_service.h"
#include "lib/backend/backend_errors.h"
#include "tests/app/features/stage_lineups/views/availability_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace qor::test {
namespace {

// An entry that is not contracted counts as a draft. Two seasons is the default, so a quote must
// also be for two seasons to price it.
PlannerEntry entry(const char* id, qint64 value, bool contracted, std::optional<QString> specialty = std::nullopt,
                   qint64 seasons = 2) {
  PlannerEntry e;
  e.riderId = QString::fromLatin1(id);
  e.displayName = e.riderId;
  e.value = value;
  e.contracted = contracted;
  e.specialty = std::move(specialty);
  e.seasons = seasons;
  return e;
}

OfferQuote quoteOf(OfferKind kind, qint64 seasons, std::optional<qint64> fee, bool window = true) {
  OfferQuote q;
  q.kind = kind;
  q.seasons = seasons;
  q.fee = fee;
  q.windowOpen = window;
  return q;
}

TEST(PlannerSummaryTest, TheCapFitsUpToItsEdgeAndHiddenValuesAlwaysFit) {
  const PlannerSummary none = planLineup({}, 0, std::nullopt, std::nullopt, {});
  EXPECT_EQ(none.riderCount, 0);
  EXPECT_TRUE(none.fitsCap);
  EXPECT_TRUE(none.specialtyCounts.isEmpty());
  // A cap of 0 is a real cap, not a missing one: 0 committed against 0 still fits.
  EXPECT_TRUE(planLineup({}, 0, 0, std::nullopt, {}).fitsCap);

  // 90 + 10 = 100 just fits the cap; 90 + 11 = 101 does not.
  EXPECT_TRUE(planLineup({entry("d", 10, false)}, 90, 100, std::nullopt, {}).fitsCap);
  EXPECT_FALSE(planLineup({entry("d", 11, false)}, 90, 100, std::nullopt, {}).fitsCap);
  PlannerEntry hidden = PlannerEntry::rosterRow(QJsonObject{{"rider_id", "r"}});
  EXPECT_EQ(hidden.value, 0);
  EXPECT_TRUE(hidden.valueHidden);
  // The known part alone, 90 + 500, is over 100. One hidden value leaves the true sum unknown, so
  // the lineup is not reported as over the cap.
  const PlannerSummary s = planLineup({hidden, entry("d", 500, false)}, 90, 100, std::nullopt, {});
  EXPECT_TRUE(s.salariesHidden);
  EXPECT_TRUE(s.fitsCap);
}

TEST(PlannerSummaryTest, DraftsArePendingPricedOrUnpriced) {
  PlannerQuotes quotes;
  // This quote is for 2 seasons while the draft below asks for 3, so the draft still counts as
  // pending.
  quotes.insert("stale", quoteOf(OfferKind::freeAgent, 2, 700));
  // An entry without a value records a lookup that failed.
  quotes.insert("failed", std::nullopt);
  quotes.insert("locked", quoteOf(OfferKind::locked, 2, std::nullopt));
  quotes.insert("own", quoteOf(OfferKind::ownRider, 2, 100));
  quotes.insert("feeless", quoteOf(OfferKind::freeAgent, 2, std::nullopt));
  quotes.insert("priced", quoteOf(OfferKind::transfer, 2, 1500));
  const QList<PlannerEntry> entries{entry("stale", 1, false, {}, 3), entry("failed", 1, false),
                                    entry("locked", 1, false),      entry("own", 1, false),
                                    entry("feeless", 1, false),     entry("priced", 1, false),
                                    entry("roster", 5, true)};
  const PlannerSummary s = planLineup(entries, 0, std::nullopt, 1000, quotes);
  EXPECT_EQ(s.pendingQuotes, 1);
  // Failed, locked, own and feeless. The own rider stays unpriced although its quote carries a fee
  // of 100.
  EXPECT_EQ(s.unpricedDrafts, 4);
  // Only the transfer adds to the cost; the 700 of the outdated quote and the 100 of the own rider
  // are left out.
  EXPECT_EQ(s.draftsCost, 1500);
  // Every draft's salary counts, priced or not: six drafts at 1 make 6, and the roster's 5 brings
  // the year to 11.
  EXPECT_EQ(s.draftsSalary, 6);
  EXPECT_EQ(s.annualSalary, 11);
  EXPECT_EQ(s.treasury, 1000);
  EXPECT_EQ(draftPriceText(entries[0], quotes, std::nullopt), QStringLiteral("Pricing…"));
  // The third argument is the text kept for a failed quote; without one a general line is shown.
  EXPECT_EQ(draftPriceText(entries[1], quotes, QStringLiteral("Kept")), QStringLiteral("Kept"));
  EXPECT_EQ(draftPriceText(entries[1], quotes, std::nullopt), QStringLiteral("Price unavailable"));
}

TEST(PlannerSummaryTest, SpecialtiesCountInOrderOfFirstAppearance) {
  // Entries 4 and 5, one with no specialty and one with a null string, add no count of their own.
  const PlannerSummary s = planLineup({entry("1", 0, true, "A"), entry("2", 0, true, "B"), entry("3", 0, true, "A"),
                                       entry("4", 0, true), entry("5", 0, true, QString())},
                                      0, std::nullopt, std::nullopt, {});
  ASSERT_EQ(s.specialtyCounts.size(), 2);
  EXPECT_EQ(s.specialtyCounts[0], (std::pair<QString, qint64>{"A", 2}));
  EXPECT_EQ(s.specialtyCounts[1], (std::pair<QString, qint64>{"B", 1}));
}

TEST(PlannerSummaryTest, PriceLines) {
  PlannerQuotes quotes;
  // The last argument closes the transfer window, which adds the note about waiting to this line
  // but not to the next one.
  quotes.insert("fa1", quoteOf(OfferKind::freeAgent, 1, 1000, false));
  quotes.insert("fa3", quoteOf(OfferKind::freeAgent, 3, 1000, true));
  OfferQuote transfer = quoteOf(OfferKind::transfer, 2, 3400, true);
  transfer.transferFee = 400;
  transfer.releaseClause = 3000;
  quotes.insert("tr", transfer);
  OfferQuote partial = quoteOf(OfferKind::transfer, 2, std::nullopt, false);
  quotes.insert("part", partial);
  // The window is closed for these two as well, but their texts carry no note about waiting, as no
  // offer can be made.
  quotes.insert("own", quoteOf(OfferKind::ownRider, 2, std::nullopt, false));
  quotes.insert("lock", quoteOf(OfferKind::locked, 2, std::nullopt, false));
  // The seasons passed in must match the stored quote, or the text would be the one for a pending
  // price.
  const auto text = [&](const char* id, qint64 seasons) {
    return draftPriceText(entry(id, 0, false, {}, seasons), quotes, std::nullopt);
  };
  EXPECT_EQ(text("fa1", 1), QStringLiteral("1,000 LC to sign (free agent, 1 season) · offers wait for a transfer window"));
  EXPECT_EQ(text("fa3", 3), QStringLiteral("1,000 LC to sign (free agent, 3 seasons)"));
  EXPECT_EQ(text("tr", 2), QStringLiteral("3,400 LC to buy out (transfer fee 400 + release clause 3000)"));
  // Unknown amounts are written as dashes, never as 0.
  EXPECT_EQ(text("part", 2), QStringLiteral("— to buy out (transfer fee — + release clause —) · offers wait for a "
                                            "transfer window"));
  EXPECT_EQ(text("own", 2), QStringLiteral("Already under contract with your club"));
  EXPECT_EQ(text("lock", 2), QStringLiteral("Locked contract: no release clause, cannot be bought"));
  // A quote answer without seasons prices a one-season draft only.
  const OfferQuote bare = OfferQuote::fromMap(QJsonObject{{"kind", "free_agent"}, {"fee", 5}});
  PlannerQuotes one{{"x", bare}};
  EXPECT_TRUE(draftPriced(entry("x", 0, false, {}, 1), one));
  EXPECT_FALSE(draftPriced(entry("x", 0, false, {}, 2), one));
}

TEST(PlannerSummaryTest, QuoteErrorTexts) {
  // The first message contains the second, so the deletion case must win over the plain ban. The
  // lone word in the third matches neither and gets the general text.
  EXPECT_EQ(plannerQuoteErrorText(QStringLiteral("rider banned and being deleted")),
            QStringLiteral("This rider cannot be signed (account being deleted)"));
  EXPECT_EQ(plannerQuoteErrorText(QStringLiteral("rider banned")), QStringLiteral("This rider cannot be signed (banned)"));
  EXPECT_EQ(plannerQuoteErrorText(QStringLiteral("Banned")), QStringLiteral("Price unavailable right now"));
}

TEST(PlannerEntryTest, RowsReadStrictly) {
  const PlannerEntry roster = PlannerEntry::rosterRow(
      QJsonObject{{"rider_id", "r"}, {"display_name", QJsonValue()}, {"rider_v", 900.7}, {"seasons_left", 2.5}});
  // A null name becomes a placeholder, and fractions are cut off: 900.7 reads as 900 and 2.5
  // seasons as 2.
  EXPECT_EQ(roster.displayName, QStringLiteral("Unknown"));
  EXPECT_EQ(roster.value, 900);
  EXPECT_EQ(roster.seasons, 2);
  EXPECT_FALSE(roster.valueHidden);
  EXPECT_TRUE(roster.contracted);
  // A roster row without seasons_left counts as one season.
  EXPECT_EQ(PlannerEntry::rosterRow(QJsonObject{{"rider_id", "r"}}).seasons, 1);
  // A search result the backend withheld the value of is hidden, not 0.
  const PlannerEntry found = PlannerEntry::searchResult(QJsonObject{{"rider_id", "c"}, {"seasons_left", 4}});
  EXPECT_TRUE(found.valueHidden);
  // The row's own 4 seasons are not taken over: a search result starts at the draft length of 2.
  EXPECT_EQ(found.seasons, 2);
  EXPECT_FALSE(found.contracted);
  // Each row breaks one rule: no id, a numeric id, a value sent as text, a numeric specialty. A
  // wrong type throws instead of being read as missing.
  for (const QJsonObject& bad : {QJsonObject{{"display_name", "x"}}, QJsonObject{{"rider_id", 5}},
                                 QJsonObject{{"rider_id", "r"}, {"rider_v", "900"}},
                                 QJsonObject{{"rider_id", "r"}, {"specialty", 3}}})
    EXPECT_ANY_THROW(PlannerEntry::rosterRow(bad));
}

// Signs nobody in, so each test picks its own role first.
class LineupPlannerServiceTest : public AvailabilityViewTest {};

TEST_F(LineupPlannerServiceTest, TheDemoClubsRosterSearchAndQuotes) {
  signInManager();
  SupabaseLineupPlannerService service;
  // run() waits for the task and hands back its value, or throws what the task threw.
  const QList<PlannerEntry> roster = run(service.currentRoster(QString::fromLatin1(kTeam)));
  ASSERT_FALSE(roster.isEmpty());
  for (const PlannerEntry& e : roster) {
    EXPECT_TRUE(e.contracted);
    EXPECT_FALSE(e.valueHidden);  // the manager sees salaries
  }
  const QList<PlannerEntry> found = run(service.searchSignable(QString::fromLatin1(kTeam), QString(), 25));
  ASSERT_FALSE(found.isEmpty());
  // Riders already on the roster are never offered, which is why the quote below cannot be for an
  // own rider.
  for (const PlannerEntry& e : found)
    for (const PlannerEntry& r : roster) EXPECT_NE(e.riderId, r.riderId);
  const OfferQuote quote = run(service.quote(QString::fromLatin1(kTeam), found.first().riderId, 3));
  EXPECT_EQ(quote.seasons, 3);
  EXPECT_NE(quote.kind, OfferKind::ownRider);
  const std::optional<qint64> balance = run(service.clubBalance(QString::fromLatin1(kTeam)));
  EXPECT_TRUE(balance);
  const TeamCapStatus cap = run(service.capStatus(QString::fromLatin1(kTeam)));
  EXPECT_GE(cap.committed, 0);
}

TEST_F(LineupPlannerServiceTest, ARiderGetsNoPricesAndAWrongAnswerFails) {
  signInRider();
  SupabaseLineupPlannerService service;
  // ADD_FAILURE records the missing error if a price does come back. The text is checked inside
  // the handler because std::current_exception() is empty outside it.
  try {
    run(service.quote(QString::fromLatin1(kTeam), QString::fromLatin1(kManager), 2));
    ADD_FAILURE() << "priced";
  } catch (...) {
    EXPECT_EQ(plannerQuoteFailureText(std::current_exception()),
              QStringLiteral("Prices are for the team's owner, managers, DS and coach"));
  }
  // A null answer reads as an empty roster, not as an error.
  backend.onRpc(QStringLiteral("fn_planner_current_roster"),
                [](const QJsonObject&, const FakeRequest&) { return FakeReply::json(QJsonValue::Null); });
  EXPECT_TRUE(run(service.currentRoster(QString::fromLatin1(kTeam))).isEmpty());
  // Takes the place of the handler above. The good first row does not save the answer: one entry
  // that is no object fails the whole call.
  backend.onRpc(QStringLiteral("fn_planner_current_roster"), [](const QJsonObject&, const FakeRequest&) {
    return FakeReply::json(QJsonArray{QJsonObject{{"rider_id", "r"}}, 5});
  });
  EXPECT_ANY_THROW(run(service.currentRoster(QString::fromLatin1(kTeam))));
}

}  // namespace
}  // namespace qor::test
