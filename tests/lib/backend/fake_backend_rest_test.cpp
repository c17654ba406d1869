// The fake backend's REST side: reads, writes, procedures and edge functions.
#include "tests/lib/backend/fake_backend_test_client.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/harness/test_helpers.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QUuid>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// Checks the fake backend's REST answers against a small set of riders and teams that each test
// gets afresh. A request goes out through get() or send(), and the test compares status, JSON body
// or error code. Tests of writes also read backend.table(), which shows the stored rows whatever
// the client may see. Many expected ids and counts follow from the values in riders(), so a change
// there reaches most of the tests.
QJsonArray riders() {
  // Details the tests lean on: Cleo's points are null, the second name holds a comma and starts in
  // lower case, and the three joined values spell their time zone differently. In time order the
  // riders are 2, 3, 1.
  return QJsonArray{
      QJsonObject{{"id", 1},
                  {"name", "Ann"},
                  {"team_id", 1},
                  {"points", 120},
                  {"active", true},
                  {"joined", "2026-01-03T10:00:00+00:00"},
                  {"stats", QJsonObject{{"ftp", 250}}}},
      QJsonObject{{"id", 2},
                  {"name", "ben, jr."},
                  {"team_id", 1},
                  {"points", 95},
                  {"active", false},
                  {"joined", "2026-01-01T10:00:00Z"},
                  {"stats", QJsonObject{{"ftp", 300}}}},
      QJsonObject{{"id", 3},
                  {"name", "Cleo"},
                  {"team_id", 2},
                  {"points", QJsonValue::Null},
                  {"active", true},
                  {"joined", "2026-01-02 10:00:00+00"},
                  {"stats", QJsonObject{{"ftp", 200}}}},
  };
}

// Reduces a reply to its ids in row order, so one comparison covers both which rows came back and
// how they were sorted. A body that is not an array, such as an error object, gives an empty list;
// a row without an id counts as 0.
QList<int> ids(const QJsonValue& rows) {
  QList<int> out;
  for (const QJsonValue& row : rows.toArray()) out.append(row["id"].toInt());
  return out;
}

class FakeBackendRestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(backend.listen());
    backend.setTable("riders", riders());
    backend.setTable(
        "teams", QJsonArray{QJsonObject{{"id", 1}, {"name", "Flyers"}}, QJsonObject{{"id", 2}, {"name", "Runners"}}});
  }

  // A missing reply becomes a default RawResponse, so the test goes on to its own checks instead
  // of reading an empty optional.
  RawResponse get(const QByteArray& target, FakeHeaderList headers = {}) {
    auto reply = client.request("GET", target, {}, headers);
    return reply.value_or(RawResponse{});
  }
  RawResponse send(const QByteArray& method, const QByteArray& target, const QJsonValue& body,
                   FakeHeaderList headers = {}) {
    return client.json(method, target, body, headers).value_or(RawResponse{});
  }

  FakeBackend backend;
  // Declared after backend, which it is built from, and so destroyed before it. It is also built
  // before SetUp calls listen(), so it can only rely on the backend's address once a request is
  // sent.
  RawHttpClient client{backend};
};

TEST_F(FakeBackendRestTest, FiltersCombineAsPostgrestDoes) {
  struct Case {
    QByteArray query;
    QList<int> expected;
  };
  // Targets are percent-encoded: %22 is a quote, %3E is ">" and %25 is "%". The quotes in the
  // in-list keep "ben, jr." one value despite its comma. In the joined case rider 2, at 10:00 the
  // same day, falls before the 12:00 limit, while riders 1 and 3 pass although their timestamps
  // are written differently.
  const QList<Case> cases = {
      {"id=eq.2", {2}},
      {"points=neq.95", {1}},  // null passes no comparison
      {"points=gt.95", {1}},
      {"points=gte.95", {1, 2}},
      {"points=lt.120", {2}},
      {"points=lte.120", {1, 2}},
      {"name=in.(Ann,%22ben,%20jr.%22)", {1, 2}},
      {"points=is.null", {3}},
      {"points=not.is.null", {1, 2}},
      {"active=is.true", {1, 3}},
      {"active=eq.false", {2}},
      {"id=not.eq.1", {2, 3}},
      {"name=like.*e*", {2, 3}},
      {"name=ilike.c%25", {3}},
      {"stats-%3E%3Eftp=gte.250", {1, 2}},
      {"joined=gt.2026-01-01T12:00:00Z", {1, 3}},
      {"or=(points.gt.100,name.eq.Cleo)", {1, 3}},
      {"or=(id.eq.1,and(team_id.eq.1,active.is.false))", {1, 2}},
      {"team_id=eq.1&active=is.true", {1}},
  };
  for (const Case& c : cases) {
    // The fixed order=id keeps the expected lists ascending, so a case fails only over which rows
    // match.
    const RawResponse reply = get("/rest/v1/riders?select=id&order=id&" + c.query);
    EXPECT_EQ(reply.status, 200) << c.query.constData();
    EXPECT_EQ(ids(reply.json()), c.expected) << c.query.constData();
  }
}

