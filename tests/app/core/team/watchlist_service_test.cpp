// The team's rider watchlist over the real HTTP stack against the local
// backend's demo league: the table read and written directly, under its row
// rules, and the enriched list.
#include "app/core/team/watchlist_service.h"
#include "app/core/utils/record_format_error.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// Ids from the demo league. Greta is on this team's watchlist at the start and Tove is not, and
// the tests below rely on both.
const QString kTeam = QStringLiteral("30000000-0000-4000-8000-000000000001");
const QString kGreta = QStringLiteral("50000000-0000-4000-8000-000000000006");
const QString kTove = QStringLiteral("50000000-0000-4000-8000-000000000030");

class WatchlistServiceTest : public DemoLeagueServiceTest {
 protected:
  // The error a call failed with, as "<kind> <code> <message>"; "" when it succeeded.
  template <class T>
  QString failure(QCoro::Task<T> task) {
    // Settling turns a thrown error into a value, so refusals can be compared as text. An empty
    // code still gets its separator, hence the two spaces in "StateError  add: not authenticated".
    Settled<T> settled = run(qor::settle(std::move(task)), &clock);
    if (!settled.failure) return {};
    return withException<Error>(
        settled.failure, [](const Error& e) { return QStringList{e.kind(), e.code(), e.message()}.join(u' '); },
        QStringLiteral("?"));
  }
  // Looks straight into the backend's table, past the service and the row rules, so it also shows
  // rows the signed-in account cannot see.
  QJsonArray rowsOf(const QString& team, const QString& rider) const {
    QJsonArray rows;
    for (const QJsonValue& v : backend.table(QStringLiteral("rider_watchlist")))
      if (v.toObject().value("team_id").toString() == team && v.toObject().value("rider_id").toString() == rider)
        rows.append(v);
    return rows;
  }
  SupabaseWatchlistService service;
};

TEST_F(WatchlistServiceTest, TheStaffListTheTeamsWatchedRidersEnriched) {
  signInAs("manager@demo.qorvane.test");
  const QList<WatchEntry> list = drive(service.listFor(kTeam));
  QStringList names;
  for (const WatchEntry& e : list) names << e.displayName + u' ' + e.transferStatus;
  // Names are compared in sequence, so the order of the list is checked along with its content.
  EXPECT_EQ(names, (QStringList{"Greta Larsen open", "Sami Petit wants_out", "Yara Jansen open"}));
  EXPECT_EQ(list[0].riderId, kGreta);
  EXPECT_EQ(list[0].specialty, QStringLiteral("climber"));
  EXPECT_EQ(list[0].note, QStringLiteral("Climber for the hilly rounds"));
  // A rider without a note has no value here, not an empty text.
  EXPECT_FALSE(list[1].note);
  EXPECT_GT(list[0].riderV, 0);
  EXPECT_GT(list[0].contractSeasonsRemaining, 0);
  EXPECT_TRUE(drive(service.isWatched(kGreta, kTeam)));
  EXPECT_FALSE(drive(service.isWatched(kTove, kTeam)));
}

TEST_F(WatchlistServiceTest, AddAndRemoveEncodeTheirFilterValues) {
  signInAs("manager@demo.qorvane.test");
  // An id holding every character a filter value must not carry raw.
  const QString odd = QStringLiteral("rider,1&team_id=eq.x (\"Zoë\") #%");
  drive(service.add(odd, kTeam));
  ASSERT_EQ(rowsOf(kTeam, odd).size(), 1);
  // add is given no account, yet the row records who marked the rider.
  EXPECT_EQ(rowsOf(kTeam, odd)[0].toObject().value("marked_by"), QJsonValue("60000000-0000-4000-8000-000000000001"));
  EXPECT_TRUE(drive(service.isWatched(odd, kTeam)));
  // The latest table request is the isWatched read just above. Its undecoded query is checked,
  // since decoding would bring the raw characters back either way.
  const FakeRequest read = tableRequests(QStringLiteral("rider_watchlist")).last();
  EXPECT_FALSE(read.rawQuery.contains("&team_id=eq.x")) << read.rawQuery.toStdString();
  EXPECT_FALSE(read.rawQuery.contains(' ')) << read.rawQuery.toStdString();
  EXPECT_FALSE(drive(service.isWatched(QStringLiteral("rider"), kTeam))) << "no prefix or pattern match";

  // Watching him again keeps his one row and the note the staff wrote.
  QJsonArray rows = backend.table(QStringLiteral("rider_watchlist"));
  // The array and its objects are copies, so the changed row is put back into the array and the
  // whole table is set again.
  for (qsizetype i = 0; i < rows.size(); ++i)
    if (rows[i].toObject().value("rider_id") == QJsonValue(odd)) {
      QJsonObject row = rows[i].toObject();
      row.insert("note", "keep an eye");
      rows[i] = row;
    }
  backend.setTable(QStringLiteral("rider_watchlist"), rows);
  // The note set by hand would be lost if a second add overwrote the row, and the size check would
  // catch a duplicate.
  drive(service.add(odd, kTeam));
  ASSERT_EQ(rowsOf(kTeam, odd).size(), 1);
  EXPECT_EQ(rowsOf(kTeam, odd)[0].toObject().value("note"), QJsonValue("keep an eye"));

  // remove takes the team first and then the rider, the reverse of add and isWatched. Both are
  // strings, so swapped arguments would still compile.
  drive(service.remove(kTeam, odd));
  EXPECT_TRUE(rowsOf(kTeam, odd).isEmpty());
  EXPECT_EQ(rowsOf(kTeam, kGreta).size(), 1) << "only that rider's row goes";
  EXPECT_FALSE(drive(service.isWatched(odd, kTeam)));
  drive(service.remove(kTeam, odd));  // not on the list: still a success
  EXPECT_EQ(drive(service.listFor(kTeam)).size(), 3);
}

