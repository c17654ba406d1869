/*
 * Drives RestClient over a scripted HTTP layer and checks what it makes of the answers: counts,
 * rows, single objects, errors and procedure results. A test queues its reply with http.enqueue
 * before it runs the request, because the reply has to be waiting when the request goes out.
 * Afterwards sent(), path() and header() look at the latest request. test::run gives the value of
 * a call that should succeed, while failure<E> gives an optional holding the error of one that
 * should not. The Content-Range parser is also tested alone, without a client.
 */
#include "lib/backend/rest_client.h"
#include "lib/net/net_errors.h"
#include "tests/lib/backend/rest_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qor::backend {
namespace {

using testing::failure;

class RestResultTest : public testing::BackendFixture {
 protected:
  // The client gets the address of the fixture's layer. Base class members are built before this
  // one and destroyed after it, so the pointer stays good for the client's whole life.
  RestClient rest{config, &layer};
};

TEST(RestContentRange, ParsesEveryFormTheServerSends) {
  struct Case {
    QByteArray header;
    std::optional<qint64> first, last, total;
    // Only rows that must be refused set this to false. Their three numbers are never compared,
    // because the loop moves on once the parse gives nothing.
    bool valid = true;
  };
  const QList<Case> cases = {
      {"0-14/*", 0, 14, std::nullopt},
      {"0-24/3573458", 0, 24, 3573458},
      {"*/0", std::nullopt, std::nullopt, 0},
      {"*/*", std::nullopt, std::nullopt, std::nullopt},
      {" 10-19/25 ", 10, 19, 25},
      {"items 0-9/10", 0, 9, 10},
      {"", {}, {}, {}, false},
      {"0-14", {}, {}, {}, false},
      {"a-b/3", {}, {}, {}, false},
      {"9-2/10", {}, {}, {}, false},
      {"0-1/-3", {}, {}, {}, false},
      {"0-1/x", {}, {}, {}, false},
  };
  for (const Case& c : cases) {
    const auto r = parseContentRange(c.header);
    // A mismatch ends the whole test here, so past this line an empty result can only belong to a
    // row that expects one.
    ASSERT_EQ(r.has_value(), c.valid) << c.header.toStdString();
    if (!r) continue;
    EXPECT_EQ(r->first, c.first) << c.header.toStdString();
    EXPECT_EQ(r->last, c.last) << c.header.toStdString();
    EXPECT_EQ(r->total, c.total) << c.header.toStdString();
  }
}

TEST_F(RestResultTest, TheCountComesFromContentRangeAndPartialAnswersSucceed) {
  // The body has two rows and the header says 57, so a count taken from the rows would show up as
  // 2. Status 206 is in the success range and must give a result, not an error.
  http.enqueue(test::ScriptedReply::json(206, QJsonArray{QJsonObject{{"id", 1}}, QJsonObject{{"id", 2}}},
                                         {{"Content-Range", "0-1/57"}}));
  RestResult r = test::run(rest.from("riders").select("id").range(0, 1).count().execute());
  EXPECT_EQ(r.status, 206);
  EXPECT_EQ(r.count, 57);
  EXPECT_EQ(r.rows().size(), 2);

  // With no rows there is no range to state, only a total. The count must then be 0, which is
  // different from no count at all.
  http.enqueue(test::ScriptedReply::json(200, QJsonArray{}, {{"Content-Range", "*/0"}}));
  r = test::run(rest.from("riders").select("id").count().execute());
  EXPECT_EQ(r.count, 0);
  EXPECT_TRUE(r.rows().isEmpty());

  // Without count() the total is a star, and the count stays unset even though one row arrived. It
  // is not filled in from the number of rows.
  http.enqueue(test::ScriptedReply::json(200, QJsonArray{QJsonObject{}}, {{"Content-Range", "0-0/*"}}));
  EXPECT_EQ(test::run(rest.from("riders").select("id").execute()).count, std::nullopt);

  // A HEAD answer has no body, so the header is the only source of the count. The empty body has
  // to become null data and not a JSON parse error.
  http.enqueue(test::ScriptedReply::text(200, "", {{"Content-Range", "*/12"}}));
  r = test::run(rest.from("riders").select().head().count().execute());
  EXPECT_EQ(sent().method, "HEAD");
  EXPECT_EQ(r.count, 12);
  EXPECT_TRUE(r.data.isNull());
}

TEST_F(RestResultTest, AMinimalWriteAnswersWithoutData) {
  // An empty text is not a valid JSON document, so a successful answer without a body has to be
  // handled before any parsing.
  http.enqueue(test::ScriptedReply::text(201, ""));
  RestResult r = test::run(rest.from("t").insert(QJsonObject{{"a", 1}}).execute());
  EXPECT_EQ(r.status, 201);
  EXPECT_TRUE(r.data.isNull());
  http.enqueue(test::ScriptedReply::text(204, ""));
  EXPECT_EQ(test::run(rest.from("t").remove().eq("id", 1).execute()).status, 204);
}

TEST_F(RestResultTest, SingleAsksTheServerForOneObject) {
  // The reply is a bare object, not an array of one, because the Accept header asks for that form.
  // row() then reads it directly.
  http.enqueue(test::ScriptedReply::json(201, QJsonObject{{"id", "new-id"}}));
  RestResult r = test::run(rest.from("teams").insert(QJsonObject{{"name", "A"}}).select("id").single());
  EXPECT_EQ(header("Accept"), "application/vnd.pgrst.object+json");
  // Calling select() after insert() is what asks for the written row back; without it there would
  // be no id to read.
  EXPECT_EQ(header("Prefer"), "return=representation");
  EXPECT_EQ(r.row().value("id").toString(), "new-id");

  // For single() it is the server that rejects a wrong number of rows. The client only carries the
  // fields of the 406 body over into the error.
  http.enqueue(
      test::ScriptedReply::json(406, QJsonObject{{"code", "PGRST116"},
                                                 {"message", "Cannot coerce the result to a single JSON object"},
                                                 {"details", "The result contains 0 rows"},
                                                 {"hint", QJsonValue::Null}}));
  auto e = failure<RestError>(rest.from("teams").select().eq("id", 9).single());
  ASSERT_TRUE(e);
  EXPECT_EQ(e->code(), "PGRST116");
  EXPECT_EQ(e->message(), "Cannot coerce the result to a single JSON object");
  EXPECT_EQ(e->details(), QJsonValue("The result contains 0 rows"));
  EXPECT_TRUE(e->hint().isNull());
  EXPECT_EQ(e->status(), 406);
}

TEST_F(RestResultTest, MaybeSingleDecidesFromTheRowsHere) {
  const QJsonObject a{{"id", "a"}}, b{{"id", "b"}};

  // No rows is a normal outcome for maybeSingle() and gives null data, where single() would fail.
  http.enqueue(test::ScriptedReply::json(200, QJsonArray{}));
  RestResult r = test::run(rest.from("rider_statuses").select("status").eq("rider_id", "u").maybeSingle());
  // The object form must not be asked for: the server would then answer 406 for zero rows, and the
  // client could not count them itself. "<absent>" is how header() reports a header that was not
  // sent.
  EXPECT_EQ(header("Accept"), "<absent>");
  EXPECT_TRUE(r.data.isNull());

  http.enqueue(test::ScriptedReply::json(200, QJsonArray{a}));
  r = test::run(rest.from("rider_statuses").select("status").maybeSingle());
  // The one row is taken out of its array, so data is the object itself.
  EXPECT_EQ(r.data, QJsonValue(a));

  // The HTTP answer is a 200 with two rows, yet the error carries PGRST116 and 406. Callers can
  // thus test for the same code and status as with single().
  http.enqueue(test::ScriptedReply::json(200, QJsonArray{a, b}));
  auto e = failure<RestError>(rest.from("rider_statuses").select("status").maybeSingle());
  ASSERT_TRUE(e);
  EXPECT_EQ(e->code(), "PGRST116");
  EXPECT_EQ(e->message(), "JSON object requested, multiple (or no) rows returned");
  EXPECT_EQ(e->status(), 406);

  // A write that asks for its row back is decided the same way.
  http.enqueue(test::ScriptedReply::json(200, QJsonArray{}));
  r = test::run(rest.from("t").update(QJsonObject{{"x", 1}}).eq("id", 1).select("id").maybeSingle());
  EXPECT_TRUE(r.data.isNull());
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores. Status and body make up the reply; the other fields are what the error must hold.
struct ErrorCase {
  const char* name;
  int status;
  QByteArray body;
  QString message;
  QString code;
  // Kept as JSON values because details may be text, an object or null. A field missing from the
  // body must read as null, which does not compare equal to an undefined value.
  QJsonValue details;
  QJsonValue hint;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ErrorCase. Without it a failing case is printed as raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << c.name;
}

// The parameter interface is added alone because the fixture already derives from ::testing::Test;
// TestWithParam would bring in a second copy of that base.
class RestErrors : public RestResultTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(RestErrors, NonSuccessAnswersBecomeRestErrors) {
  const ErrorCase& c = GetParam();
  // Tables and procedures read errors the same way.
  for (int i = 0; i < 3; ++i)
    http.enqueue(test::ScriptedReply::text(c.status, c.body, {{"Content-Type", "application/json"}}));
  // Each call uses up one of the three queued replies. rpcBytes hands out a successful body
  // unread, but a failed one still has to be parsed for its fields.
  std::optional<RestError> errors[] = {failure<RestError>(rest.from("t").select().execute()),
                                       failure<RestError>(rest.rpc("fn_x")),
                                       failure<RestError>(rest.rpcBytes("fn_x"))};
  for (const auto& e : errors) {
    ASSERT_TRUE(e);
    EXPECT_EQ(e->message(), c.message);
    EXPECT_EQ(e->code(), c.code);
    EXPECT_EQ(e->details(), c.details);
    EXPECT_EQ(e->hint(), c.hint);
    EXPECT_EQ(e->status(), c.status);
    EXPECT_EQ(e->kind(), "PostgrestException");
  }
}

// The message falls back to the whole body when the JSON has none: {"code":"XX000"} becomes the
// message while XX000 is still read as the code. A body that is no JSON object gives an empty code
// and null details and hint. A numeric code such as 42501 turns into text.
INSTANTIATE_TEST_SUITE_P(
    Cases, RestErrors,
    ::testing::Values(
        ErrorCase{
            "unique_violation", 409,
            R"({"code":"23505","details":"Key (id)=(1) already exists.","hint":null,"message":"duplicate key value violates unique constraint \"teams_pkey\""})",
            "duplicate key value violates unique constraint \"teams_pkey\"", "23505", "Key (id)=(1) already exists.",
            QJsonValue::Null},
        ErrorCase{"raised_exception_with_hint", 400,
                  R"({"code":"P0001","message":"fn_sign: window closed","details":null,"hint":"try later"})",
                  "fn_sign: window closed", "P0001", QJsonValue::Null, "try later"},
        ErrorCase{"details_object_and_missing_hint", 404,
                  R"({"code":"PGRST202","message":"Could not find the function","details":{"schema":"public"}})",
                  "Could not find the function", "PGRST202", QJsonObject{{"schema", "public"}}, QJsonValue::Null},
        ErrorCase{"numeric_code", 403, R"({"code":42501,"message":"permission denied for table riders"})",
                  "permission denied for table riders", "42501", QJsonValue::Null, QJsonValue::Null},
        ErrorCase{"json_without_message", 500, R"({"code":"XX000"})", R"({"code":"XX000"})", "XX000", QJsonValue::Null,
                  QJsonValue::Null},
        ErrorCase{"non_json_body", 503, "upstream connect error or disconnect", "upstream connect error or disconnect",
                  "", QJsonValue::Null, QJsonValue::Null},
        ErrorCase{"json_array_body", 400, R"(["odd"])", R"(["odd"])", "", QJsonValue::Null, QJsonValue::Null},
        ErrorCase{"empty_body", 502, "", "", "", QJsonValue::Null, QJsonValue::Null}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RestResultTest, TransportFailuresPassThroughUnchanged) {
  // No HTTP answer exists here, hence no status to report. The socket error must reach the caller
  // with its own type, not wrapped in a RestError.
  http.enqueue(test::ScriptedReply::fail(
      net::SocketError(net::SocketError::Reason::ConnectionReset, "Connection reset by peer")));
  auto e = failure<net::SocketError>(rest.from("t").select().execute());
  ASSERT_TRUE(e);
  EXPECT_EQ(e->reason(), net::SocketError::Reason::ConnectionReset);
}

TEST_F(RestResultTest, ProceduresPostTheirArgumentsToRpc) {
  http.enqueue(test::ScriptedReply::json(200, QJsonObject{{"id", "s1"}}));
  QJsonValue v = test::run(rest.rpc("fn_league_season"));
  EXPECT_EQ(sent().method, "POST");
  EXPECT_EQ(sent().url.toEncoded(), "https://abc.example.co/rest/v1/rpc/fn_league_season");
  // A call without arguments still posts an empty object, not an empty body.
  EXPECT_EQ(sent().body, "{}");
  // A POST names its schema in Content-Profile. Accept-Profile is the header for reads, so it must
  // stay away.
  EXPECT_EQ(header("Content-Profile"), "public");
  EXPECT_EQ(header("Content-Type"), "application/json");
  EXPECT_EQ(header("Accept-Profile"), "<absent>");
  EXPECT_EQ(header("Authorization"), "Bearer user-jwt");
  EXPECT_EQ(v.toObject().value("id").toString(), "s1");

  http.enqueue(test::ScriptedReply::json(200, QJsonArray{}));
  test::run(rest.rpc("fn_standings_latest", {{"p_division", "d&1"}, {"p_limit", 10}, {"p_flag", QJsonValue::Null}}));
  // QJsonObject keeps its keys sorted, so p_flag comes before p_limit whatever order the caller
  // wrote. A null argument is sent, not dropped.
  EXPECT_EQ(sent().body, R"({"p_division":"d&1","p_flag":null,"p_limit":10})");

  http.enqueue(test::ScriptedReply::json(200, QJsonValue::Null));
  test::run(rest.rpc("odd name/x"));
  // The name is encoded as one path segment. Its slash turns into %2F and cannot start another
  // segment.
  EXPECT_EQ(path(), "/rest/v1/rpc/odd%20name%2Fx");

  // Dots pass through percent-encoding unchanged, so ".." would still climb out of the rpc path.
  // It is refused as a bad argument, not as a server error.
  EXPECT_THROW(test::run(rest.rpc("..")), std::invalid_argument);
}

TEST_F(RestResultTest, ProceduresAnswerAnyJsonValue) {
  // QJsonDocument takes only an array or an object at its root, so bare numbers, texts, booleans
  // and null need their own handling. An empty body counts as null, and blanks around a value are
  // ignored: " 7 \n" gives 7.
  const QList<std::pair<QByteArray, QJsonValue>> cases = {
      {R"({"a":1})", QJsonObject{{"a", 1}}},
      {R"([1,"x"])", QJsonArray{1, "x"}},
      {"42", 42},
      {"-1.5", -1.5},
      {R"("text")", "text"},
      {"true", true},
      {"false", false},
      {"null", QJsonValue::Null},
      {"", QJsonValue::Null},
      {" 7 \n", 7},
  };
  for (const auto& [body, expected] : cases) {
    http.enqueue(test::ScriptedReply::text(body.isEmpty() ? 204 : 200, body, {{"Content-Type", "application/json"}}));
    EXPECT_EQ(test::run(rest.rpc("fn_x")), expected) << body.toStdString();
  }
}

TEST_F(RestResultTest, ProcedureBytesAreTheBodyAsItCame) {
  // The blanks around the first body would be lost if it were parsed and written again, and the
  // second would not parse at all. The empty one must come back as empty bytes, not as a failure.
  for (const QByteArray& body : {QByteArray(R"( {"a":1} )"), QByteArray("not json"), QByteArray()}) {
    http.enqueue(test::ScriptedReply::text(body.isEmpty() ? 204 : 200, body, {{"Content-Type", "application/json"}}));
    EXPECT_EQ(test::run(rest.rpcBytes("fn_standings_latest", {{"p_division", "d1"}})), body);
    EXPECT_EQ(sent().method, "POST");
    EXPECT_EQ(path(), "/rest/v1/rpc/fn_standings_latest");
    EXPECT_EQ(sent().body, R"({"p_division":"d1"})");
    EXPECT_EQ(header("Content-Profile"), "public");
  }
  // The name check holds for this call too, not just for rpc().
  EXPECT_THROW(test::run(rest.rpcBytes("..")), std::invalid_argument);
}

}  // namespace
}  // namespace qor::backend