TEST_F(FakeBackendRestTest, OrdersWithPostgresNullPlacement) {
  // Null sorts as if larger than any number: first when descending (null, 120, 95) and last when
  // ascending. nullslast and nullsfirst override that.
  EXPECT_EQ(ids(get("/rest/v1/riders?order=points.desc").json()), (QList<int>{3, 1, 2}));
  EXPECT_EQ(ids(get("/rest/v1/riders?order=points.desc.nullslast").json()), (QList<int>{1, 2, 3}));
  EXPECT_EQ(ids(get("/rest/v1/riders?order=points").json()), (QList<int>{2, 1, 3}));
  EXPECT_EQ(ids(get("/rest/v1/riders?order=points.asc.nullsfirst").json()), (QList<int>{3, 2, 1}));
  // Team 2 comes first with rider 3; the tie within team 1 is settled by the second key, giving 2
  // before 1.
  EXPECT_EQ(ids(get("/rest/v1/riders?order=team_id.desc,id.desc").json()), (QList<int>{3, 2, 1}));
}

TEST_F(FakeBackendRestTest, PagesWithLimitOffsetOrRangeAndCounts) {
  RawResponse page = get("/rest/v1/riders?order=id&limit=1&offset=1");
  EXPECT_EQ(ids(page.json()), QList<int>{2});
  EXPECT_EQ(page.status, 200);
  // Positions count from 0 and both ends are included, so "1-1" is the second row alone. The star
  // stands for a total nobody asked for.
  EXPECT_EQ(page.header("Content-Range"), "1-1/*");

  page = get("/rest/v1/riders?order=id", {{"Range-Unit", "items"}, {"Range", "0-1"}, {"Prefer", "count=exact"}});
  EXPECT_EQ(ids(page.json()), (QList<int>{1, 2}));
  // The answer is 206 because the exact count, 3, is known and the page holds only 2 of those
  // rows. The page above was partial too, but without a count it stayed 200.
  EXPECT_EQ(page.status, 206);
  EXPECT_EQ(page.header("Content-Range"), "0-1/3");

  page = get("/rest/v1/riders?id=eq.9", {{"Prefer", "count=exact"}});
  EXPECT_EQ(page.status, 200);
  // No match is still a success when reading from the start; with no first or last position to
  // give, the range is a star.
  EXPECT_EQ(page.header("Content-Range"), "*/0");

  page = get("/rest/v1/riders?offset=7", {{"Prefer", "count=exact"}});
  // Offset 7 lies beyond the 3 counted rows, so the request fails instead of returning an empty
  // page.
  EXPECT_EQ(page.status, 416);
  EXPECT_EQ(page.json()["code"].toString(), "PGRST103");
}