TEST_F(WatchlistServiceTest, TheBackendRefusesRidersAndStrangers) {
  // Signed out, add fails before any request, with a StateError. listFor instead reports 42501,
  // PostgreSQL's code for insufficient privilege.
  EXPECT_EQ(failure(service.add(kTove, kTeam)), QStringLiteral("StateError  add: not authenticated"));
  EXPECT_TRUE(tableRequests(QStringLiteral("rider_watchlist")).isEmpty()) << "nothing is sent";
  EXPECT_TRUE(failure(service.listFor(kTeam)).contains(QStringLiteral("42501")));

  signInAs("rider@demo.qorvane.test");
  EXPECT_TRUE(failure(service.listFor(kTeam)).contains(QStringLiteral("42501")));
  EXPECT_TRUE(failure(service.add(kTove, kTeam)).contains(QStringLiteral("42501")));
  EXPECT_TRUE(rowsOf(kTeam, kTove).isEmpty());
  // A hidden row looks the same as a missing one, so the rider gets false and not an error,
  // although Greta is on the list.
  EXPECT_FALSE(drive(service.isWatched(kGreta, kTeam))) << "the team's rows are the staff's to see";
  // No error here either: the rider can see no such row, so to him the removal looks like one with
  // nothing to remove. The row count is what proves the delete had no effect.
  drive(service.remove(kTeam, kGreta));
  EXPECT_EQ(rowsOf(kTeam, kGreta).size(), 1) << "a rider's delete touches nothing";
}

TEST_F(WatchlistServiceTest, ADeleteThatTookNoRowIsLookedAtAgain) {
  signInAs("manager@demo.qorvane.test");
  // The delete answers no rows, as row security answers a refused one.
  backend.onRoute("DELETE", QStringLiteral("/rest/v1/rider_watchlist"),
                  [](const FakeRequest&) { return std::optional<FakeReply>(FakeReply::json(QJsonArray())); });
  // The delete took nothing while the row can still be read, which is reported as a refusal with
  // 42501.
  const QString refused = failure(service.remove(kTeam, kGreta));
  EXPECT_TRUE(refused.contains(QStringLiteral("42501"))) << refused.toStdString();
  // This header asks for the deleted rows in the reply. Without them, a delete that took no row
  // could not be told from one that did.
  EXPECT_TRUE(tableRequests(QStringLiteral("rider_watchlist")).first().header("Prefer").contains("return=representation"));
  // The same empty reply counts as success here, because Tove has no row to be found afterwards.
  EXPECT_EQ(failure(service.remove(kTeam, kTove)), QString()) << "not on the list: nothing to remove";
}

TEST_F(WatchlistServiceTest, RowsReadStrictly) {
  // Nulls and missing fields fall back to defaults, while fractions are cut toward zero: 71.9
  // gives 71, and -12.5 gives -12 where rounding down would give -13.
  const WatchEntry defaults = WatchEntry::fromRow(QJsonObject{{"rider_id", "r1"},
                                                              {"display_name", QJsonValue()},
                                                              {"transfer_status", QJsonValue()},
                                                              {"is_free_agent", QJsonValue()},
                                                              {"rider_v", 71.9},
                                                              {"current_form", -12.5}});
  EXPECT_EQ(defaults.displayName, QStringLiteral("Unknown"));
  EXPECT_EQ(defaults.transferStatus, QStringLiteral("settled"));
  EXPECT_FALSE(defaults.isFreeAgent);
  EXPECT_EQ(defaults.riderV, 71);
  EXPECT_EQ(defaults.currentForm, -12);
  EXPECT_EQ(defaults.contractSeasonsRemaining, 0);
  // rider_id is required, and a value of the wrong type is refused, not converted: "71" is no
  // number and "true" is no boolean.
  const QJsonObject bad[] = {{}, {{"rider_id", 7}}, {{"rider_id", "r"}, {"rider_v", "71"}},
                             {{"rider_id", "r"}, {"is_free_agent", "true"}}, {{"rider_id", "r"}, {"note", 3}}};
  for (const QJsonObject& row : bad) EXPECT_THROW(WatchEntry::fromRow(row), RecordFormatError) << QJsonDocument(row).toJson().toStdString();

  signInAs("manager@demo.qorvane.test");
  // A null answer means an empty list, but an object in place of the array is a format error, as
  // is a single bad row.
  backend.setRpcResult("fn_watchlist_enriched", QJsonValue());
  EXPECT_TRUE(drive(service.listFor(kTeam)).isEmpty());
  backend.setRpcResult("fn_watchlist_enriched", QJsonArray{QJsonObject{{"rider_id", 5}}});
  EXPECT_TRUE(failure(service.listFor(kTeam)).startsWith(QStringLiteral("FormatException")));
  backend.setRpcResult("fn_watchlist_enriched", QJsonObject{});
  EXPECT_TRUE(failure(service.listFor(kTeam)).startsWith(QStringLiteral("FormatException")));
}

}  // namespace
}  // namespace qor::test
