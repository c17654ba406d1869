/*
 * Checks how credit ledger entries are read, sorted into categories and put into words, and how a
 * club's finance summary is read. Entries are either built directly, for the wording rules, or
 * parsed from JSON, for the reading rules. A single entry or summary with a bad required field
 * throws, whereas the row label and the summary's list of recent entries put up with unreadable
 * rows.
 */
#include "app/core/utils/record_format_error.h"
#include "app/core/economy/club_finance.h"
#include "app/core/economy/credit_ledger_entry.h"
#include "tests/support/fake_backend/fake_http.h"

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// Without related, relatedEntity stays unset, which is not the same as an empty text. The time is
// left at its default, so these entries suit only tests that do not look at it.
CreditLedgerEntry entry(const char* reason, qint64 amount, const char* kind = "club", const char* related = nullptr) {
  CreditLedgerEntry e;
  e.id = QStringLiteral("l1");
  e.accountKind = QString::fromLatin1(kind);
  e.accountId = QStringLiteral("t1");
  e.reason = QString::fromLatin1(reason);
  e.amount = amount;
  if (related) e.relatedEntity = QString::fromLatin1(related);
  return e;
}

// Most wording depends on the code alone, but race_entry also depends on sign and account kind. A
// credit of 200 to a club or a rider's pouch is a refund, while the same 200 in the prize pool is
// the fee coming in, and 0 is not a refund. An unknown code falls into "other" and is shown as it
// is stored.
TEST(CreditLedgerEntry, ReasonsAndCategories) {
  const struct {
    const char* reason;
    qint64 amount;
    const char* kind;
    const char* category;
    const char* words;
  } cases[] = {
      {"sub_inflow", 50, "club", "subscriptions", "Subscription payment"},
      {"signing_cost", -900, "club", "contracts", "Rider signing"},
      {"release_clause", 1200, "club", "contracts", "Release clause"},
      {"transfer_fee", -300, "club", "transfers", "Transfer fee"},
      {"race_entry", -200, "club", "races", "Race entry fee"},
      {"race_entry", 200, "club", "races", "Race entry refund"},
      {"race_entry", 200, "rider_free_agent_pouch", "races", "Race entry refund"},
      {"race_entry", 200, "prize_pool", "races", "Race entry fee"},
      {"race_entry", 0, "club", "races", "Race entry fee"},
      {"prize_payout", 400, "club", "races", "Prize payout"},
      {"dowry_grant", 1, "club", "club", "Dowry grant"},
      {"dowry_applied", 1, "club", "club", "Dowry applied"},
      {"founder_grant", 1, "club", "club", "Founder grant"},
      {"dissolution_distribute", 1, "club", "club", "Dissolution payout"},
      {"dissolution_burn", -1, "club", "club", "Dissolution burn"},
      {"sponsor_payout", 1, "club", "sponsors", "Sponsor payout"},
      {"erasure_forfeit", -1, "rider_free_agent_pouch", "other", "Forfeited on account erasure"},
      {"mystery_bonus", 1, "club", "other", "mystery_bonus"},
      {"Prize_Payout", 1, "club", "other", "Prize_Payout"},  // codes are case-sensitive
  };
  for (const auto& c : cases) {
    const CreditLedgerEntry e = entry(c.reason, c.amount, c.kind);
    EXPECT_EQ(e.category(), QString::fromLatin1(c.category)) << c.reason;
    EXPECT_EQ(e.humanizedReason(), QString::fromUtf8(c.words)) << c.reason << " " << c.amount << " " << c.kind;
    // A category missing from the list of all categories would fail here, so a new one has to be
    // added in both places.
    EXPECT_TRUE(creditLedgerCategories().contains(e.category()));
  }
  // The race name is added after the words, and an absent name leaves raceName unset.
  EXPECT_EQ(entry("prize_payout", 400).withRaceName(QStringLiteral("Harbour GP")).humanizedReason(),
            QStringLiteral("Prize payout · Harbour GP"));
  EXPECT_FALSE(entry("prize_payout", 400).withRaceName(std::nullopt).raceName);
}