TEST_F(FakeBackendRestTest, SelectsColumnsWithAliasesCastsAndJsonPaths) {
  const QJsonValue rows = get("/rest/v1/riders?select=id,rider:name,points::text,ftp:stats->ftp&id=eq.1").json();
  // An alias stands before its colon and names the key in the reply. The ::text cast is accepted
  // but leaves the value alone: points comes back as the number 120, not as a string.
  EXPECT_EQ(rows, QJsonValue(QJsonArray{QJsonObject{{"id", 1}, {"rider", "Ann"}, {"points", 120}, {"ftp", 250}}}));

  const RawResponse typo = get("/rest/v1/riders?select=id,nmae");
  EXPECT_EQ(typo.status, 400);
  // Three mistakes, three codes: 42703 for an unknown column, 42P01 for an unknown table and
  // PGRST100 for a filter that cannot be parsed.
  EXPECT_EQ(typo.json()["code"].toString(), "42703");
  EXPECT_EQ(get("/rest/v1/nope").json()["code"].toString(), "42P01");
  EXPECT_EQ(get("/rest/v1/riders?id=zz.1").json()["code"].toString(), "PGRST100");
}

TEST_F(FakeBackendRestTest, OddQueriesFailCleanly) {
  // Either 200 or 400 will do for these; what counts is that an answer comes and that it is no
  // server error. 9223372036854775807 is the largest signed 64-bit number, so adding an offset or
  // a limit to it carelessly would overflow, and the 20-digit limit does not fit at all.
  const QList<QByteArray> queries = {
      "select=((((",
      "select=a:(x)",
      "select=...x",
      "select=,",
      "select=->",
      "or=(",
      "or=()",
      "or=(,)",
      "and=(a.eq.1,or(b.eq.2)",
      "id=in.(",
      "id=in.()",
      "id=eq.",
      "id=is.maybe",
      "order=id.sideways",
      "limit=-1",
      "limit=99999999999999999999",
      "limit=9223372036854775807",
      "offset=9223372036854775807",
      "name=eq.%22",
      "name=like.%5C",
      "stats-%3E%3E=eq.1",
  };
  for (const QByteArray& query : queries) {
    const RawResponse reply = get("/rest/v1/riders?" + query);
    EXPECT_TRUE(reply.status == 200 || reply.status == 400) << query.constData() << " " << reply.status;
  }
  // The length of a range is last - first + 1, which would overflow for this last position.
  EXPECT_EQ(get("/rest/v1/riders", {{"Range", "0-9223372036854775807"}}).status, 200);
  // Valid JSON, but neither a row nor a list of rows. The line after it goes through
  // client.request() because send() takes a JSON value and could not carry broken text.
  EXPECT_EQ(send("POST", "/rest/v1/riders", QJsonValue(5)).status, 400);
  EXPECT_EQ(client.request("POST", "/rest/v1/riders", "{not json")->status, 400);
}

TEST_F(FakeBackendRestTest, SingleObjectOrTheExact406) {
  // This Accept type asks for a bare object instead of an array, which works only when exactly one
  // row matches.
  const FakeHeaderList single = {{"Accept", "application/vnd.pgrst.object+json"}};
  RawResponse one = get("/rest/v1/riders?select=id&id=eq.2", single);
  EXPECT_EQ(one.status, 200);
  EXPECT_EQ(one.json(), QJsonValue(QJsonObject{{"id", 2}}));

  // No row and two rows fail alike, and only the count in details differs. The whole body is
  // compared, so an added, missing or reworded field fails the test.
  for (const auto& [query, count] : QList<QPair<QByteArray, int>>{{"id=eq.9", 0}, {"team_id=eq.1", 2}}) {
    const RawResponse bad = get("/rest/v1/riders?" + query, single);
    EXPECT_EQ(bad.status, 406);
    EXPECT_EQ(bad.json(), QJsonValue(QJsonObject{{"code", "PGRST116"},
                                                 {"message", "Cannot coerce the result to a single JSON object"},
                                                 {"details", QStringLiteral("The result contains %1 rows").arg(count)},
                                                 {"hint", QJsonValue::Null}}));
  }
}

TEST_F(FakeBackendRestTest, EmbedsComeFromJoinsOrHooks) {
  // Riders are matched to teams by riders.team_id = teams.id, and the embed arrives as one object,
  // not as a list.
  backend.rest().joinEmbed("riders", "teams", "team_id", "id", false);
  // Replaces the fixture's table with one that lacks team 2, so rider 3 has no match and its embed
  // is null.
  backend.setTable("teams", QJsonArray{QJsonObject{{"id", 1}, {"name", "Flyers"}}});
  const QJsonValue rows = get("/rest/v1/riders?select=id,team:teams(name)&order=id").json();
  EXPECT_EQ(rows.toArray().at(0)["team"], QJsonValue(QJsonObject{{"name", "Flyers"}}));
  EXPECT_TRUE(rows.toArray().at(2)["team"].isNull());
  // !inner drops parents without a match.
  EXPECT_EQ(ids(get("/rest/v1/riders?select=id,teams!inner(name)&order=id").json()), (QList<int>{1, 2}));
}

