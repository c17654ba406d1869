/*
 * Checks the credit calls of the economy service and the ClubFinanceService against a fake
 * backend. Each test sets procedure answers or ledger rows, awaits a call, and checks its result
 * together with the arguments sent or the lines logged. The two services treat errors differently:
 * a failed economy call is logged and passed on to the caller, while ClubFinanceService logs and
 * returns an empty result. The lookup of race names is the exception on the economy side, as its
 * failure costs only the names.
 */
#include "app/core/economy/club_finance_service.h"
#include "tests/app/core/economy/economy_fixture.h"

namespace qor::test {
namespace {

// The time is i hours after 08:00 on 1 January 2026, so a higher i is a newer row: row 4 is from
// 12:00. The id is padded to three digits, as in l004. A null related is stored as JSON null.
QJsonObject ledgerRow(int i, const char* reason, const char* related, int amount) {
  return QJsonObject{{"id", QStringLiteral("l%1").arg(i, 3, 10, QLatin1Char('0'))},
                     {"ts", QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC).addSecs(3600 * i).toString(Qt::ISODate)},
                     {"amount_credits", amount},
                     {"account_kind", "club"},
                     {"account_id", "t1"},
                     {"reason", reason},
                     {"related_entity", related ? QJsonValue(related) : QJsonValue()},
                     {"pair_id", QJsonValue::Null}};
}

class EconomyCreditsTest : public EconomyServiceTest {
 protected:
  void SetUp() override {
    EconomyServiceTest::SetUp();
    QJsonArray rows;
    rows.append(ledgerRow(1, "race_entry", "race1", -200));
    rows.append(ledgerRow(2, "prize_payout", "race1", 450));
    rows.append(ledgerRow(3, "transfer_fee", "x1", -300));
    rows.append(ledgerRow(4, "race_entry", "race2", -200));
    // Belongs to t2, so it must stay out of the t1 results. It is also the only row of t2, and not
    // a race row, which the test without a name lookup depends on.
    QJsonObject other = ledgerRow(5, "sub_inflow", nullptr, 50);
    other["account_id"] = "t2";
    rows.append(other);
    backend.setTable("credit_ledger", rows);
  }
};

// The rows come back as 4, 3, 2, 1. The lookup is asked for race2 and then race1, the order in
// which they appear in that list, and x1 is not sent because it belongs to a transfer fee. The
// answer names only race1, so the newest entry keeps its plain words.
TEST_F(EconomyCreditsTest, LedgerIsNewestFirstWithRaceNames) {
  backend.setRpcResult("fn_ledger_race_refs", json(R"([{"ref":"race1","race_name":"Harbour GP"}])"));
  const auto entries = await(economy.ledger("t1", "club", 100));
  QStringList words;
  for (const auto& e : entries) words << e.humanizedReason();
  EXPECT_EQ(words, (QStringList{"Race entry fee", "Transfer fee", "Prize payout · Harbour GP",
                                "Race entry fee · Harbour GP"}));
  EXPECT_EQ(lastArgs("fn_ledger_race_refs"), json(R"({"p_refs":["race2","race1"]})").toObject());
  const auto sent = tableRequests("credit_ledger").last();
  EXPECT_EQ(sent.queryValue(u"select"),
            QStringLiteral("id,ts,amount_credits,account_kind,account_id,reason,related_entity,pair_id"));
  EXPECT_EQ(sent.queryValue(u"account_kind"), QStringLiteral("eq.club"));
  EXPECT_EQ(sent.queryValue(u"account_id"), QStringLiteral("eq.t1"));
  // Only the start of the order is fixed, which leaves room for a further sort key after the time.
  EXPECT_TRUE(sent.queryValue(u"order").startsWith(QStringLiteral("ts.desc")));
  EXPECT_EQ(sent.queryValue(u"limit"), QStringLiteral("100"));
}

// All four entries must come back, just without names. The failure is logged under the lookup's
// own tag, and the absence of the service's tag shows that the ledger call itself did not count as
// failed.
TEST_F(EconomyCreditsTest, AFailingRaceNameLookupKeepsTheEntries) {
  backend.rpcError("fn_ledger_race_refs", 500, "XX000", "boom");
  LogCapture logs;
  const auto entries = await(economy.ledger("t1", "club", 100));
  ASSERT_EQ(entries.size(), 4);
  for (const auto& e : entries) EXPECT_FALSE(e.raceName);
  EXPECT_TRUE(logs.contains(u"[ledgerRaceNames] failed: "));
  EXPECT_FALSE(logs.contains(u"[SupabaseEconomyService]"));
}

TEST_F(EconomyCreditsTest, NoRaceRowsMakeNoNameLookup) {
  await(economy.ledger("t2", "club", 100));
  EXPECT_TRUE(rpcRequests("fn_ledger_race_refs").isEmpty());
}

// One row without a reason fails the whole call, unlike the recent list of the club finance
// record, which skips such rows.
TEST_F(EconomyCreditsTest, AnUnreadableRowFailsTheLedger) {
  QJsonArray rows = backend.table("credit_ledger");
  QJsonObject broken = rows[0].toObject();
  broken.remove("reason");
  // The changed object is a copy, so it has to be put back into the array, and the array back into
  // the table, before the backend serves it.
  rows[0] = broken;
  backend.setTable("credit_ledger", rows);
  LogCapture logs;
  failure(economy.ledger("t1", "club", 100));
  EXPECT_TRUE(logs.contains(u"[SupabaseEconomyService] ledger failed: "));
}

// A fraction is cut, 5400.9 to 5400, but null is an error here and is not read as a balance of 0.
TEST_F(EconomyCreditsTest, BalanceMustBeANumber) {
  backend.setRpcResult("credit_balance", QJsonValue(5400.9));
  EXPECT_EQ(await(economy.creditBalance("u1", "rider_free_agent_pouch")), 5400);
  EXPECT_EQ(lastArgs("credit_balance"),
            json(R"({"p_account_kind":"rider_free_agent_pouch","p_account_id":"u1"})").toObject());
  backend.setRpcResult("credit_balance", QJsonValue::Null);
  LogCapture logs;
  failure(economy.creditBalance("u1", "rider_free_agent_pouch"));
  EXPECT_TRUE(logs.contains(u"[SupabaseEconomyService] creditBalance failed: "));
}

TEST_F(EconomyCreditsTest, CapStatusAsksBothProceduresAtOnce) {
  backend.setRpcResult("fn_team_committed_salary", QJsonValue(8200.5));
  backend.setRpcResult("fn_team_salary_cap", QJsonValue(10000));
  EXPECT_EQ(await(economy.teamCapStatus("t1")), (TeamCapStatus{10000, 8200}));
  EXPECT_EQ(lastArgs("fn_team_committed_salary"), json(R"({"p_team":"t1"})").toObject());
  EXPECT_EQ(lastArgs("fn_team_salary_cap"), json(R"({"p_team":"t1"})").toObject());

  // Here null is a valid answer with two meanings: no cap at all for the cap, and 0 for the
  // committed salary.
  backend.setRpcResult("fn_team_committed_salary", QJsonValue::Null);
  backend.setRpcResult("fn_team_salary_cap", QJsonValue::Null);
  EXPECT_EQ(await(economy.teamCapStatus("t1")), (TeamCapStatus{std::nullopt, 0}));

  // Neither waits for the other: both are out before either answers.
  backend.stallReplies("/rest/v1/rpc/fn_team_", 2);
  auto task = economy.teamCapStatus("t1");
  // The prefix above matches both procedures, so both replies are held back. If the second request
  // waited for the first reply, the count would stay at 1 and the check below would fail.
  detail::pumpUntil([&] { return backend.stalledCount() == 2; }, &clock, 1000);
  EXPECT_EQ(backend.stalledCount(), 2);
  // The task cannot finish while its replies are held, so they must be released before it is
  // awaited.
  backend.releaseStalled();
  await(std::move(task));

  // A cap sent as text fails the call, even though its digits could be read as a number.
  backend.setRpcResult("fn_team_salary_cap", QJsonValue("10000"));
  LogCapture logs;
  failure(economy.teamCapStatus("t1"));
  EXPECT_TRUE(logs.contains(u"[SupabaseEconomyService] teamCapStatus failed: "));
}

// An explicit limit of 0 is sent as 0 and not replaced by the default of 20. An array answer, an
// object without team_id and a refused request all end in an empty result, and the last two are
// also checked to leave a log line.
TEST_F(EconomyCreditsTest, ClubFinanceNeverFails) {
  ClubFinanceService& finance = ClubFinanceService::instance();
  backend.setRpcResult("fn_club_finance", json(R"({"team_id":"t1","balance":900,"committed_salary":300})"));
  const auto f = await(finance.forTeam("t1", {.ledgerLimit = 0}));
  ASSERT_TRUE(f);
  EXPECT_EQ(f->balance, 900);
  EXPECT_EQ(lastArgs("fn_club_finance"), json(R"({"p_team":"t1","p_ledger_limit":0})").toObject());
  await(finance.forTeam("t1"));
  EXPECT_EQ(lastArgs("fn_club_finance").value("p_ledger_limit").toInt(), 20);

  backend.setRpcResult("fn_club_finance", json(R"([{"team_id":"t1"}])"));
  EXPECT_FALSE(await(finance.forTeam("t1")));
  LogCapture logs;
  backend.setRpcResult("fn_club_finance", json(R"({"balance":900})"));
  EXPECT_FALSE(await(finance.forTeam("t1")));
  EXPECT_TRUE(logs.contains(u"[ClubFinanceService] forTeam failed: "));
  backend.rpcError("fn_roster_salaries", 403, "42501", "permission denied");
  EXPECT_TRUE(await(finance.rosterSalaries("t1")).isEmpty());
  EXPECT_TRUE(logs.contains(u"[ClubFinanceService] rosterSalaries failed: "));
}

// The later r1 row wins, so 400 replaces 300.9. The row whose id is the number 5 and the bare "x"
// are skipped, and r2 counts as 0 because its salary is missing.
TEST_F(EconomyCreditsTest, RosterSalariesKeepTheLastRowOfARider) {
  backend.setRpcResult(
      "fn_roster_salaries",
      json(R"([{"rider_id":"r1","salary":300.9},{"rider_id":"r1","salary":400},{"rider_id":5,"salary":9},
                               {"rider_id":"r2"}, "x"])"));
  const auto salaries = await(ClubFinanceService::instance().rosterSalaries("t1"));
  EXPECT_EQ(salaries, (QHash<QString, qint64>{{"r1", 400}, {"r2", 0}}));
  EXPECT_EQ(lastArgs("fn_roster_salaries"), json(R"({"p_team":"t1"})").toObject());
  // An object in place of the list of rows gives an empty result, even if its content looks like
  // salaries by rider.
  backend.setRpcResult("fn_roster_salaries", json(R"({"r1":5})"));
  EXPECT_TRUE(await(ClubFinanceService::instance().rosterSalaries("t1")).isEmpty());
}

TEST_F(EconomyCreditsTest, ClubFinanceBeforeStartUpGivesNothing) {
  // Takes back the start-up, so forTeam has no backend service to use. It must still return an
  // empty result and log the failure, as it does for a bad answer.
  SupabaseService::resetForTesting();
  LogCapture logs;
  EXPECT_FALSE(await(ClubFinanceService::instance().forTeam("t1")));
  EXPECT_TRUE(logs.contains(u"[ClubFinanceService] forTeam failed: "));
}

}  // namespace
}  // namespace qor::test
