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