TEST_F(FakeBackendRestTest, InsertsReturningNothingOrTheRows) {
  backend.rest().setSerialId("riders");
  RawResponse minimal = send("POST", "/rest/v1/riders", QJsonObject{{"name", "Dan"}, {"team_id", 2}});
  EXPECT_EQ(minimal.status, 201);
  // Without a Prefer header the insert returns no rows, so the new id can only be seen in the
  // table: 4, the next after 3.
  EXPECT_TRUE(minimal.body.isEmpty());
  EXPECT_EQ(backend.table("riders").last()["id"].toInt(), 4);

  RawResponse rows = send("POST", "/rest/v1/riders?select=id,name",
                          QJsonArray{QJsonObject{{"name", "Eve"}}, QJsonObject{{"name", "Fay"}}},
                          {{"Prefer", "return=representation"}});
  EXPECT_EQ(rows.status, 201);
  EXPECT_EQ(rows.json(),
            QJsonValue(QJsonArray{QJsonObject{{"id", 5}, {"name", "Eve"}}, QJsonObject{{"id", 6}, {"name", "Fay"}}}));

  // A colliding key fails the whole insert and changes nothing.
  RawResponse duplicate = send("POST", "/rest/v1/riders", QJsonArray{QJsonObject{{"id", 7}}, QJsonObject{{"id", 1}}});
  EXPECT_EQ(duplicate.status, 409);
  EXPECT_EQ(duplicate.json()["code"].toString(), "23505");
  EXPECT_EQ(backend.table("riders").size(), 6);

  // The rows of one insert must have the same keys; here one has only id and the other only name.
  EXPECT_EQ(send("POST", "/rest/v1/riders", QJsonArray{QJsonObject{{"id", 8}}, QJsonObject{{"name", "x"}}}).status,
            400);
}

// As the database would: an insert without an id gets one (the next number
// after number ids, else a UUID), and the columns the schema defaults.
TEST_F(FakeBackendRestTest, InsertsFillTheIdAndTheDeclaredColumnDefaults) {
  const RawResponse numbered =
      send("POST", "/rest/v1/riders?select=id", QJsonObject{{"name", "Dan"}}, {{"Prefer", "return=representation"}});
  EXPECT_EQ(numbered.json(), QJsonValue(QJsonArray{QJsonObject{{"id", 4}}}));

  backend.setTable("applications", QJsonArray{});
  // The default "now()" is not stored as text but becomes the time of the insert, as the date
  // check below shows. A default applies only to a column the body leaves out, so "hi" wins over
  // the null for note.
  backend.rest().setColumnDefaults("applications",
                                   QJsonObject{{"status", "pending"}, {"created_at", "now()"}, {"note", QJsonValue()}});
  const RawResponse created = send("POST", "/rest/v1/applications", QJsonObject{{"team_id", "t1"}, {"note", "hi"}},
                                   {{"Prefer", "return=representation"}});
  ASSERT_EQ(created.status, 201);
  const QJsonObject row = created.json().toArray().first().toObject();
  // The table was empty, so there was no number to count on from and the id is a random UUID.
  EXPECT_TRUE(QUuid::fromString(row["id"].toString()).version() == QUuid::Random) << row["id"].toString().toStdString();
  EXPECT_EQ(row["status"].toString(), "pending");
  EXPECT_TRUE(QDateTime::fromString(row["created_at"].toString(), Qt::ISODateWithMs).isValid());
  EXPECT_EQ(row["note"].toString(), "hi") << "a value sent is kept";
  // The defaults are part of the stored row, not just added to the reply.
  EXPECT_EQ(backend.table("applications").first().toObject(), row);

  // A table keyed otherwise, or told not to, gets no id.
  backend.setTable("prefs", QJsonArray{});
  // With a key of user_id and key, id is not a key column, so none is made up.
  backend.rest().setPrimaryKey("prefs", {"user_id", "key"});
  send("POST", "/rest/v1/prefs", QJsonObject{{"user_id", "u1"}, {"key", "theme"}});
  backend.setTable("log", QJsonArray{});
  backend.rest().setGeneratedIds("log", false);
  send("POST", "/rest/v1/log", QJsonObject{{"line", "x"}});
  EXPECT_FALSE(backend.table("prefs").first().toObject().contains("id"));
  EXPECT_FALSE(backend.table("log").first().toObject().contains("id"));
}

