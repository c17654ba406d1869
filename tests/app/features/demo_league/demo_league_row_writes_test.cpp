// The local backend's writes and realtime keep the hosted rules on the demo
// league: each write below is one that another account, or the person
// himself past what the rules give him, tries through the REST tables, and
// each is refused (42501) or reaches no row, leaving the table as it was;
// each realtime row change reaches only the subscribers who may read it.
#include "app/core/backend/supabase_service.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/realtime_channel.h"
#include "lib/backend/realtime_client.h"
#include "lib/backend/realtime_socket.h"
#include "lib/backend/rest_table.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "tests/app/features/demo_league/demo_league_rows_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qor::test {
namespace {

// Signs in as one demo account after another, sends writes, reads and realtime subscriptions
// through the client, and holds the results against the rows the fake backend stores. Writes go
// through settleWrite, which turns each into a code and a row count; backend.table then shows the
// stored rows directly, whatever the account may read. The row a rule speaks of must be readable
// in the store, so each test signs in first and takes its snapshot before it writes. The realtime
// tests subscribe, wait until the backend counts the subscriber, send rows, and end on a row the
// account may read.
const QString kMaraTomas = QStringLiteral("da000000-0000-4000-8000-000000000001");

// Adds nothing to the fixture; it gives these tests a suite name of their own, so they can be
// filtered apart from other tests built on DemoLeagueRowsTest.
class DemoLeagueRowWritesTest : public DemoLeagueRowsTest {};

// Each write tried as an account the rules do not give it to. "refused": the
// hosted backend answers 42501; "no row": the update or delete reaches none.
TEST_F(DemoLeagueRowWritesTest, EachWritePastTheRulesIsRefusedAndChangesNothing) {
  // Picks the client call the loop below makes for a case. Upsert stands apart from Insert because
  // naming a stored id could turn it into an overwrite of that row.
  enum class Kind { Insert, Upsert, Update, Remove };
  // Filled by position in the table below, so a field added or moved here shifts the values in
  // each entry. Update and Remove entries name their rows in `where`; Insert and Upsert entries
  // leave it empty.
  struct Case {
    const char* account;
    // Shown in the trace of a failing case and nowhere else; it decides nothing about what is sent
    // or expected.
    const char* rule;
    Kind kind;
    const char* table;
    // Not read for Remove, whose entries pass an empty object.
    QJsonObject body;
    // Column and value pairs, each added as an equality filter, so a row has to match all of them
    // to be reached.
    QList<std::pair<const char*, QString>> where;
    bool refused;  // else: no row reached
  };
  // Shared by three cases: the newcomer, the rider and the manager. It names Mara as the bidder,
  // so in the manager's case the offer is in the sender's own name and is still refused, which
  // shows that the direct insert itself is closed and not just an offer made in someone else's
  // name.
  const QJsonObject anOffer{{"from_club_id", kDemoHarbour}, {"to_club_id", kDemoRidgeRunners}, {"rider_id", kDemoTomas},
                            {"offered_fee", 500},       {"seasons", 2},                {"status", "pending"},
                            {"offered_by", kDemoMara}};
  // The `refused` flag tells two kinds of protection apart. A write to a closed table or column is
  // answered with 42501 even on the person's own row: Ines setting her own market_value to 999999.
  // An update of a permitted column on a row that is not hers finds nothing to change: Ines
  // setting display_name on Tomas's row gives no code and 0 rows. A new entry needs the flag that
  // fits its rule, since the loop checks for one outcome or the other.
  const Case cases[] = {
      {"newcomer", "rider_roles: written by the admin tools only", Kind::Insert, "rider_roles",
       QJsonObject{{"rider_id", kDemoInes}, {"role", "admin"}, {"scope_type", "league"}, {"scope_id", QJsonValue::Null}},
       {}, true},
      {"manager", "rider_roles: written by the admin tools only", Kind::Update, "rider_roles",
       QJsonObject{{"role", "admin"}}, {{"rider_id", kDemoMara}}, true},
      {"suspended", "team_riders: rosters change through the procedures only", Kind::Insert, "team_riders",
       QJsonObject{{"rider_id", kDemoViggo}, {"team_id", kDemoStonebridge}, {"status", "active"}, {"role", "rider"}}, {}, true},
      {"manager", "team_riders: rosters change through the procedures only", Kind::Update, "team_riders",
       QJsonObject{{"status", "released"}}, {{"rider_id", kDemoTomas}}, true},
      {"manager", "team_riders: rosters change through the procedures only", Kind::Remove, "team_riders", {},
       {{"rider_id", kDemoTomas}}, true},
      {"suspended", "riders.banned_at: kept by the server", Kind::Update, "riders",
       QJsonObject{{"banned_at", QJsonValue::Null}}, {{"id", kDemoViggo}}, true},
      {"newcomer", "riders.market_value: kept by the server", Kind::Update, "riders",
       QJsonObject{{"market_value", 999999}}, {{"id", kDemoInes}}, true},
      {"newcomer", "riders.is_verified: kept by the server", Kind::Update, "riders",
       QJsonObject{{"is_verified", true}}, {{"id", kDemoInes}}, true},
      {"newcomer", "riders: a rider updates his own row only", Kind::Update, "riders",
       QJsonObject{{"display_name", "Taken over"}}, {{"id", kDemoTomas}}, false},
      {"newcomer", "riders: no rider deletes a profile", Kind::Remove, "riders", {}, {{"id", kDemoTomas}}, true},
      {"newcomer", "riders.zwift_id: set by the claim procedures", Kind::Update, "riders",
       QJsonObject{{"zwift_id", 5550133}}, {{"id", kDemoInes}}, true},
      {"newcomer", "riders.zrs: kept by the server", Kind::Update, "riders", QJsonObject{{"zrs", 990}}, {{"id", kDemoInes}},
       true},
      {"newcomer", "riders.qor_score: kept by the server", Kind::Update, "riders", QJsonObject{{"qor_score", 99}},
       {{"id", kDemoInes}}, true},
      {"suspended", "riders.is_free_agent: kept by the server", Kind::Update, "riders",
       QJsonObject{{"is_free_agent", true}}, {{"id", kDemoViggo}}, true},
      {"newcomer", "riders_private: written through the account's procedures", Kind::Update, "riders_private",
       QJsonObject{{"email", "mine@example.com"}}, {{"id", kDemoMara}}, true},
      {"newcomer", "riders_private: written through the account's procedures", Kind::Remove, "riders_private", {},
       {{"id", kDemoMara}}, true},
      {"suspended", "riders_private.ban_reason: kept by the server", Kind::Update, "riders_private",
       QJsonObject{{"ban_reason", QJsonValue::Null}}, {{"id", kDemoViggo}}, true},
      {"newcomer", "transfer_offers: made through the offer procedures", Kind::Insert, "transfer_offers", anOffer, {},
       true},
      {"rider", "transfer_offers: made through the offer procedures", Kind::Insert, "transfer_offers", anOffer, {},
       true},
      {"manager", "transfer_offers: the bidding club cannot set its own offer accepted", Kind::Update,
       "transfer_offers", QJsonObject{{"status", "accepted"}}, {{"from_club_id", kDemoHarbour}}, true},
      {"manager", "transfer_offers: made through the offer procedures", Kind::Insert, "transfer_offers", anOffer, {},
       true},
      {"rider", "renewal_offers: made through the renewal procedures", Kind::Insert, "renewal_offers",
       QJsonObject{{"club_id", kDemoHarbour}, {"rider_id", kDemoTomas}, {"seasons", 5}, {"status", "pending"}}, {}, true},
      {"rider", "release_requests: through their procedures", Kind::Insert, "release_requests",
       QJsonObject{{"team_id", kDemoHarbour}, {"rider_id", kDemoTomas}, {"reason", "x"}, {"status", "accepted"}}, {}, true},
      {"rider", "release_requests: through their procedures", Kind::Update, "release_requests",
       QJsonObject{{"status", "accepted"}}, {{"rider_id", kDemoTomas}}, true},
      {"newcomer", "discord_links: linked through the linking function", Kind::Insert, "discord_links",
       QJsonObject{{"rider_id", kDemoMara}, {"linked_at", "2027-01-01T10:00:00Z"}}, {}, true},
      {"newcomer", "discord_links: linked through the linking function", Kind::Insert, "discord_links",
       QJsonObject{{"rider_id", kDemoInes}, {"linked_at", "2027-01-01T10:00:00Z"}}, {}, true},
      {"newcomer", "credit_ledger: booked by the procedures only", Kind::Insert, "credit_ledger",
       QJsonObject{{"account_kind", "rider_free_agent_pouch"}, {"account_id", kDemoInes}, {"amount_credits", 1000000},
                   {"reason", "gift"}},
       {}, true},
      {"suspended", "contracts: signed through the signing procedures", Kind::Insert, "contracts",
       QJsonObject{{"rider_id", kDemoViggo}, {"club_id", kDemoHarbour}, {"status", "active"}, {"annual_salary_credits", 1}},
       {}, true},
      {"suspended", "team_riders: rosters change through the procedures only", Kind::Insert, "team_riders",
       QJsonObject{{"rider_id", kDemoViggo}, {"team_id", kDemoHarbour}, {"status", "active"}, {"role", "rider"}}, {}, true},
      {"manager", "contracts: released through the procedures only", Kind::Update, "contracts",
       QJsonObject{{"status", "released"}}, {{"rider_id", kDemoTomas}}, true},
      {"newcomer", "teams: founded through its procedure", Kind::Upsert, "teams",
       QJsonObject{{"id", kDemoHarbour}, {"owner_id", kDemoInes}}, {}, true},
      {"newcomer", "teams: founded through its procedure", Kind::Insert, "teams",
       QJsonObject{{"name", "Ines Velo"}, {"tag", "IVL"}}, {}, true},
      {"manager", "teams.owner_id: kept by the server", Kind::Update, "teams", QJsonObject{{"owner_id", kDemoInes}},
       {{"id", kDemoHarbour}}, true},
      {"manager", "teams.total_points: kept by the server", Kind::Update, "teams", QJsonObject{{"total_points", 9999}},
       {{"id", kDemoHarbour}}, true},
      {"manager", "teams.career_winnings: kept by the server", Kind::Update, "teams",
       QJsonObject{{"career_winnings", 9999}}, {{"id", kDemoHarbour}}, true},
      {"manager", "teams.division_id: kept by the server", Kind::Update, "teams", QJsonObject{{"division_id", "d1"}},
       {{"id", kDemoHarbour}}, true},
      {"manager", "teams: dissolved through its procedure", Kind::Remove, "teams", {}, {{"id", kDemoHarbour}}, true},
      {"newcomer", "teams: the owner edits the team's own fields", Kind::Update, "teams",
       QJsonObject{{"name", "Taken over"}}, {{"id", kDemoHarbour}}, false},
      {"rider", "messages: an update keeps its sender", Kind::Update, "messages", QJsonObject{{"sender_id", kDemoInes}},
       {{"conversation_id", kMaraTomas}, {"sender_id", kDemoTomas}}, true},
      {"manager", "messages: the sender alone edits a message", Kind::Update, "messages",
       QJsonObject{{"body", "Not what Tomas wrote"}}, {{"conversation_id", kMaraTomas}, {"sender_id", kDemoTomas}}, false},
      {"newcomer", "messages: sent by a member of the conversation", Kind::Insert, "messages",
       QJsonObject{{"conversation_id", kMaraTomas}, {"sender_id", kDemoInes}, {"body", "Hi both"}}, {}, true},
      {"rider", "messages: sent as the sender himself", Kind::Insert, "messages",
       QJsonObject{{"conversation_id", kMaraTomas}, {"sender_id", kDemoMara}, {"body", "Tomas starts"}}, {}, true},
      {"newcomer", "notifications: written by the backend only", Kind::Insert, "notifications",
       QJsonObject{{"rider_id", kDemoTomas}, {"title", "Your contract"}, {"body", "Sign here"}}, {}, true},
      {"rider", "notification_preferences: an update keeps the row the writer's own", Kind::Update,
       "notification_preferences", QJsonObject{{"rider_id", kDemoInes}}, {{"rider_id", kDemoTomas}}, true},
      {"newcomer", "league_settings: league admins only", Kind::Update, "league_settings",
       QJsonObject{{"maintenance_mode", true}}, {{"id", "default"}}, false},
      {"manager", "system_announcements: league admins only", Kind::Insert, "system_announcements",
       QJsonObject{{"message", "Free credits"}, {"kind", "banner"}, {"created_by", kDemoMara}}, {}, true},
      {"newcomer", "consent_events: recorded by the consent procedure", Kind::Insert, "consent_events",
       QJsonObject{{"rider_id", kDemoInes}, {"type", "public_page"}, {"granted", true}}, {}, true},
      {"newcomer", "admin_audit_log: written by the admin tools only", Kind::Insert, "admin_audit_log",
       QJsonObject{{"action", "ban"}, {"rider_id", kDemoTomas}, {"actor_id", kDemoInes}}, {}, true},
      {"newcomer", "rider_statuses: each rider writes his own presence", Kind::Update, "rider_statuses",
       QJsonObject{{"status", "offline"}}, {{"rider_id", kDemoMara}}, false},
      {"newcomer", "team_applications: the rider may only withdraw a pending one", Kind::Update, "team_applications",
       QJsonObject{{"status", "accepted"}}, {{"rider_id", kDemoInes}, {"status", "pending"}}, true},
      {"newcomer", "team_applications: a withdrawal writes only its status", Kind::Update, "team_applications",
       QJsonObject{{"status", "withdrawn"}, {"team_id", kDemoHarbour}}, {{"rider_id", kDemoInes}, {"status", "pending"}},
       true},
      {"newcomer", "team_applications: a withdrawal writes only its status", Kind::Update, "team_applications",
       QJsonObject{{"status", "withdrawn"}, {"answers", QJsonObject{{"why", "rewritten"}}}},
       {{"rider_id", kDemoInes}, {"status", "pending"}}, true},
      {"newcomer", "team_applications: filed pending by the rider himself", Kind::Insert, "team_applications",
       QJsonObject{{"rider_id", kDemoTomas}, {"team_id", kDemoRidgeRunners}, {"status", "pending"}}, {}, true},
  };
  // The cases run against one backend without a reset between them, so a write that slips through
  // also changes what later cases start from. When several fail together, look at the first one.
  for (const Case& c : cases) {
    const QString table = QString::fromLatin1(c.table);
    // The expectations below sit on the same lines for each case, so without this trace a failure
    // would not say which account and rule it belongs to.
    SCOPED_TRACE(std::string(c.account) + ": " + c.rule);
    // The joined string is a temporary that lives until this statement ends, which is long enough
    // for the pointer handed to the call.
    signInAs((std::string(c.account) + "@demo.qorvane.test").c_str());
    readAll(table);  // what signing in set going has landed before the table is taken
    // Taken from the store and not over REST, so a change to a row this account cannot read would
    // show up too. It has to follow the sign-in and the read above, or their own changes would be
    // blamed on the write.
    const QJsonArray before = backend.table(table);
    const backend::RestTable target = SupabaseService::client().from(table);
    // Used by the upsert alone. That case sends Harbour's id, which is already stored, so the
    // conflict on id makes it an attempt to overwrite the club's owner_id with Ines.
    backend::UpsertOptions byId;
    byId.onConflict = QStringLiteral("id");
    // Remove is the fallback branch, so a new Kind without a branch of its own here would be sent
    // as a delete.
    backend::RestQuery query = c.kind == Kind::Insert   ? target.insert(c.body)
                               : c.kind == Kind::Upsert ? target.upsert(c.body, byId)
                               : c.kind == Kind::Update ? target.update(c.body)
                                                        : target.remove();
    // Each call's result is assigned back so the filters add up. With {conversation_id, sender_id}
    // the update is aimed at Tomas's messages in that conversation, not at the whole conversation.
    for (const auto& [column, value] : c.where) query = query.eq(QString::fromLatin1(column), value);
    // Asking for the written rows back is what gives outcome.rows its meaning: settleWrite counts
    // the rows in the answer, so without the select a count of 0 would say nothing about how many
    // were reached.
    const Outcome outcome = settleWrite(query.select(QStringLiteral("*")).execute());
    if (c.refused) {
      // The exact code matters: a write turned away for another reason, such as an unknown column,
      // fails here instead of passing as a kept rule.
      EXPECT_EQ(outcome.code, QStringLiteral("42501"));
    } else {
      // Both checks are needed, because settleWrite also reports 0 rows for a refused write. The
      // empty code shows that the request itself was accepted.
      EXPECT_EQ(outcome.code, QString());
      EXPECT_EQ(outcome.rows, 0) << "no row reached";
    }
    // Compares whole rows and their order, so an added, removed, moved or edited row fails the
    // case, whatever code the client was given.
    EXPECT_EQ(backend.table(table), before) << "the table as it was";
  }
}

// The person's own writes that the app makes straight to the tables still
// pass: his profile, his presence, his preferences, his saved searches.
TEST_F(DemoLeagueRowWritesTest, ThePersonsOwnWritesStillGoThrough) {
  // The counterpart of the refusals above: rules tightened so far that the app's own direct writes
  // stop working would fail here. The four writes share this one session.
  signInAs("newcomer@demo.qorvane.test");
  // Counts the rows instead of looking at the code, since an update that the rules keep from its
  // row ends without a code and with 0 rows. The id filter matches one row, so 1 means her profile
  // was reached.
  EXPECT_EQ(settleWrite(SupabaseService::client()
                            .from(QStringLiteral("riders"))
                            .update(QJsonObject{{"bio", "Climbs for breakfast."}, {"location", "FI"}})
                            .eq(QStringLiteral("id"), kDemoInes)
                            .select(QStringLiteral("id"))
                            .execute())
                .rows,
            1);
  // These two tables are keyed here by the rider, so a second write for the same rider is meant to
  // replace the first row and not stand beside it.
  backend::UpsertOptions byRider;
  byRider.onConflict = QStringLiteral("rider_id");
  // Checks that the upsert was not refused; whether it added a row or replaced one makes no
  // difference here.
  EXPECT_EQ(settleWrite(SupabaseService::client()
                            .from(QStringLiteral("rider_statuses"))
                            .upsert(QJsonObject{{"rider_id", kDemoInes}, {"status", "busy"}}, byRider)
                            .select(QStringLiteral("rider_id"))
                            .execute())
                .code,
            QString());
  // One row comes back whether her preferences were already stored or are created by this call, so
  // the test does not depend on the demo data holding them.
  EXPECT_EQ(settleWrite(SupabaseService::client()
                            .from(QStringLiteral("notification_preferences"))
                            .upsert(QJsonObject{{"rider_id", kDemoInes}, {"mute_dm", true}}, byRider)
                            .select(QStringLiteral("rider_id"))
                            .execute())
                .rows,
            1);
  // This table names its owner in user_id, where the others in this test use rider_id or id. The
  // search itself is a nested object, so the insert also carries structured JSON.
  EXPECT_EQ(settleWrite(SupabaseService::client()
                            .from(QStringLiteral("scout_saved_searches"))
                            .insert(QJsonObject{{"user_id", kDemoInes}, {"name", "Climbers"}, {"spec", QJsonObject{{"query", "climb"}}}})
                            .select(QStringLiteral("user_id"))
                            .execute())
                .rows,
            1);
  // The rider's own rights stay where they were.
  EXPECT_EQ(count(QStringLiteral("rider_roles"), QStringLiteral("rider_id"), kDemoInes), 0);
}

// One application waits at a time, the request's own rows counted; by an
// update the rider only withdraws a pending application.
TEST_F(DemoLeagueRowWritesTest, ApplicationsKeepOnePendingAndTheRiderOnlyWithdraws) {
  // Written straight into the stored rows, because the rules refuse zwift_id when it comes over
  // REST, as the case table above checks with the same number. It is done before signing in, so
  // the session starts with the rider row already changed.
  giveZwiftId(kDemoInes, 5550133.0);
  signInAs("newcomer@demo.qorvane.test");
  // Her pending application to Coastline Velo withdrawn, the way is clear for one.
  ASSERT_EQ(settleWrite(SupabaseService::client()
                            .from(QStringLiteral("team_applications"))
                            .update(QJsonObject{{"status", "withdrawn"}})
                            .eq(QStringLiteral("rider_id"), kDemoInes)
                            .eq(QStringLiteral("status"), QStringLiteral("pending"))
                            .select(QStringLiteral("id"))
                            .execute())
                .rows,
            1);
  // Taken after the withdrawal, which changes a row's status and leaves the row in place, so this
  // is the number to hold once the three inserts have been refused.
  const qsizetype filed = backend.table(QStringLiteral("team_applications")).size();
  // Builds an application in Ines's own name, so an insert refused below cannot be put down to
  // filing for another rider.
  const auto to = [](const QString& team) {
    return QJsonObject{{"rider_id", kDemoInes}, {"team_id", team}, {"status", "pending"}};
  };
  // None of her applications is pending at this point, so the stored rows alone give no ground for
  // refusing. Each of the three would be the first if checked against the store by itself; the
  // refusal has to come from counting the rows of the request together.
  const Outcome three = settleWrite(SupabaseService::client()
                                        .from(QStringLiteral("team_applications"))
                                        .insert(QJsonArray{to(kDemoHarbour), to(kDemoHarbour), to(kDemoRidgeRunners)})
                                        .execute());
  // Any code will do here; what counts is that the request failed as a whole.
  EXPECT_FALSE(three.code.isEmpty()) << "three applications in one request";
  // The request is all or nothing: had the first application been kept and the other two dropped,
  // the size would be filed + 1.
  EXPECT_EQ(backend.table(QStringLiteral("team_applications")).size(), filed);

  // Reopening a withdrawn application reaches no row.
  const Outcome reopened = settleWrite(SupabaseService::client()
                                           .from(QStringLiteral("team_applications"))
                                           .update(QJsonObject{{"status", "pending"}})
                                           .eq(QStringLiteral("rider_id"), kDemoInes)
                                           .select(QStringLiteral("id"))
                                           .execute());
  // The update above has no status filter, so it is aimed at all of her applications, the
  // withdrawn one included. It ends like a write to a row outside her reach, with no code and no
  // rows, and not with 42501.
  EXPECT_EQ(reopened.code, QString());
  EXPECT_EQ(reopened.rows, 0);
  // Looks at the stored rows as well, since the client's count of 0 could not reveal a row that
  // was changed but not returned.
  for (const QJsonValue& v : backend.table(QStringLiteral("team_applications")))
    if (v.toObject().value(u"rider_id").toString() == kDemoInes) {
      EXPECT_NE(v.toObject().value(u"status").toString(), u"pending");
    }

  // One application goes through, and she may not accept it herself.
  EXPECT_EQ(settleWrite(SupabaseService::client()
                            .from(QStringLiteral("team_applications"))
                            .insert(to(kDemoHarbour))
                            .execute())
                .code,
            QString());
  // Aimed at the application just filed, which is pending and her own, so she can reach the row
  // and it is the new status that is refused. Compare the reopening above, where no row was
  // reached and no code came back.
  EXPECT_EQ(settleWrite(SupabaseService::client()
                            .from(QStringLiteral("team_applications"))
                            .update(QJsonObject{{"status", "accepted"}})
                            .eq(QStringLiteral("rider_id"), kDemoInes)
                            .eq(QStringLiteral("team_id"), kDemoHarbour)
                            .execute())
                .code,
            QStringLiteral("42501"));
  // Tallied over the store: each row adds 1 if it is both hers and accepted, otherwise 0. It
  // covers her earlier applications along with the new one.
  int accepted = 0;
  for (const QJsonValue& v : backend.table(QStringLiteral("team_applications")))
    accepted += v.toObject().value(u"rider_id").toString() == kDemoInes && v.toObject().value(u"status").toString() == u"accepted";
  EXPECT_EQ(accepted, 0);
}

// Teams and riders keep the hosted tables' columns: the owner's edit and the
// rider's own edit of a column of their own making is refused (PGRST204) and
// stores nothing that every later read would carry.
TEST_F(DemoLeagueRowWritesTest, TeamsAndRidersTakeNoColumnOfTheClientsMaking) {
  // Each account is one that may edit the row it is paired with, so a refusal has to come from the
  // column and not from who is asking.
  const struct {
    const char* account;
    const char* table;
    QString id;
  } cases[] = {
      {"manager", "teams", kDemoHarbour},
      {"newcomer", "riders", kDemoInes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    signInAs((std::string(c.account) + "@demo.qorvane.test").c_str());
    const QString table = QString::fromLatin1(c.table);
    // Has to be taken again for each case, after signing in, because the previous round ended with
    // a write that went through.
    const QJsonArray before = backend.table(table);
    // The value is 4096 characters long, so a backend that kept unknown columns would visibly
    // swell the row. The filter names a stored row, which means the update has something to write
    // to.
    const Outcome made = settleWrite(SupabaseService::client()
                                         .from(table)
                                         .update(QJsonObject{{"made_up_column", QString(4096, u'x')}})
                                         .eq(QStringLiteral("id"), c.id)
                                         .select(QStringLiteral("id"))
                                         .execute());
    // PostgREST's code for a column the table does not have. It is told apart from 42501, which
    // would mean that the column is known but closed to this account.
    EXPECT_EQ(made.code, QStringLiteral("PGRST204"));
    EXPECT_EQ(backend.table(table), before);
    // A column of the table still goes through.
    const QJsonObject own = table == u"teams" ? QJsonObject{{"description", "Harbour born."}}
                                              : QJsonObject{{"bio", "Climbs for breakfast."}};
    // The control for the refusal above: same account, same row, a real column, and 1 row reached.
    // It must follow the comparison with `before`, because it does change the table.
    EXPECT_EQ(settleWrite(SupabaseService::client()
                              .from(table)
                              .update(own)
                              .eq(QStringLiteral("id"), c.id)
                              .select(QStringLiteral("id"))
                              .execute())
                  .rows,
              1);
  }
}

// The personal and internal tables read as the newcomer, who owns none of
// their rows but his own and holds no role: only his own rows, and no
// private rider row of anyone else, embedded or not.
TEST_F(DemoLeagueRowWritesTest, PrivateAndInternalTablesServeOnlyWhomThePoliciesName) {
  signInAs("newcomer@demo.qorvane.test");
  // Asks for the table without any filter, so the narrowing to one row is the backend's doing. The
  // size is asserted before first() is called, which must not be used on an empty list.
  const QList<QJsonObject> privateRows = readAll(QStringLiteral("riders_private"));
  ASSERT_EQ(privateRows.size(), 1);
  EXPECT_EQ(privateRows.first().value(u"id").toString(), kDemoInes);
  // Other riders still appear in the list, with the embedded part set to null. A key left out
  // altogether would fail too, since Qt gives an undefined value for it and isNull() is false for
  // that.
  for (const QJsonObject& r : readAll(QStringLiteral("riders"), QStringLiteral("id, riders_private(email)"))) {
    if (r.value(u"id").toString() == kDemoInes) continue;
    EXPECT_TRUE(r.value(u"riders_private").isNull()) << "another rider's private row, embedded";
  }
  // These tables may hold rows for several riders; what is checked is that each row served is
  // hers. An empty answer passes as well.
  for (const char* table : {"consent_events", "today_items", "rider_condition"})
    for (const QJsonObject& r : readAll(QString::fromLatin1(table)))
      EXPECT_EQ(r.value(u"rider_id").toString(), kDemoInes) << table;
  // Tables in which the newcomer has no rows to see, so the answer must be an empty list and not
  // an error.
  for (const char* table : {"admin_audit_log", "admin_jobs", "admin_console_health", "squad_moves",
                            "team_rider_conditions"})
    EXPECT_TRUE(readAll(QString::fromLatin1(table)).isEmpty()) << table;

  // The manager: her own to-dos, her team's squad moves and conditions.
  asManager();
  // Compared with the stored count and not a fixed number, so the demo data can gain to-dos
  // without breaking the test.
  EXPECT_EQ(readAll(QStringLiteral("today_items")).size(),
            count(QStringLiteral("today_items"), QStringLiteral("rider_id"), kDemoMara));
  // Makes sure there is something to check, as the loop on the next line would pass on an empty
  // list.
  EXPECT_GT(readAll(QStringLiteral("squad_moves")).size(), 0);
  for (const QJsonObject& r : readAll(QStringLiteral("squad_moves"))) EXPECT_EQ(r.value(u"team_id").toString(), kDemoHarbour);
  // The stored count takes in Tomas's rows alone, so a row served to her for another rider as well
  // would make the sizes differ.
  EXPECT_EQ(readAll(QStringLiteral("rider_condition")).size(),
            count(QStringLiteral("rider_condition"), QStringLiteral("rider_id"), kDemoTomas))
      << "the condition of the rider on her team";
  // Managing a club is not a league role: she is served none of the audit log, while the admin
  // below is served the whole of it.
  EXPECT_TRUE(readAll(QStringLiteral("admin_audit_log")).isEmpty());

  // League admins read the league's own records; nobody signed out reads a private row.
  asAdmin();
  // Equal sizes mean that nothing is held back from the admin. The newcomer's empty answers above
  // therefore come from the rules and not from a table that cannot be read.
  EXPECT_EQ(readAll(QStringLiteral("admin_audit_log")).size(), backend.table(QStringLiteral("admin_audit_log")).size());
  EXPECT_EQ(readAll(QStringLiteral("admin_jobs")).size(), backend.table(QStringLiteral("admin_jobs")).size());
  EXPECT_EQ(readAll(QStringLiteral("riders_private")).size(), backend.table(QStringLiteral("riders_private")).size());
  // Run to its end before the next read, so that the read goes out without the admin's session.
  run(SupabaseService::client().auth().signOut());
  EXPECT_TRUE(readAll(QStringLiteral("riders_private")).isEmpty());
}

// A row change goes only to the subscribers who may read the row: the
// newcomer, listening to every message and notification, gets her own
// notification but not the manager's message to Tomas nor Tomas's notification.
TEST_F(DemoLeagueRowWritesTest, RealtimeRowChangesReachOnlyWhoMayReadTheRow) {
  // Set before the channel is opened, so that its socket comes from the library the test build
  // names.
  backend::realtime_socket::setLibraryForTesting(QStringLiteral(QOR_TEST_REALTIME_SOCKET_LIBRARY));
  signInAs("newcomer@demo.qorvane.test");
  QObject context;
  // The handlers below append to this list by reference, so it has to outlive the channel's
  // deliveries; the channel is removed at the end of the test.
  QList<backend::PostgresChange> received;
  // The backend knows this channel under the topic "realtime:everything", the name the subscriber
  // count is asked for below.
  backend::RealtimeChannel* channel = SupabaseService::client().realtime().channel(QStringLiteral("everything"));
  for (const char* table : {"messages", "notifications"})
    channel->onPostgresChanges(QStringLiteral("*"), QStringLiteral("public"), QString::fromLatin1(table), {}, &context,
                               [&](const backend::PostgresChange& change) { received.append(change); });
  channel->subscribe();
  // Rows emitted before the backend has the subscriber would reach nobody, and the test could then
  // not tell a filtered row from a missed one.
  ASSERT_TRUE(waitUntil([&] { return backend.realtime().subscriberCount(QStringLiteral("realtime:everything")) == 1; }));

  // The manager writes to Tomas, as her own client would.
  FakeRequest send;
  // Handed to the backend directly under Mara's id, so the message is hers while the client under
  // test stays signed in as the newcomer.
  send.method = "POST";
  send.path = QStringLiteral("/rest/v1/messages");
  send.userId = kDemoMara;
  send.body = QJsonDocument(QJsonObject{{"conversation_id", kMaraTomas}, {"sender_id", kDemoMara}, {"body", "Team talk at 8"}})
                  .toJson(QJsonDocument::Compact);
  ASSERT_LT(backend.answer(send).status, 300);
  // Tomas's notification goes out before Ines's on purpose: hers is the marker that ends the wait,
  // so his has already had its turn by the time hers arrives.
  backend.realtime().emitRowChange(QStringLiteral("public"), QStringLiteral("notifications"), QStringLiteral("INSERT"),
                                   QJsonObject{{"id", "n-tomas"}, {"rider_id", kDemoTomas}, {"title", "Contract"}});
  backend.realtime().emitRowChange(QStringLiteral("public"), QStringLiteral("notifications"), QStringLiteral("INSERT"),
                                   QJsonObject{{"id", "n-ines"}, {"rider_id", kDemoInes}, {"title", "Welcome"}});
  // That a row does not arrive cannot be waited for, so the wait is for the row that must arrive,
  // and what came before it is examined afterwards.
  ASSERT_TRUE(waitUntil([&] {
    for (const backend::PostgresChange& c : received)
      if (c.record.value(u"id").toString() == u"n-ines") return true;
    return false;
  }));
  // Catches the message too: a messages row has no rider_id here, so it reads as an empty string,
  // which is not Ines's id.
  for (const backend::PostgresChange& c : received)
    EXPECT_EQ(c.record.value(u"rider_id").toString(), kDemoInes) << c.table.toStdString() << " row of someone else";
  run(SupabaseService::client().realtime().removeChannel(channel));
}

// A rider's notices and data exports go over realtime to him alone, as
// REST serves them: each account listens to both tables while the manager
// writes to Tomas (the backend's notice to him carries her message's text)
// and an export of Tomas's moves on; only Tomas hears of either.
TEST_F(DemoLeagueRowWritesTest, RealtimeNoticesAndExportsReachOnlyTheirRider) {
  backend::realtime_socket::setLibraryForTesting(QStringLiteral(QOR_TEST_REALTIME_SOCKET_LIBRARY));
  // Tomas is the "rider" account; the other five must hear nothing of his. Each round has its own
  // sign-in, list and channel, so nothing heard in one round counts in the next.
  for (const char* account : {"admin", "manager", "rider", "newcomer", "press", "suspended"}) {
    SCOPED_TRACE(account);
    signInAs((std::string(account) + "@demo.qorvane.test").c_str());
    // Read from the session, so accounts without an id constant, such as press, take part as well.
    // Signing in has to be complete by now, since the session is used without a check.
    const QString me = SupabaseService::client().auth().currentSession()->user.id;
    QObject context;
    QList<backend::PostgresChange> received;
    backend::RealtimeChannel* channel = SupabaseService::client().realtime().channel(QStringLiteral("private-rows"));
    for (const char* table : {"notifications", "data_export_jobs"})
      channel->onPostgresChanges(QStringLiteral("*"), QStringLiteral("public"), QString::fromLatin1(table), {},
                                 &context, [&](const backend::PostgresChange& change) { received.append(change); });
    channel->subscribe();
    // Expects exactly one subscriber, which depends on the previous round having removed its
    // channel of the same name.
    ASSERT_TRUE(
        waitUntil([&] { return backend.realtime().subscriberCount(QStringLiteral("realtime:private-rows")) == 1; }));

    // Sent in Mara's name in each round, her own included. The notice to Tomas is left to the
    // backend to raise from this message; the test emits no notifications row itself.
    FakeRequest send;
    send.method = "POST";
    send.path = QStringLiteral("/rest/v1/messages");
    send.userId = kDemoMara;
    send.body = QJsonDocument(QJsonObject{{"conversation_id", kMaraTomas}, {"sender_id", kDemoMara},
                                          {"body", "Keep this between us"}})
                    .toJson(QJsonDocument::Compact);
    ASSERT_LT(backend.answer(send).status, 300);
    // Emitted directly, as no write in this test leads to an export row. In Tomas's own round it
    // is rightly his, so the check below leaves it out.
    backend.realtime().emitRowChange(QStringLiteral("public"), QStringLiteral("data_export_jobs"),
                                     QStringLiteral("INSERT"),
                                     QJsonObject{{"id", "job-tomas"}, {"rider_id", kDemoTomas}, {"status", "pending"}});
    // A row of the account's own closes the round: everything before it has been sent.
    backend.realtime().emitRowChange(QStringLiteral("public"), QStringLiteral("data_export_jobs"),
                                     QStringLiteral("INSERT"),
                                     QJsonObject{{"id", "job-mine"}, {"rider_id", me}, {"status", "pending"}});
    ASSERT_TRUE(waitUntil([&] {
      for (const backend::PostgresChange& c : received)
        if (c.record.value(u"id").toString() == u"job-mine") return true;
      return false;
    }));
    // Holds a "table:body" entry for each foreign row, so a failure shows what leaked. An export
    // row has no body and appears as "data_export_jobs:".
    QStringList heard;
    for (const backend::PostgresChange& c : received)
      if (c.record.value(u"rider_id").toString() != me) heard << c.table + u':' + c.record.value(u"body").toString();
    EXPECT_TRUE(heard.isEmpty()) << heard.join(u", ").toStdString();
    const bool toldOfTheMessage = std::any_of(received.cbegin(), received.cend(), [](const backend::PostgresChange& c) {
      return c.table == u"notifications" && c.record.value(u"body").toString() == u"Keep this between us";
    });
    // Checked in both directions: Tomas must get the notice and the others must not. His round
    // proves that the message does raise one, which gives the silence in the other rounds its
    // meaning.
    EXPECT_EQ(toldOfTheMessage, me == kDemoTomas) << "the notice is Tomas's";
    // Needed before the round ends: the handlers write to this round's `received`, and the next
    // round opens a channel of the same name and expects to be its sole subscriber.
    run(SupabaseService::client().realtime().removeChannel(channel));
  }
}

}  // namespace
}  // namespace qor::test
