// The local backend denies by default, as row security on every hosted table
// does: on the demo league, the anonymous key writes no table, a table
// without a write rule takes no client write from any account, and the
// league's money, contracts, plans and desks are read only by whom their
// rules name.
#include "app/core/backend/supabase_service.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/rest_filter.h"
#include "lib/backend/rest_table.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "tests/app/features/demo_league/demo_league_rows_fixture.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qor::test {
namespace {

const QString kMaraTomas = QStringLiteral("da000000-0000-4000-8000-000000000001");

class DemoLeagueTableRulesTest : public DemoLeagueRowsTest {
 protected:
  // Tries an insert (a copy of the table's first row), an update and a
  // delete of every row of `table` as the signed-in account, each write the
  // rules give nobody; each must be refused or reach no row, and leave the
  // table as it was.
  void tryEveryWrite(const QString& table, const QStringList& granted) {
    const QJsonArray before = backend.table(table);
    const QJsonObject first = before.isEmpty() ? QJsonObject{} : before.first().toObject();
    if (first.isEmpty()) return;  // no column to filter by
    const QString column = first.keys().first();
    const backend::RestTable target = SupabaseService::client().from(table);
    const backend::RestFilter everyRow = backend::RestFilter::is(column, backend::IsValue::Null).negated();
    struct Write {
      const char* kind;
      backend::RestQuery query;
    };
    const Write writes[] = {
        {"insert", target.insert(first)},
        {"update", target.update(QJsonObject{{column, first.value(column)}}).filter(everyRow)},
        {"delete", target.remove().filter(everyRow)},
    };
    for (const Write& w : writes) {
      if (granted.contains(QString::fromLatin1(w.kind))) continue;
      SCOPED_TRACE(std::string(w.kind) + " of " + table.toStdString());
      const Outcome outcome = settleWrite(w.query.select(QStringLiteral("*")).execute());
      EXPECT_TRUE(outcome.code == u"42501" || (outcome.code.isEmpty() && outcome.rows == 0))
          << "went through: " << outcome.code.toStdString() << " " << outcome.rows << " rows";
      EXPECT_EQ(backend.table(table), before) << "the table as it was";
    }
  }
  QJsonValue rpc(const char* procedure, const QJsonObject& args) {
    return drive(SupabaseService::client().rpc(QString::fromLatin1(procedure), args));
  }
  QJsonObject lastSeenOf(const QString& riderId) {
    for (const QJsonObject& r : readAll(QStringLiteral("rider_last_seen")))
      if (r.value(u"id").toString() == riderId) return r;
    return {};
  }
};

// Signed out, one delete of every row emptied table after table; now each
// write of the anonymous key is refused, on every table of the league.
TEST_F(DemoLeagueTableRulesTest, TheAnonymousKeyWritesNoTable) {
  const QStringList tables = backend.rest().tableNames();
  ASSERT_GT(tables.size(), 77);
  for (const QString& table : tables) tryEveryWrite(table, {});
}

// The tables no write rule names take no client write from anyone, a league
// admin included: their procedures make them.
TEST_F(DemoLeagueTableRulesTest, ATableWithoutAWriteRuleTakesNoClientWrite) {
  QStringList ruled;
  for (const char* email : {"suspended@demo.qorvane.test", "admin@demo.qorvane.test"}) {
    signInAs(email);
    for (const QString& table : backend.rest().tableNames()) {
      const QStringList granted = backend.rest().clientWrites(table);
      if (granted.size() == 3) continue;
      if (!granted.isEmpty() && !ruled.contains(table)) ruled.append(table);
      SCOPED_TRACE(email);
      tryEveryWrite(table, granted);
    }
  }
  // The money, the contracts and the rosters are among them.
  for (const char* table : {"credit_ledger", "contracts", "team_riders", "seasons", "divisions", "transfer_offers"})
    EXPECT_TRUE(backend.rest().clientWrites(QString::fromLatin1(table)).isEmpty()) << table;
  EXPECT_EQ(backend.rest().clientWrites(QStringLiteral("teams")), QStringList{QStringLiteral("update")});
}

// Each table of the league's money, contracts, plans and desks read as the
// newcomer (no team, no role), the rider (on Harbour Flyers, no staff role),
// the manager (Harbour Flyers' owner) and signed out: only the rows their
// rules name.
TEST_F(DemoLeagueTableRulesTest, TheLeaguesMoneyContractsAndPlansServeOnlyWhomTheRulesName) {
  using Rule = bool (*)(const QJsonObject& row, const QString& reader);
  struct Table {
    const char* name;
    Rule mayRead;  // for the three readers below, none of them league staff
  };
  static const auto staffOfHarbour = [](const QString& reader) { return reader == kDemoMara; };
  static const auto onHarbour = [](const QString& reader) { return reader == kDemoMara || reader == kDemoTomas; };
  const Table tables[] = {
      {"credit_ledger",
       [](const QJsonObject& r, const QString& reader) {
         if (r.value(u"account_kind").toString() == u"club")
           return r.value(u"account_id").toString() == kDemoHarbour && staffOfHarbour(reader);
         return r.value(u"account_id").toString() == reader;
       }},
      {"contracts",
       [](const QJsonObject& r, const QString& reader) {
         return r.value(u"rider_id").toString() == reader ||
                (r.value(u"club_id").toString() == kDemoHarbour && staffOfHarbour(reader));
       }},
      {"stage_availability",
       [](const QJsonObject& r, const QString& reader) {
         return r.value(u"rider_id").toString() == reader || staffOfHarbour(reader);
       }},
      {"transfer_at_risk",
       [](const QJsonObject& r, const QString& reader) {
         return r.value(u"rider_id").toString() == reader ||
                (r.value(u"team_id").toString() == kDemoHarbour && staffOfHarbour(reader));
       }},
      {"team_tactics",
       [](const QJsonObject& r, const QString& reader) {
         return r.value(u"team_id").toString() == kDemoHarbour && onHarbour(reader);
       }},
      {"team_stage_plans",
       [](const QJsonObject& r, const QString& reader) {
         return r.value(u"team_id").toString() == kDemoHarbour && onHarbour(reader);
       }},
      {"stage_lineups",
       [](const QJsonObject& r, const QString& reader) {
         return r.value(u"team_id").toString() == kDemoHarbour && onHarbour(reader);
       }},
      {"league_join_requests",
       [](const QJsonObject& r, const QString& reader) {
         return r.value(u"team_id").toString() == kDemoHarbour && staffOfHarbour(reader);
       }},
      {"zwift_admin_log", [](const QJsonObject&, const QString&) { return false; }},
      {"plane_tasks", [](const QJsonObject&, const QString&) { return false; }},
  };
  const std::pair<const char*, QString> readers[] = {{"newcomer@demo.qorvane.test", kDemoInes},
                                                     {"rider@demo.qorvane.test", kDemoTomas},
                                                     {"manager@demo.qorvane.test", kDemoMara}};
  for (const auto& [email, reader] : readers) {
    signInAs(email);
    for (const Table& t : tables) {
      const QString table = QString::fromLatin1(t.name);
      SCOPED_TRACE(std::string(email) + " reads " + t.name);
      int mayRead = 0;
      for (const QJsonValue& v : backend.table(table)) mayRead += t.mayRead(v.toObject(), reader);
      const QList<QJsonObject> served = readAll(table);
      for (const QJsonObject& row : served) EXPECT_TRUE(t.mayRead(row, reader)) << "a row past the rules";
      EXPECT_EQ(served.size(), mayRead) << "every row the rules give";
    }
  }
  // The manager reads her club's money and plans; the tables hold others'.
  EXPECT_GT(readAll(QStringLiteral("credit_ledger")).size(), 0);
  EXPECT_GT(readAll(QStringLiteral("team_tactics")).size(), 0);
  EXPECT_GT(backend.table(QStringLiteral("credit_ledger")).size(), readAll(QStringLiteral("credit_ledger")).size());

  // League staff read the league's own records.
  asAdmin();
  for (const char* table : {"zwift_admin_log", "plane_tasks", "credit_ledger", "contracts"})
    EXPECT_EQ(readAll(QString::fromLatin1(table)).size(), backend.table(QString::fromLatin1(table)).size()) << table;

  // Signed out: none at all.
  run(SupabaseService::client().auth().signOut());
  for (const Table& t : tables) EXPECT_TRUE(readAll(QString::fromLatin1(t.name)).isEmpty()) << t.name;
}

// A rider's exact last-seen time is his own, his team's staff's and league
// staff's; everyone reads the coarse bucket.
TEST_F(DemoLeagueTableRulesTest, TheExactLastSeenTimeIsTheRidersAndHisStaffs) {
  signInAs("newcomer@demo.qorvane.test");
  const QJsonObject maraSeen = lastSeenOf(kDemoMara);
  ASSERT_FALSE(maraSeen.isEmpty());
  EXPECT_TRUE(maraSeen.value(u"exact_last_seen_at").isNull());
  EXPECT_TRUE(maraSeen.value(u"coarse_bucket").isString());
  EXPECT_TRUE(lastSeenOf(kDemoTomas).value(u"exact_last_seen_at").isNull());

  asRider();
  EXPECT_TRUE(lastSeenOf(kDemoTomas).value(u"exact_last_seen_at").isString()) << "his own";
  EXPECT_TRUE(lastSeenOf(kDemoMara).value(u"exact_last_seen_at").isNull()) << "a teammate without a staff role";

  asManager();
  EXPECT_TRUE(lastSeenOf(kDemoTomas).value(u"exact_last_seen_at").isString()) << "the rider on her team";

  run(SupabaseService::client().auth().signOut());
  for (const QJsonObject& r : readAll(QStringLiteral("rider_last_seen")))
    EXPECT_TRUE(r.value(u"exact_last_seen_at").isNull());
}

// A club's finances and salaries answer its people and league staff (anyone
// else reads no rows of them); the Discord address of a conversation's other
// person answers its members.
TEST_F(DemoLeagueTableRulesTest, TheClubsMoneyAndADmPeerAnswerOnlyWhomTheyConcern) {
  const QJsonObject finance{{"p_team", kDemoHarbour}, {"p_ledger_limit", 20}};
  const QJsonObject salaries{{"p_team", kDemoHarbour}};
  const QJsonObject conversation{{"p_conversation", kMaraTomas}};
  signInAs("newcomer@demo.qorvane.test");
  EXPECT_TRUE(rpc("fn_club_finance", finance).isNull());
  EXPECT_EQ(rpc("fn_roster_salaries", salaries), QJsonValue(QJsonArray{}));
  EXPECT_TRUE(rpc("fn_discord_dm_peer", conversation).isNull()) << "not a member of the conversation";

  asRider();
  EXPECT_TRUE(rpc("fn_club_finance", finance).isObject()) << "his own team's";
  EXPECT_FALSE(rpc("fn_roster_salaries", salaries).toArray().isEmpty());
  EXPECT_TRUE(rpc("fn_discord_dm_peer", conversation).isString()) << "Mara's address, to Tomas";

  asManager();
  EXPECT_TRUE(rpc("fn_club_finance", finance).isObject());
  EXPECT_EQ(rpc("fn_roster_salaries", QJsonObject{{"p_team", kDemoRidgeRunners}}), QJsonValue(QJsonArray{}))
      << "another club's salaries";
  asAdmin();
  EXPECT_TRUE(rpc("fn_club_finance", finance).isObject());
}

// A club's balance, its committed salaries and its sponsors' terms answer
// its people (the balance its staff, as its ledger does) and league staff; a
// rider's pouch answers the rider and league staff; anyone else, the
// anonymous key first, is refused and reads no figure.
TEST_F(DemoLeagueTableRulesTest, AClubsMoneyAndARidersPouchAnswerOnlyWhomTheyConcern) {
  const QJsonObject clubBalance{{"p_account_kind", "club"}, {"p_account_id", kDemoHarbour}};
  const QJsonObject tomasPouch{{"p_account_kind", "rider_free_agent_pouch"}, {"p_account_id", kDemoTomas}};
  const QJsonObject salary{{"p_team", kDemoHarbour}};
  const struct {
    const char* account;  // "" signed out
    const char* procedure;
    QJsonObject args;
    bool answered;
  } cases[] = {
      {"", "credit_balance", clubBalance, false},
      {"", "credit_balance", tomasPouch, false},
      {"", "fn_team_committed_salary", salary, false},
      {"", "fn_team_sponsor_terms", salary, false},
      {"newcomer", "credit_balance", clubBalance, false},
      {"newcomer", "credit_balance", tomasPouch, false},
      {"newcomer", "fn_team_committed_salary", salary, true},
      {"newcomer", "fn_team_sponsor_terms", salary, false},
      {"manager", "credit_balance", {{"p_account_kind", "club"}, {"p_account_id", kDemoRidgeRunners}}, false},
      {"manager", "credit_balance", tomasPouch, false},
      {"manager", "credit_balance", clubBalance, true},
      {"manager", "fn_team_committed_salary", salary, true},
      {"manager", "fn_team_sponsor_terms", salary, true},
      {"rider", "credit_balance", tomasPouch, true},
      {"rider", "credit_balance", clubBalance, false},
      {"rider", "fn_team_committed_salary", salary, true},
      {"admin", "credit_balance", clubBalance, true},
      {"admin", "credit_balance", tomasPouch, true},
      {"admin", "fn_team_sponsor_terms", salary, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.account) + " " + c.procedure + " " +
                 QJsonDocument(c.args).toJson(QJsonDocument::Compact).toStdString());
    if (*c.account)
      signInAs((std::string(c.account) + "@demo.qorvane.test").c_str());
    else
      run(SupabaseService::client().auth().signOut());
    const QString code = failureCode(SupabaseService::client().rpc(QString::fromLatin1(c.procedure), c.args));
    EXPECT_EQ(code, c.answered ? QString() : QStringLiteral("42501"));
  }
}

}  // namespace
}  // namespace qor::test