// A table whose rows do not show every column (none yet, or a row rule that
// hides them): the ids it gives and its declared schema are its columns.
TEST_F(FakeBackendRestTest, AnEmptyTableReturnsTheIdItGivesAndKeepsItsDeclaredSchema) {
  backend.setTable("searches", QJsonArray{});
  // Neither the body nor a declaration mentions id, yet selecting it must work, because the insert
  // itself gives the row one.
  const RawResponse stored = send("POST", "/rest/v1/searches?select=id,name", QJsonObject{{"name", "Climbers"}},
                                  {{"Prefer", "return=representation"}});
  ASSERT_EQ(stored.status, 201) << stored.body.toStdString();
  EXPECT_FALSE(stored.json().toArray().first().toObject().value("id").toString().isEmpty());

  backend.setTable("notes", QJsonArray{});
  // From here on unknown columns are errors even with no rows to compare against: 42703 when read,
  // PGRST204 when inserted. An undeclared empty table, such as applications in the test above,
  // takes whatever columns it is sent.
  backend.rest().declareColumns("notes", {"id", "rider_id", "body"});
  EXPECT_EQ(get("/rest/v1/notes?select=id,body&rider_id=eq.r1").status, 200) << "declared columns read while empty";
  const RawResponse unknownRead = get("/rest/v1/notes?select=id,colour");
  EXPECT_EQ(unknownRead.status, 400);
  EXPECT_EQ(unknownRead.json()["code"].toString(), "42703");
  const RawResponse unknownInsert = send("POST", "/rest/v1/notes", QJsonObject{{"rider_id", "r1"}, {"colour", "red"}});
  EXPECT_EQ(unknownInsert.status, 400);
  EXPECT_EQ(unknownInsert.json()["code"].toString(), "PGRST204");
  EXPECT_TRUE(backend.table("notes").isEmpty());
  EXPECT_EQ(send("POST", "/rest/v1/notes", QJsonObject{{"rider_id", "r1"}, {"body", "x"}}).status, 201);
  // The names come back in alphabetical order, not in the order they were declared.
  EXPECT_EQ(backend.rest().columns("notes"), (QStringList{"body", "id", "rider_id"}));
}

TEST_F(FakeBackendRestTest, UpsertsMergeOrIgnoreOnTheConflictColumns) {
  backend.setTable("prefs", QJsonArray{QJsonObject{{"user_id", "u1"}, {"key", "theme"}, {"value", "dark"}}});
  backend.rest().setPrimaryKey("prefs", {"user_id", "key"});
  // The first row collides with the stored theme on both key columns; the second shares only
  // user_id and is therefore new.
  const QJsonArray body{QJsonObject{{"user_id", "u1"}, {"key", "theme"}, {"value", "light"}},
                        QJsonObject{{"user_id", "u1"}, {"key", "lang"}, {"value", "en"}}};

  RawResponse ignored = send("POST", "/rest/v1/prefs?on_conflict=user_id,key", body,
                             {{"Prefer", "resolution=ignore-duplicates,return=representation"}});
  EXPECT_EQ(ignored.status, 201);
  // Only the row really inserted, lang, is returned; the ignored one is left out and the stored
  // value stays "dark".
  EXPECT_EQ(ignored.json().toArray().size(), 1);
  EXPECT_EQ(backend.table("prefs").at(0)["value"].toString(), "dark");

  // By now the first call has stored lang, so both rows collide and are merged: the table stays at
  // 2 rows and theme turns "light". The order of the two calls matters for these counts.
  RawResponse merged =
      send("POST", "/rest/v1/prefs?on_conflict=user_id,key", body, {{"Prefer", "resolution=merge-duplicates"}});
  EXPECT_EQ(merged.status, 201);
  EXPECT_EQ(backend.table("prefs").size(), 2);
  EXPECT_EQ(backend.table("prefs").at(0)["value"].toString(), "light");
}