// The row uses amount and created_at in place of amount_credits and ts. The amount -50.9 is cut
// towards zero to -50, where rounding down would give -51.
TEST(CreditLedgerEntry, ReadsAlternativeKeysAndFailsOnMissingOnes) {
  const auto row = fakeParseJson(R"({"id":"l1","account_kind":"club","account_id":"t1","amount":-50.9,
                                     "reason":"transfer_fee","created_at":"2026-04-01T12:00:00Z"})")
                       .toObject();
  const CreditLedgerEntry e = CreditLedgerEntry::fromMap(row);
  EXPECT_EQ(e.amount, -50);
  EXPECT_EQ(e.ts, QDateTime(QDate(2026, 4, 1), QTime(12, 0), Qt::UTC));
  // The edits below work on copies, so each case has exactly one fault and row itself stays
  // readable.
  QJsonObject noAmount = row;
  noAmount.remove("amount");
  EXPECT_THROW(CreditLedgerEntry::fromMap(noAmount), RecordFormatError);
  QJsonObject badTime = row;
  badTime["created_at"] = "noon";
  EXPECT_THROW(CreditLedgerEntry::fromMap(badTime), RecordFormatError);
}

// x9 is left out because a transfer fee is not a race row, and the payout without a related entity
// adds nothing. race1 occurs twice but is kept once, at the place where it first appears.
TEST(CreditLedgerEntry, RaceRefsAreDistinctRaceRowsInOrder) {
  const QList<CreditLedgerEntry> entries = {
      entry("transfer_fee", -1, "club", "x9"), entry("race_entry", -200, "club", "race1"),
      entry("prize_payout", 400, "club", "race1"), entry("prize_payout", 50, "club"),
      entry("race_entry", -200, "club", "race2")};
  EXPECT_EQ(raceLedgerRefs(entries), (QStringList{"race1", "race2"}));
}

// The label falls back in steps: a readable row gives its words and race name, a row too
// incomplete to parse gives its raw reason code, and an empty object gives an empty text. None of
// them throws.
TEST(CreditLedgerEntry, RowLabels) {
  EXPECT_EQ(ledgerRowLabel(fakeParseJson(R"({"id":"l1","account_kind":"club","account_id":"t1","amount_credits":400,
                                             "reason":"prize_payout","ts":"2026-04-01T12:00:00Z","race_name":"Ridge Classic"})")
                               .toObject()),
            QStringLiteral("Prize payout · Ridge Classic"));
  EXPECT_EQ(ledgerRowLabel(fakeParseJson(R"({"id":"l1","reason":"prize_payout"})").toObject()),
            QStringLiteral("prize_payout"));
  EXPECT_EQ(ledgerRowLabel(QJsonObject()), QString());
}

// A missing total_in style count reads as 0, but a missing cap room stays empty and is not worked
// out from the cap of 10000. Of the four recent rows, the one with only an id and the bare 7 are
// skipped, and a and c keep their order.
TEST(ClubFinanceRecord, ReadsCountsAndKeepsReadableRecentRows) {
  const auto answer = fakeParseJson(R"({"team_id":"t1","balance":5400.8,"salary_cap":10000,"is_low":false,
      "recent":[{"id":"a","account_kind":"club","account_id":"t1","amount_credits":5,"reason":"sub_inflow","ts":"2026-04-01T12:00:00Z"},
                {"id":"b"}, 7,
                {"id":"c","account_kind":"club","account_id":"t1","amount_credits":-5,"reason":"race_entry","ts":"2026-04-02T12:00:00Z"}]})")
                          .toObject();
  const ClubFinance f = ClubFinance::fromJson(answer);
  EXPECT_EQ(f.balance, 5400);
  EXPECT_EQ(f.totalIn, 0);
  EXPECT_EQ(f.salaryCap, 10000);
  EXPECT_FALSE(f.capRoom);
  EXPECT_EQ(f.isLow, false);
  ASSERT_EQ(f.recent.size(), 2);
  EXPECT_EQ(f.recent[0].id, QStringLiteral("a"));
  EXPECT_EQ(f.recent[1].id, QStringLiteral("c"));

  // Outside the recent list the reading is strict: a balance given as text, a flag given as 1 and
  // a missing team_id each fail the whole record.
  EXPECT_THROW(ClubFinance::fromJson(fakeParseJson(R"({"team_id":"t1","balance":"5"})").toObject()), RecordFormatError);
  EXPECT_THROW(ClubFinance::fromJson(fakeParseJson(R"({"team_id":"t1","is_low":1})").toObject()), RecordFormatError);
  EXPECT_THROW(ClubFinance::fromJson(fakeParseJson(R"({"balance":5})").toObject()), RecordFormatError);
}

}  // namespace
}  // namespace qor::test
