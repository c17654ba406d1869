// The local backend keeps the hosted rules on the demo league: a table that
// holds one person's data serves it to that person and to whom the policies
// name; a suspended account is refused every way onto a team; an answered
// invitation is answered; founding a team ends the founder's applications.
#include "app/core/backend/supabase_service.h"
#include "app/core/economy/economy_service.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/rest_table.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "tests/app/features/demo_league/demo_league_rows_fixture.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

namespace qor::test {
namespace {

const QString kTuesdayClub = QStringLiteral("30000000-0000-4000-8000-000000000009");

class DemoLeagueRowRulesTest : public DemoLeagueRowsTest {
 protected:
  QList<QJsonObject> stored(const QString& table, const QString& column, const QString& value) const {
    QList<QJsonObject> rows;
    for (const QJsonValue& v : backend.table(table))
      if (v.toObject().value(column).toString() == value) rows.append(v.toObject());
    return rows;
  }
  QString rpcFailure(const char* procedure, const QJsonObject& args) {
    Settled<QJsonValue> s = run(qor::settle(SupabaseService::client().rpc(QString::fromLatin1(procedure), args)), &clock);
    if (!s.failure) return {};
    return withException<Error>(s.failure, [](const Error& e) { return e.message(); }, QStringLiteral("?"));
  }
  QJsonValue rpc(const char* procedure, const QJsonObject& args) {
    return drive(SupabaseService::client().rpc(QString::fromLatin1(procedure), args));
  }
  // Files an application as the signed-in rider, as Join a Team does; the refusal's message or "".
  QString apply(const QString& rider, const QString& team) {
    Settled<backend::RestResult> s = run(
        qor::settle(SupabaseService::client()
                        .from(QStringLiteral("team_applications"))
                        .insert(QJsonObject{{"team_id", team}, {"rider_id", rider}, {"status", "pending"}})
                        .execute()),
        &clock);
    if (!s.failure) return {};
    return withException<Error>(s.failure, [](const Error& e) { return e.message(); }, QStringLiteral("?"));
  }
  // Withdraws the signed-in rider's pending applications, as Join a Team does.
  void withdrawPending() {
    drive(SupabaseService::client()
              .from(QStringLiteral("team_applications"))
              .update(QJsonObject{{"status", "withdrawn"}})
              .eq(QStringLiteral("rider_id"), SupabaseService::client().auth().currentSession()->user.id)
              .eq(QStringLiteral("status"), QStringLiteral("pending"))
              .execute());
  }
  int pendingOf(const QString& rider) const {
    int n = 0;
    for (const QJsonObject& a : stored(QStringLiteral("team_applications"), QStringLiteral("rider_id"), rider))
      n += a.value(u"status").toString() == u"pending";
    return n;
  }
};

// Each table of one person's data read as two accounts that own some of its
// rows and no staff role: each gets exactly its own rows, never another's.
TEST_F(DemoLeagueRowRulesTest, EachPersonalTableServesARiderOnlyHisOwnRows) {
  struct Table {
    const char* name;
    const char* owner;
  };
  const Table tables[] = {
      {"mail_items", "rider_id"},          {"notifications", "rider_id"},
      {"notification_devices", "rider_id"}, {"notification_preferences", "rider_id"},
      {"consent_log", "user_id"},          {"data_exports", "rider_id"},
      {"calendar_tokens", "rider_id"},     {"discord_links", "rider_id"},
      {"intervals_connections", "rider_id"}, {"zwift_data_prefs", "rider_id"},
      {"scout_saved_searches", "user_id"}, {"staff_emails", "rider_id"},
      {"rider_race_prefs", "rider_id"},    {"feedback_tickets", "rider_id"},
      {"registration_requests", "rider_id"}, {"team_applications", "rider_id"},
      {"release_requests", "rider_id"},    {"renewal_offers", "rider_id"},
      {"transfer_offers", "rider_id"},
  };
  const std::pair<const char*, QString> readers[] = {{"rider@demo.qorvane.test", kDemoTomas},
                                                     {"newcomer@demo.qorvane.test", kDemoInes}};
  for (const auto& [email, id] : readers) {
    signInAs(email);
    for (const Table& t : tables) {
      const QString table = QString::fromLatin1(t.name);
      const QString owner = QString::fromLatin1(t.owner);
      SCOPED_TRACE(std::string(email) + " reads " + t.name);
      const QList<QJsonObject> served = readAll(table);
      for (const QJsonObject& row : served) EXPECT_EQ(row.value(owner).toString(), id) << "another rider's row";
      EXPECT_EQ(served.size(), stored(table, owner, id).size()) << "every row of his own";
    }
  }
  // The tables hold other people's rows, so the reads above were held back.
  EXPECT_GT(backend.table(QStringLiteral("team_applications")).size(),
            qsizetype(stored(QStringLiteral("team_applications"), QStringLiteral("rider_id"), kDemoInes).size()));
  EXPECT_GT(backend.table(QStringLiteral("mail_items")).size(), 0);

  // Signed out: none at all.
  run(SupabaseService::client().auth().signOut());
  EXPECT_TRUE(readAll(QStringLiteral("team_applications")).isEmpty());
  EXPECT_TRUE(readAll(QStringLiteral("notification_preferences")).isEmpty());
}

// A team's staff read the applications, release requests and renewals of
// their own team; a league admin reads every one; nobody else's team.
TEST_F(DemoLeagueRowRulesTest, TheTeamsStaffAndLeagueAdminsReadWhatConcernsTheTeam) {
  asManager();
  const QList<QJsonObject> applications = readAll(QStringLiteral("team_applications"));
  int toHarbour = 0;
  for (const QJsonObject& a : applications) {
    const bool hers = a.value(u"rider_id").toString() == kDemoMara;
    EXPECT_TRUE(hers || a.value(u"team_id").toString() == kDemoHarbour) << "only Harbour Flyers' applications";
    toHarbour += a.value(u"team_id").toString() == kDemoHarbour;
  }
  EXPECT_EQ(toHarbour, stored(QStringLiteral("team_applications"), QStringLiteral("team_id"), kDemoHarbour).size());
  EXPECT_GT(toHarbour, 0);
  for (const QJsonObject& r : readAll(QStringLiteral("release_requests")))
    EXPECT_EQ(r.value(u"team_id").toString(), kDemoHarbour);
  EXPECT_EQ(readAll(QStringLiteral("release_requests")).size(),
            stored(QStringLiteral("release_requests"), QStringLiteral("team_id"), kDemoHarbour).size());

  asAdmin();
  EXPECT_EQ(readAll(QStringLiteral("team_applications")).size(), backend.table(QStringLiteral("team_applications")).size());
  EXPECT_EQ(readAll(QStringLiteral("feedback_tickets")).size(), backend.table(QStringLiteral("feedback_tickets")).size());
}

// An update or delete reaches only rows the caller may see: another rider's
// application cannot be withdrawn by the newcomer.
TEST_F(DemoLeagueRowRulesTest, AWriteTouchesOnlyRowsTheCallerMaySee) {
  signInAs("newcomer@demo.qorvane.test");
  const backend::RestResult changed = drive(SupabaseService::client()
                                                .from(QStringLiteral("team_applications"))
                                                .update(QJsonObject{{"status", "withdrawn"}})
                                                .eq(QStringLiteral("team_id"), kDemoHarbour)
                                                .select(QStringLiteral("id"))
                                                .execute());
  EXPECT_TRUE(changed.rows().isEmpty());
  int pending = 0;
  for (const QJsonObject& a : stored(QStringLiteral("team_applications"), QStringLiteral("team_id"), kDemoHarbour))
    pending += a.value(u"status").toString() == u"pending";
  EXPECT_EQ(pending, 2) << "Harbour Flyers' two applications wait as they did";
}

// The suspended account was told it can't join a team: its application to a
// League team and to a club outside it, its invite code and its yes to an
// invitation are all refused in those words, and nothing is filed.
TEST_F(DemoLeagueRowRulesTest, TheSuspendedAccountIsRefusedEveryWayOntoATeam) {
  const QString refusal = QStringLiteral("Your account is banned from the league, so you can't join a team.");
  QJsonArray expected = backend.table(QStringLiteral("team_expected"));
  expected.append(QJsonObject{{"id", "34000000-0000-4000-8000-0000000000f9"}, {"team_id", kTuesdayClub},
                              {"rider_id", kDemoViggo}, {"kind", "sign_on"}, {"status", "invited"},
                              {"created_at", "2026-12-30T10:00:00Z"}, {"expires_at", QJsonValue::Null}});
  backend.setTable(QStringLiteral("team_expected"), expected);
  const qsizetype applications = backend.table(QStringLiteral("team_applications")).size();
  const qsizetype roster = backend.table(QStringLiteral("team_riders")).size();

  signInAs("suspended@demo.qorvane.test");
  EXPECT_EQ(apply(kDemoViggo, kTuesdayClub), refusal);
  EXPECT_EQ(apply(kDemoViggo, kDemoStonebridge), refusal);
  EXPECT_EQ(rpcFailure("fn_accept_invite", {{"p_code", "TNC4X7RM"}}), refusal);
  EXPECT_EQ(rpc("fn_invite_details", {{"p_code", "TNC4X7RM"}}).toObject().value(u"reason").toString(), "banned");
  EXPECT_EQ(rpcFailure("fn_answer_invite_ask", {{"p_expected", "34000000-0000-4000-8000-0000000000f9"}, {"p_accept", true}}),
            refusal);
  EXPECT_EQ(backend.table(QStringLiteral("team_applications")).size(), applications);
  EXPECT_EQ(backend.table(QStringLiteral("team_riders")).size(), roster);
}

// A yes to an invitation files the application once: the ask is answered
// (the team's list says "Applied"), a second yes finds nothing, and the
// application is the rider's like any other.
TEST_F(DemoLeagueRowRulesTest, AnInvitationAnsweredYesIsAnsweredOnce) {
  giveZwiftId(kDemoInes, 5550133.0);
  const QString ask = QStringLiteral("34000000-0000-4000-8000-000000000002");  // Ridge Runners, by Zwift ID
  signInAs("newcomer@demo.qorvane.test");
  withdrawPending();  // her application to Coastline Velo: one waits at a time
  EXPECT_EQ(rpc("fn_answer_invite_ask", {{"p_expected", ask}, {"p_accept", true}}).toObject().value(u"outcome").toString(), "applied");
  EXPECT_EQ(rpc("fn_answer_invite_ask", {{"p_expected", ask}, {"p_accept", true}}).toObject().value(u"outcome").toString(), "invalid");
  for (const QJsonValue& v : rpc("fn_my_invite_asks", {}).toArray())
    EXPECT_NE(v.toObject().value(u"id").toString(), ask) << "no longer waiting for an answer";
  int toRidge = 0;
  for (const QJsonObject& a : readAll(QStringLiteral("team_applications")))
    toRidge += a.value(u"team_id").toString() == kDemoRidgeRunners && a.value(u"status").toString() == u"pending";
  EXPECT_EQ(toRidge, 1) << "one application, read where her applications are read";
  EXPECT_EQ(stored(QStringLiteral("team_expected"), QStringLiteral("id"), ask).first().value(u"status").toString(),
            "applied");
}

// An invitation's yes is no way round the one pending application: with
// hers to Coastline Velo waiting, the yes to Ridge Runners is refused in the
// direct application's words, files nothing and leaves the ask waiting.
TEST_F(DemoLeagueRowRulesTest, AnInvitationsYesKeepsOnePendingApplication) {
  giveZwiftId(kDemoInes, 5550133.0);
  const QString ask = QStringLiteral("34000000-0000-4000-8000-000000000002");  // Ridge Runners, by Zwift ID
  signInAs("newcomer@demo.qorvane.test");
  ASSERT_EQ(pendingOf(kDemoInes), 1);
  const qsizetype applications = backend.table(QStringLiteral("team_applications")).size();
  EXPECT_EQ(rpcFailure("fn_answer_invite_ask", {{"p_expected", ask}, {"p_accept", true}}),
            QStringLiteral("You have a pending application to Coastline Velo \u2014 withdraw it first."));
  EXPECT_EQ(backend.table(QStringLiteral("team_applications")).size(), applications);
  EXPECT_EQ(pendingOf(kDemoInes), 1);
  bool stillAsked = false;
  for (const QJsonValue& v : rpc("fn_my_invite_asks", {}).toArray()) stillAsked |= v.toObject().value(u"id").toString() == ask;
  EXPECT_TRUE(stillAsked) << "the ask waits for a yes she can give";
  EXPECT_EQ(stored(QStringLiteral("team_expected"), QStringLiteral("id"), ask).first().value(u"status").toString(),
            "invited");
}

// The procedures that dissolve a club, move a team's division and break a
// contract answer only whom they serve, and what they answer is done: each
// refusal leaves the rows as they were, each success has made its change.
TEST_F(DemoLeagueRowRulesTest, TheClubsActsRunTheirChecksAndMakeTheirChange) {
  const QString tomasContract = QStringLiteral("d560d6c0-0000-4000-8000-000000000002");
  const QString proTour = QStringLiteral("20000000-0000-4000-8000-000000000002");
  const auto team = [&](const QString& id) { return stored(QStringLiteral("teams"), QStringLiteral("id"), id).first(); };
  const auto contract = [&] { return stored(QStringLiteral("contracts"), QStringLiteral("id"), tomasContract).first(); };
  struct Refused {
    const char* account;  // "" signed out
    const char* procedure;
    QJsonObject args;
  };
  const Refused refused[] = {
      {"", "dissolve_club", {{"p_club", kDemoHarbour}}},
      {"newcomer", "dissolve_club", {{"p_club", kDemoHarbour}}},
      {"rider", "dissolve_club", {{"p_club", kDemoHarbour}}},
      {"", "fn_change_team_division", {{"p_team", kDemoRidgeRunners}, {"p_division", proTour}, {"p_reason", "x"}}},
      {"manager", "fn_change_team_division", {{"p_team", kDemoHarbour}, {"p_division", proTour}, {"p_reason", "x"}}},
      {"", "break_contract", {{"p_contract", tomasContract}}},
      {"manager", "break_contract", {{"p_contract", tomasContract}}},
      {"rider", "break_contract", {{"p_contract", tomasContract}}},  // 920 in his pouch, a clause of 2925
  };
  for (const Refused& c : refused) {
    SCOPED_TRACE(std::string(c.account) + " " + c.procedure);
    if (*c.account)
      signInAs((std::string(c.account) + "@demo.qorvane.test").c_str());
    else
      run(SupabaseService::client().auth().signOut());
    const QJsonArray teams = backend.table(QStringLiteral("teams"));
    const QJsonArray contracts = backend.table(QStringLiteral("contracts"));
    const QJsonArray ledger = backend.table(QStringLiteral("credit_ledger"));
    EXPECT_FALSE(rpcFailure(c.procedure, c.args).isEmpty()) << "refused";
    EXPECT_EQ(backend.table(QStringLiteral("teams")), teams);
    EXPECT_EQ(backend.table(QStringLiteral("contracts")), contracts);
    EXPECT_EQ(backend.table(QStringLiteral("credit_ledger")), ledger);
  }

  // The admin moves Ridge Runners; the rider, his pouch filled, buys himself out.
  asAdmin();
  rpc("fn_change_team_division", {{"p_team", kDemoRidgeRunners}, {"p_division", proTour}, {"p_reason", "Test"}});
  EXPECT_EQ(team(kDemoRidgeRunners).value(u"division_id").toString(), proTour);
  QJsonArray ledger = backend.table(QStringLiteral("credit_ledger"));
  ledger.append(QJsonObject{{"id", "gift"}, {"ts", "2027-01-01T00:00:00Z"}, {"amount_credits", 3000},
                            {"account_kind", "rider_free_agent_pouch"}, {"account_id", kDemoTomas},
                            {"reason", "admin_grant"}});
  backend.setTable(QStringLiteral("credit_ledger"), ledger);
  asRider();
  const qint64 pouch = rpc("credit_balance", {{"p_account_kind", "rider_free_agent_pouch"}, {"p_account_id", kDemoTomas}})
                           .toInteger();
  rpc("break_contract", {{"p_contract", tomasContract}});
  EXPECT_EQ(contract().value(u"status").toString(), "broken");
  EXPECT_EQ(rpc("credit_balance", {{"p_account_kind", "rider_free_agent_pouch"}, {"p_account_id", kDemoTomas}})
                .toInteger(),
            pouch - 2925)
      << "the clause paid from his pouch";
  for (const QJsonObject& r : stored(QStringLiteral("team_riders"), QStringLiteral("rider_id"), kDemoTomas))
    EXPECT_NE(r.value(u"status").toString(), "active") << "he has left the team";

  // The owner's dissolve dissolves.
  asManager();
  const QJsonObject answer = rpc("dissolve_club", {{"p_club", kDemoHarbour}}).toObject();
  EXPECT_TRUE(answer.contains(u"distributed"));
  EXPECT_TRUE(team(kDemoHarbour).value(u"dissolved_at").isString());
}

// The demo as its accounts use it: every stage of the team's season has the
// member's status (and no stage outside it), a division-limited race reads
// each team's eligibility by its division, a club entry books its fee and its
// refund, and a dissolved team's withdrawn enrolments count no more.
TEST_F(DemoLeagueRowRulesTest, TheDemosAnswersFollowItsRows) {
  const QString firstStage = QStringLiteral("40000000-0000-4000-8000-00000000000");
  for (const char* account : {"manager", "rider"}) {
    signInAs((std::string(account) + "@demo.qorvane.test").c_str());
    for (int n = 1; n <= 8; ++n) {
      SCOPED_TRACE(std::string(account) + " stage " + std::to_string(n));
      const QString stage = firstStage + QString::number(n);
      const QJsonObject status = rpc("fn_stage_my_status", {{"p_stage", stage}}).toObject();
      EXPECT_EQ(status.value(u"stage_id").toString(), stage);
      EXPECT_EQ(status.value(u"team").toObject().value(u"team_id").toString(), kDemoHarbour);
    }
  }
  signInAs("newcomer@demo.qorvane.test");
  EXPECT_TRUE(rpc("fn_stage_my_status", {{"p_stage", QString(firstStage + u'1')}}).isNull()) << "she rides for no team";

  // Division Cup — Cat A is for the first division: Harbour Flyers enter, Copper Valley is a tier below.
  const QString divisionCup = QStringLiteral("71000000-0000-4000-8000-0000000009a5");
  const auto eligibility = [&](const QString& team) {
    return rpc("fn_race_entry_eligibility", {{"p_team", team}, {"p_race", divisionCup}, {"p_rider", kDemoMara}})
        .toObject();
  };
  asManager();
  EXPECT_EQ(eligibility(kDemoHarbour).value(u"status").toString(), "eligible");
  const QJsonObject below = eligibility(QStringLiteral("30000000-0000-4000-8000-000000000005"));
  EXPECT_EQ(below.value(u"status").toString(), "category_blocked");
  EXPECT_EQ(below.value(u"tier_gap").toInt(), 1);

  // Midweek Tempo — Cat A: the club pays 100 for Tomas, and has it back on the cancel.
  const QString midweek = QStringLiteral("71000000-0000-4000-8000-0000000009a1");
  const QJsonObject club{{"p_account_kind", "club"}, {"p_account_id", kDemoHarbour}};
  const qint64 before = rpc("credit_balance", club).toInteger();
  const QString entry = rpc("enter_race", {{"p_race", midweek}, {"p_rider", kDemoTomas}}).toString();
  ASSERT_FALSE(entry.isEmpty());
  EXPECT_EQ(rpc("credit_balance", club).toInteger(), before - 100);
  rpc("cancel_race_entry", {{"p_entry", entry}});
  EXPECT_EQ(rpc("credit_balance", club).toInteger(), before);

  // After the dissolve, Seasons 4 and 5 count the seven teams left.
  rpc("dissolve_club", {{"p_club", kDemoHarbour}});
  asAdmin();
  for (const char* season : {"10000000-0000-4000-8000-000000000002", "10000000-0000-4000-8000-000000000005"}) {
    SCOPED_TRACE(season);
    EXPECT_EQ(rpc("fn_season_setup_status", {{"p_season", season}}).toObject().value(u"teams_placed").toInt(), 7);
  }
}

// One application waits at a time: a second one is refused while the first
// waits, and goes through once it is withdrawn.
TEST_F(DemoLeagueRowRulesTest, ARiderHoldsOnePendingApplicationAtATime) {
  giveZwiftId(kDemoInes, 5550133.0);
  signInAs("newcomer@demo.qorvane.test");
  ASSERT_EQ(pendingOf(kDemoInes), 1);  // to Coastline Velo
  EXPECT_EQ(apply(kDemoInes, kDemoHarbour), QStringLiteral("You have a pending application to Coastline Velo \u2014 withdraw it first."));
  EXPECT_EQ(pendingOf(kDemoInes), 1);
  drive(SupabaseService::client()
            .from(QStringLiteral("team_applications"))
            .update(QJsonObject{{"status", "withdrawn"}})
            .eq(QStringLiteral("rider_id"), kDemoInes)
            .eq(QStringLiteral("status"), QStringLiteral("pending"))
            .execute());
  EXPECT_EQ(apply(kDemoInes, kDemoHarbour), QString());
  EXPECT_EQ(pendingOf(kDemoInes), 1);
}

// Founding a team ends the founder's applications elsewhere.
TEST_F(DemoLeagueRowRulesTest, FoundingATeamEndsTheFoundersPendingApplications) {
  signInAs("newcomer@demo.qorvane.test");
  ASSERT_EQ(pendingOf(kDemoInes), 1);
  drive(EconomyService::instance().createTeamWithFounders(QStringLiteral("Fjord Riders"), QStringLiteral("FJR"),
                                                           QStringLiteral("regular"), std::nullopt, {}, {}));
  EXPECT_EQ(pendingOf(kDemoInes), 0);
  for (const QJsonObject& a : stored(QStringLiteral("team_applications"), QStringLiteral("rider_id"), kDemoInes))
    EXPECT_NE(a.value(u"status").toString(), u"pending");
}

}  // namespace
}  // namespace qor::test