TEST_F(FakeBackendRestTest, UpdatesAndDeletesOnlyWhatTheFiltersSelect) {
  RawResponse patched = send("PATCH", "/rest/v1/riders?team_id=eq.1", QJsonObject{{"active", true}});
  // A write that returns no rows answers 204; with return=representation it answers 200 and the
  // changed rows, cut down to the selected columns.
  EXPECT_EQ(patched.status, 204);
  EXPECT_TRUE(backend.table("riders").at(1)["active"].toBool());

  RawResponse returned = send("PATCH", "/rest/v1/riders?id=eq.3&select=id,points", QJsonObject{{"points", 10}},
                              {{"Prefer", "return=representation"}});
  EXPECT_EQ(returned.status, 200);
  EXPECT_EQ(returned.json(), QJsonValue(QJsonArray{QJsonObject{{"id", 3}, {"points", 10}}}));

  RawResponse removed =
      send("DELETE", "/rest/v1/riders?id=in.(1,2)&select=id", {}, {{"Prefer", "return=representation"}});
  EXPECT_EQ(removed.status, 200);
  EXPECT_EQ(ids(removed.json()), (QList<int>{1, 2}));
  EXPECT_EQ(ids(backend.table("riders")), QList<int>{3});

  // A delete or update without any filter is refused, so a forgotten filter cannot touch the whole
  // table. Rider 3 is still there for the filtered delete below.
  EXPECT_EQ(send("DELETE", "/rest/v1/riders", {}).json()["code"].toString(), "21000");
  // The body names a column riders does not have, yet the code is 21000: the missing filter is
  // reported first.
  EXPECT_EQ(send("PATCH", "/rest/v1/riders", QJsonObject{{"a", 1}}).json()["code"].toString(), "21000");
  EXPECT_EQ(send("DELETE", "/rest/v1/riders?id=eq.3", {}).status, 204);
  EXPECT_TRUE(backend.table("riders").isEmpty());
}

// Row rules that grant the app's roles nothing: rows reached only through
// procedures stay out of reach of direct reads and writes.
TEST_F(FakeBackendRestTest, AClosedTableShowsNoRowsAndRefusesWrites) {
  backend.rest().closeToClients("riders");
  // A hidden row is not an error when read: the client gets an empty list and cannot tell a closed
  // table from an empty one.
  EXPECT_EQ(send("GET", "/rest/v1/riders?select=id", {}).json(), QJsonValue(QJsonArray{}));

  const RawResponse inserted = send("POST", "/rest/v1/riders", QJsonObject{{"id", 9}, {"name", "Eve"}});
  EXPECT_EQ(inserted.status, 403);
  EXPECT_EQ(inserted.json()["code"].toString(), "42501");

  // Updates and deletes look for rows among those the client can see. Here there are none, so both
  // answer as a success that changed nothing, whereas the insert above is refused outright.
  RawResponse patched = send("PATCH", "/rest/v1/riders?id=eq.1&select=id", QJsonObject{{"points", 0}},
                             {{"Prefer", "return=representation"}});
  EXPECT_EQ(patched.json(), QJsonValue(QJsonArray{}));
  EXPECT_EQ(send("DELETE", "/rest/v1/riders?id=eq.1", {}).status, 204);
  // table() reads past the row rules, which makes it the way to prove that nothing was changed.
  EXPECT_EQ(ids(backend.table("riders")), (QList<int>{1, 2, 3}));
  EXPECT_EQ(backend.table("riders").at(0)["points"].toInt(), 120);
}

// Row rules on writes: a row inserted, and a row as an update leaves it, must
// be one the caller could see (42501); a read-only table and a server-kept
// column take no client write at all; each refusal leaves the table as it was.
TEST_F(FakeBackendRestTest, WritesKeepTheRowRulesAndTheGrants) {
  // Visible means team_id 1, so riders 1 and 2 can be seen and rider 3 cannot.
  backend.rest().setRowPolicy("riders", [](const QJsonObject& row, const QString&) { return row["team_id"] == 1; });
  const auto code = [](const RawResponse& r) { return r.json()["code"].toString(); };
  EXPECT_EQ(code(send("POST", "/rest/v1/riders", QJsonObject{{"id", 9}, {"name", "Eve"}, {"team_id", 2}})), "42501");
  // Rider 1 is visible before the upsert, but merging would move it to team 2. The rule is applied
  // to the merged result, so the write is refused.
  EXPECT_EQ(code(send("POST", "/rest/v1/riders?on_conflict=id", QJsonObject{{"id", 1}, {"team_id", 2}},
                      {{"Prefer", "resolution=merge-duplicates"}})),
            "42501");
  EXPECT_EQ(code(send("PATCH", "/rest/v1/riders?id=eq.1", QJsonObject{{"team_id", 2}})), "42501");
  // Stays inside the rule and is stored. The row carries no active value, which matters for the
  // update policy below.
  EXPECT_EQ(send("POST", "/rest/v1/riders", QJsonObject{{"id", 9}, {"name", "Eve"}, {"team_id", 1}}).status, 201);

  // A write policy of its own: only "active" changes, and only on active rows.
  FakeRest::WritePolicy onlyActive;
  // The two halves fail differently: updateUsing picks the rows an update may touch and silently
  // skips the others, while updateCheck compares a row before and after, and refuses the request
  // with 42501. As written, the check lets every column change except name.
  onlyActive.updateUsing = [](const QJsonObject& row, const QString&) { return row["active"].toBool(); };
  onlyActive.updateCheck = [](const QJsonObject& before, const QJsonObject& after, const QString&) {
    return before["name"] == after["name"];
  };
  backend.rest().setWritePolicy("riders", onlyActive);
  // Three visible rows match the filter: rider 1 is active, rider 2 is not, and row 9 has no
  // active value, which reads as false. Only rider 1 is updated.
  EXPECT_EQ(ids(send("PATCH", "/rest/v1/riders?team_id=eq.1&select=id", QJsonObject{{"points", 1}},
                     {{"Prefer", "return=representation"}})
                    .json()),
            QList<int>{1});
  // Rider 1 passes updateUsing, so this refusal comes from updateCheck.
  EXPECT_EQ(code(send("PATCH", "/rest/v1/riders?id=eq.1", QJsonObject{{"name", "Anna"}})), "42501");

  backend.rest().setServerColumns("teams", {"name"});
  // Must run before the table is made read-only; after that the write would be refused whatever
  // column it named.
  EXPECT_EQ(code(send("PATCH", "/rest/v1/teams?id=eq.1", QJsonObject{{"name", "Mine"}})), "42501");
  backend.rest().setReadOnlyToClients("teams");
  const RawResponse removed = send("DELETE", "/rest/v1/teams?id=eq.1", {});
  EXPECT_EQ(removed.status, 403);
  EXPECT_EQ(removed.json()["message"].toString(), "permission denied for table teams");
  EXPECT_EQ(backend.table("teams").size(), 2);
  EXPECT_EQ(backend.table("riders").at(0)["name"].toString(), "Ann");
  EXPECT_EQ(backend.table("riders").at(0)["team_id"].toInt(), 1);
}

// A procedure of the backend's own gives way to one a test installed first.
TEST_F(FakeBackendRestTest, AnInstalledProcedureKeepsATestsOwnHandler) {
  // Set before installProcedure on the same name, and still the one that answers: installing does
  // not replace a handler that is already there.
  backend.setRpcResult("fn_pick", "test's");
  backend.installProcedure("fn_pick", [](FakeBackend&, const QJsonObject&, const FakeRequest&) {
    return FakeReply::json(QStringLiteral("backend's"));
  });
  backend.installProcedure("fn_other", [](FakeBackend& b, const QJsonObject& args, const FakeRequest&) {
    // Yields a refusal when the argument names differ from the list, and nothing when they fit, in
    // which case the handler goes on.
    if (auto refused = fakeUnlessCalledWith("fn_other", args, {"p_id"})) return *refused;
    return FakeReply::json(b.table("riders").size());
  });
  EXPECT_EQ(send("POST", "/rest/v1/rpc/fn_pick", QJsonObject{}).body, "\"test's\"");
  EXPECT_EQ(send("POST", "/rest/v1/rpc/fn_other", QJsonObject{{"p_id", 1}}).body, "3");
  // A wrong argument name counts as an unknown function, not as a bad value: p_ids instead of p_id
  // gives 404, and the message lists the names that were sent.
  const RawResponse wrong = send("POST", "/rest/v1/rpc/fn_other", QJsonObject{{"p_ids", 1}});
  EXPECT_EQ(wrong.status, 404);
  EXPECT_EQ(wrong.json()["code"].toString(), "PGRST202");
  EXPECT_EQ(wrong.json()["message"].toString(),
            "Could not find the function public.fn_other(p_ids) in the schema cache");
}

TEST_F(FakeBackendRestTest, ProceduresAnswerCannedHandledOrUnknown) {
  backend.setRpcResult("server_time", "2026-01-01T00:00:00Z");
  backend.setRpcResult("nothing", QJsonValue::Null);
  QJsonObject seenArgs;
  // The handler runs while the request is being served and captures seenArgs by reference, so the
  // variable must live as long as requests may arrive.
  backend.onRpc("add", [&](const QJsonObject& args, const FakeRequest& request) {
    seenArgs = args;
    EXPECT_EQ(request.header("apikey"), "k");
    return FakeReply::json(args["a"].toInt() + args["b"].toInt());
  });
  backend.rpcError("boom", 400, "P0001", "league is closed");
  // A list result goes through select, filters and order like a table: the call at the end keeps
  // team 1 and sorts it downwards, giving 2, 1.
  backend.setRpcResult("list", riders());

  EXPECT_EQ(send("POST", "/rest/v1/rpc/server_time", QJsonObject{}).body, "\"2026-01-01T00:00:00Z\"");
  // A null result is sent as the JSON text null, not as an empty body.
  EXPECT_EQ(send("POST", "/rest/v1/rpc/nothing", QJsonObject{}).body, "null");
  EXPECT_EQ(send("POST", "/rest/v1/rpc/add", QJsonObject{{"a", 2}, {"b", 3}}, {{"apikey", "k"}}).body, "5");
  EXPECT_EQ(seenArgs, (QJsonObject{{"a", 2}, {"b", 3}}));

  const RawResponse error = send("POST", "/rest/v1/rpc/boom", QJsonObject{});
  EXPECT_EQ(error.status, 400);
  EXPECT_EQ(error.json()["code"].toString(), "P0001");
  EXPECT_EQ(error.json()["message"].toString(), "league is closed");

  const RawResponse unknown = send("POST", "/rest/v1/rpc/missing", QJsonObject{});
  EXPECT_EQ(unknown.status, 404);
  EXPECT_EQ(unknown.json()["code"].toString(), "PGRST202");

  // Row results are read like a table.
  EXPECT_EQ(ids(send("POST", "/rest/v1/rpc/list?select=id&team_id=eq.1&order=id.desc", QJsonObject{}).json()),
            (QList<int>{2, 1}));
}

TEST_F(FakeBackendRestTest, EdgeFunctionsAnswerTheirHandlers) {
  backend.onFunction("hello", [](const FakeRequest& request) {
    return FakeReply::json(QJsonObject{{"echo", request.json()["name"]}});
  });
  backend.onFunction("relay", [](const FakeRequest&) { return FakeReply::relayError(502, "relay down"); });

  const RawResponse hello = send("POST", "/functions/v1/hello", QJsonObject{{"name", "Ann"}});
  EXPECT_EQ(hello.json(), QJsonValue(QJsonObject{{"echo", "Ann"}}));
  const RawResponse relay = send("POST", "/functions/v1/relay", QJsonObject{});
  EXPECT_EQ(relay.status, 502);
  // The header marks a failure of the relay, so a client can tell it from an error status the
  // function itself returned.
  EXPECT_EQ(relay.header("x-relay-error"), "true");
  EXPECT_EQ(send("POST", "/functions/v1/none", QJsonObject{}).status, 404);
}

}  // namespace
}  // namespace qor::test
