/*
 * Checks the exact HTTP request that the REST query builder produces, and the queries it refuses
 * to send. Tests build a query from a table, run it through the real header layer into a scripted
 * transport, and then inspect the request which that transport recorded last. Most of the ground
 * is covered by tables of cases: a case holds a function that builds the query and the text
 * expected for it, and one parameterized test runs them all. Encoding is compared on the raw URL,
 * while filters, ordering and writes are compared after decoding, which keeps their expected text
 * readable.
 */
#include "lib/backend/rest_client.h"
#include "tests/lib/backend/rest_fixture.h"

#include <QJsonArray>
#include <QJsonObject>

#include <functional>

namespace qor::backend {
namespace {

using Build = std::function<RestQuery(const RestTable&)>;

// Answers requests with an empty JSON array by default, so a test that cares just about the
// outgoing request needs no reply of its own.
class RestQueryTest : public testing::BackendFixture {
 protected:
  RestQueryTest() {
    http.setHandler([](const net::HttpRequest&) { return test::ScriptedReply::json(200, QJsonArray{}); });
  }

  // Runs the query to its end, so that sent(), header() and query() describe this request as soon
  // as it returns.
  void send(const RestQuery& q) { test::run(q.execute()); }

  // Built from the base class's config and layer, which exist by then because a base is
  // constructed before the members of a derived class.
  RestClient rest{config, &layer};
};

TEST_F(RestQueryTest, AReadGoesOutAsOneGetWithItsParametersInOrder) {
  // The select text is written over two lines with spaces; the builder drops them, leaving
  // id,name,team:teams(id,name), and then percent-encodes the comma, colon and parentheses.
  send(rest.from("riders")
           .select("id, name,\n  team:teams(id, name)")
           .eq("team_id", 7)
           .order("name", Order::Asc, Nulls::Last)
           .limit(20));
  EXPECT_EQ(sent().method, "GET");
  // Comparing the whole encoded URL also pins the order of the parameters, which follows the order
  // of the calls.
  EXPECT_EQ(sent().url.toEncoded(),
            "https://abc.example.co/rest/v1/riders"
            "?select=id%2Cname%2Cteam%3Ateams%28id%2Cname%29&team_id=eq.7&order=name.asc.nullslast&limit=20");
  // A read names its schema in Accept-Profile. Content-Profile and Content-Type belong to writes
  // and must stay off a GET.
  EXPECT_EQ(header("Accept-Profile"), "public");
  EXPECT_EQ(header("Content-Profile"), "<absent>");
  EXPECT_EQ(header("Content-Type"), "<absent>");
  EXPECT_EQ(header("Prefer"), "<absent>");
  EXPECT_EQ(header("Accept"), "<absent>");
  EXPECT_EQ(header("apikey"), config.publishableKey.toUtf8());
  EXPECT_EQ(header("Authorization"), "Bearer user-jwt");
  EXPECT_EQ(header("X-Client-Info"), "qor-backend/1.0");
  EXPECT_TRUE(sent().body.isEmpty());
}

// Reserved characters and user text reach the server exactly as given.
struct EncodingCase {
  // Becomes the suffix of the test's name, so it has to be unique within its list and made of
  // letters, digits and underscores.
  const char* name;
  // Returns the query unsent; the test supplies the table and does the sending.
  Build build;
  QByteArray query;  // the encoded query after "select=*&"
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure, in
// place of the raw bytes of the struct.
void PrintTo(const EncodingCase& c, std::ostream* os) {
  *os << c.name;
}

class RestEncoding : public RestQueryTest, public ::testing::WithParamInterface<EncodingCase> {};

TEST_P(RestEncoding, EncodesEveryReservedCharacter) {
  send(GetParam().build(rest.from("t")));
  // select() without arguments asks for *, which is itself encoded as %2A. The comparison uses the
  // encoded form, since a decoded one could not tell a literal & in a value from a separator.
  EXPECT_EQ(sent().url.query(QUrl::FullyEncoded).toUtf8(), "select=%2A&" + GetParam().query);
}

// The last case passes through two layers. The user text 50%_off* is first escaped to 50\%\_off\*,
// then wrapped in bare % wildcards, and at the end percent-encoded: the leading wildcard becomes
// %25 and is followed by the literal 50, hence %2550, while an escaped percent sign becomes
// %5C%25.
INSTANTIATE_TEST_SUITE_P(
    Cases, RestEncoding,
    ::testing::Values(
        EncodingCase{"query_delimiters", [](const RestTable& t) { return t.select().eq("name", "a&b=c+d#e%f g"); },
                     "name=eq.a%26b%3Dc%2Bd%23e%25f%20g"},
        EncodingCase{"non_ascii", [](const RestTable& t) { return t.select().eq("name", QStringLiteral("Zoë 😀")); },
                     "name=eq.Zo%C3%AB%20%F0%9F%98%80"},
        EncodingCase{"path_and_query_marks", [](const RestTable& t) { return t.select().eq("url", "x/y?z;w"); },
                     "url=eq.x%2Fy%3Fz%3Bw"},
        EncodingCase{"sub_delimiters", [](const RestTable& t) { return t.select().eq("v", "!$'*@[]~-._"); },
                     "v=eq.%21%24%27%2A%40%5B%5D~-._"},
        EncodingCase{"key_is_encoded_too", [](const RestTable& t) { return t.select().eq("we&ird=col", 1); },
                     "we%26ird%3Dcol=eq.1"},
        EncodingCase{"embedded_column", [](const RestTable& t) { return t.select().neq("seasons.status", "archived"); },
                     "seasons.status=neq.archived"},
        EncodingCase{"in_list",
                     [](const RestTable& t) {
                       // The second value holds a comma, which would otherwise split it into two
                       // list entries, so it is quoted: in.(completed,"a,b") before encoding.
                       return t.select().in("status", {"completed", "a,b"});
                     },
                     "status=in.%28completed%2C%22a%2Cb%22%29"},
        EncodingCase{"or_group",
                     [](const RestTable& t) {
                       // A group puts its conditions in the value, as column.operator.value, and
                       // uses "or" as the parameter's key.
                       return t.select().or_({RestFilter::lt("age", 18), RestFilter::gt("age", 21)});
                     },
                     "or=%28age.lt.18%2Cage.gt.21%29"},
        EncodingCase{
            "like_escaped_user_text",
            [](const RestTable& t) { return t.select().ilike("name", "%" + escapeLikePattern("50%_off*") + "%"); },
            "name=ilike.%2550%5C%25%5C_off%5C%2A%25"}),
    [](const auto& info) { return std::string(info.param.name); });

// What the server reads once it has decoded the query.
struct FilterCase {
  const char* name;
  Build build;
  // Key and value are both in decoded form. The key is usually the column, but for a group it is
  // the group's operator, such as "or" or "not.or".
  QString key;
  QString value;
};

void PrintTo(const FilterCase& c, std::ostream* os) {
  *os << c.name;
}

class RestFilters : public RestQueryTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(RestFilters, SendsTheOperatorAndValue) {
  send(GetParam().build(rest.from("t")));
  EXPECT_EQ(param(GetParam().key), GetParam().value);
  const auto items = QUrlQuery(sent().url).queryItems(QUrl::FullyDecoded);
  // The exact count shows that the filter's text stayed inside one parameter and did not spill
  // into another.
  ASSERT_EQ(items.size(), 2);  // select and the filter
  EXPECT_EQ(items[1].first, GetParam().key);
}

// A single filter sends its value without quotes even when it holds commas or parentheses, as in
// eq.a,b.(c): the value runs to the end of the parameter. Quoting starts inside lists and groups,
// where those characters have a meaning of their own.
INSTANTIATE_TEST_SUITE_P(
    Cases, RestFilters,
    ::testing::Values(
        FilterCase{"eq", [](const RestTable& t) { return t.select().eq("id", "u-1"); }, "id", "eq.u-1"},
        FilterCase{"eq_keeps_list_characters", [](const RestTable& t) { return t.select().eq("n", "a,b.(c)"); }, "n",
                   "eq.a,b.(c)"},
        FilterCase{"neq", [](const RestTable& t) { return t.select().neq("id", 0); }, "id", "neq.0"},
        FilterCase{"gt_double", [](const RestTable& t) { return t.select().gt("zrs", 1.5); }, "zrs", "gt.1.5"},
        FilterCase{"gte_time",
                   [](const RestTable& t) {
                     // Milliseconds are padded to three digits, so 7 ms is sent as .007, and UTC
                     // is written as Z.
                     return t.select().gte("ends_at", QDateTime(QDate(2025, 3, 1), QTime(8, 5, 0, 7), Qt::UTC));
                   },
                   "ends_at", "gte.2025-03-01T08:05:00.007Z"},
        FilterCase{"lt", [](const RestTable& t) { return t.select().lt("n", qint64(9007199254740993)); }, "n",
                   "lt.9007199254740993"},
        FilterCase{"lte_bool", [](const RestTable& t) { return t.select().lte("b", true); }, "b", "lte.true"},
        FilterCase{"like", [](const RestTable& t) { return t.select().like("name", "Jo*"); }, "name", "like.Jo*"},
        FilterCase{"is_null", [](const RestTable& t) { return t.select().is("dissolved_at", IsValue::Null); },
                   "dissolved_at", "is.null"},
        FilterCase{"is_true", [](const RestTable& t) { return t.select().is("free", IsValue::True); }, "free",
                   "is.true"},
        FilterCase{"is_false", [](const RestTable& t) { return t.select().is("free", IsValue::False); }, "free",
                   "is.false"},
        FilterCase{"in_quotes_what_the_list_reads",
                   [](const RestTable& t) {
                     // Plain text goes bare. A comma, dot, colon, parenthesis, quote, backslash or
                     // space makes the entry quoted, and so does an empty string, which would
                     // otherwise leave nothing between two commas. Inside the quotes, a quote or
                     // backslash gets a backslash in front: say "hi" becomes "say \"hi\"".
                     return t.select().in(
                         "v", {"plain", "a,b", "x.y", "k:v", "(p)", "say \"hi\"", "back\\slash", "", "two words"});
                   },
                   "v", R"x(in.(plain,"a,b","x.y","k:v","(p)","say \"hi\"","back\\slash","","two words"))x"},
        FilterCase{"in_numbers",
                   [](const RestTable& t) {
                     // Entries keep the order in which they were given and are not sorted.
                     return t.select().in("id", QList<int>{3, 1, 2});
                   },
                   "id", "in.(3,1,2)"},
        FilterCase{"in_text_list",
                   [](const RestTable& t) {
                     // A QStringList follows the same quoting rules as a braced list of values.
                     return t.select().in("id", QStringList{"a", "b c"});
                   },
                   "id", R"(in.(a,"b c"))"},
        FilterCase{"in_empty", [](const RestTable& t) { return t.select().in("id", RestValues{}); }, "id", "in.()"},
        FilterCase{"not_eq", [](const RestTable& t) { return t.select().not_("status", FilterOp::Eq, "archived"); },
                   "status", "not.eq.archived"},
        FilterCase{"not_is_null",
                   [](const RestTable& t) { return t.select().not_(RestFilter::is("x", IsValue::Null)); }, "x",
                   "not.is.null"},
        FilterCase{"not_in",
                   [](const RestTable& t) {
                     // Negating a plain condition puts "not." in front of the operator and leaves
                     // the column as the key.
                     return t.select().not_(RestFilter::in("id", {1, 2}));
                   },
                   "id", "not.in.(1,2)"},
        FilterCase{"or_quotes_user_text",
                   [](const RestTable& t) {
                     // Inside a group, a comma or closing parenthesis in the value would end the
                     // condition early, so such values are quoted. The next case relies on the
                     // same rule: x),id.gt.(0 stays one quoted value for name and adds no second
                     // condition on id.
                     return t.select().or_({RestFilter::ilike("name", "%a,b)%"), RestFilter::eq("tag", "x.y")});
                   },
                   "or", R"((name.ilike."%a,b)%",tag.eq."x.y"))"},
        FilterCase{"or_cannot_be_widened_by_user_text",
                   [](const RestTable& t) { return t.select().or_({RestFilter::eq("name", "x),id.gt.(0")}); }, "or",
                   R"((name.eq."x),id.gt.(0"))"},
        FilterCase{"or_nested_and_in_and_not",
                   [](const RestTable& t) {
                     // A nested group is written as and(...), with no dot before the parenthesis.
                     // A negated condition inside a group carries its "not" after the column, as
                     // in c.not.in, and list quoting still applies within it.
                     return t.select().or_({RestFilter::eq("a", 1),
                                            RestFilter::allOf({RestFilter::gte("b", 2), RestFilter::lte("b", 5)}),
                                            RestFilter::in("c", {"x", "y,z"}).negated()});
                   },
                   "or", R"((a.eq.1,and(b.gte.2,b.lte.5),c.not.in.(x,"y,z")))"},
        FilterCase{
            "negated_group",
            [](const RestTable& t) {
              // For a negated group at the top level, "not." goes into the key, and the value
              // remains an ordinary parenthesized list.
              return t.select().not_(RestFilter::anyOf({RestFilter::is("a", IsValue::Null), RestFilter::eq("b", 0)}));
            },
            "not.or", "(a.is.null,b.eq.0)"},
        FilterCase{"or_on_embedded_table",
                   [](const RestTable& t) {
                     // The second argument names the embedded table and becomes a prefix of the
                     // key; the conditions themselves keep their bare column names.
                     return t.select().or_({RestFilter::eq("status", "a"), RestFilter::eq("status", "b")}, "teams");
                   },
                   "teams.or", "(status.eq.a,status.eq.b)"},
        FilterCase{"and_group",
                   [](const RestTable& t) {
                     // An allOf group passed to filter() is sent under the key "and". Both
                     // conditions concern the same column, which is how a range is expressed.
                     return t.select().filter(RestFilter::allOf({RestFilter::gt("a", 1), RestFilter::lt("a", 9)}));
                   },
                   "and", "(a.gt.1,a.lt.9)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RestFilterValues, ValuesBecomeTheirWireText) {
  // 9007199254740993 is 2^53 + 1, which a double cannot hold; it would round to ...992. Its two
  // rows therefore show that integers, also those wrapped in a QJsonValue, keep their own path to
  // text. Whole doubles lose their fraction (2.0 gives 2), a UUID loses its braces, and a JSON
  // array becomes compact JSON.
  const QList<std::pair<RestValue, QString>> cases = {
      {RestValue(true), "true"},
      {RestValue(false), "false"},
      {RestValue(-42), "-42"},
      {RestValue(7u), "7"},
      {RestValue(qint64(9007199254740993)), "9007199254740993"},
      {RestValue(0.1), "0.1"},
      {RestValue(2.0), "2"},
      {RestValue(1e-7), "1e-07"},
      {RestValue(nullptr), "null"},
      {RestValue(QUuid(QStringLiteral("{6f1c1f1e-0000-4000-8000-000000000001}"))),
       "6f1c1f1e-0000-4000-8000-000000000001"},
      {RestValue(QJsonValue(5)), "5"},
      {RestValue(QJsonValue(2.5)), "2.5"},
      {RestValue(QJsonValue(qint64(9007199254740993))), "9007199254740993"},
      {RestValue(QJsonValue(QStringLiteral("txt"))), "txt"},
      {RestValue(QJsonValue()), "null"},
      {RestValue(QJsonValue(QJsonArray{1, "a"})), R"([1,"a"])"},
      {RestValue(QJsonObject{{"id", "x"}}.value("id")), "x"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(value.text(), text);
}

TEST(RestFilterValues, EscapeLikePatternMakesUserTextLiteral) {
  // Backslash, percent, underscore and star each get one backslash in front. The backslash must be
  // handled together with the others or before them, or the added ones would be escaped again: the
  // four characters \%_* become eight, \\\%\_\*. The literals here look longer because C++ doubles
  // backslashes too.
  const QList<std::pair<QString, QString>> cases = {
      {"plain", "plain"},
      {"100%", "100\\%"},
      {"a_b", "a\\_b"},
      {"star*", "star\\*"},
      {"back\\slash", "back\\\\slash"},
      {"\\%_*", "\\\\\\%\\_\\*"},
      {"", ""},
      {QStringLiteral("Zoë"), QStringLiteral("Zoë")},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(escapeLikePattern(in), out) << in.toStdString();
}

TEST(RestFilterValues, AnEmptyGroupIsRefused) {
  // An empty group throws as soon as it is built, before there is any query to send.
  EXPECT_THROW(RestFilter::anyOf({}), std::invalid_argument);
  // The "is" operator takes a fixed set of words: "maybe" throws, while "NULL" is accepted in
  // capitals and sent in lower case.
  EXPECT_THROW(RestFilter::compare("a", FilterOp::Is, "maybe"), std::invalid_argument);
  EXPECT_EQ(RestFilter::compare("a", FilterOp::Is, "NULL").queryItem().second, "is.null");
  // A single value given to the "in" operator is still wrapped as a list of one.
  EXPECT_EQ(RestFilter::compare("a", FilterOp::In, 4).queryItem().second, "in.(4)");
}

TEST(RestSelect, WhiteSpaceOutsideQuotesIsDropped) {
  // Whitespace is removed even between two words, so c d turns into cd; a column whose name holds
  // a space has to be written in double quotes, where the space is kept. Tabs and line breaks
  // count as whitespace as well.
  const QList<std::pair<QString, QString>> cases = {
      {"*", "*"},
      {" id , name ", "id,name"},
      {"id,\n\tteam:teams ( id, name ),\r\n riders!inner(*)", "id,team:teams(id,name),riders!inner(*)"},
      {R"(id, "my col", x)", R"(id,"my col",x)"},
      {R"("a b" , c d)", R"("a b",cd)"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(stripSelectWhitespace(in), out);
}

struct OrderCase {
  const char* name;
  Build build;
  // Either "order" or, when the ordering applies to a referenced table, that table's name followed
  // by ".order".
  QString key;
  QString value;
};

void PrintTo(const OrderCase& c, std::ostream* os) {
  *os << c.name;
}

class RestOrder : public RestQueryTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(RestOrder, SendsDirectionAndNulls) {
  send(GetParam().build(rest.from("t")));
  EXPECT_EQ(param(GetParam().key), GetParam().value);
}

// Without arguments the order is descending with nulls last. Ascending order also defaults to
// nulls last, so the null placement is written out in all these cases and does not depend on the
// server's default.
INSTANTIATE_TEST_SUITE_P(
    Cases, RestOrder,
    ::testing::Values(
        OrderCase{"no_direction_is_descending_nulls_last", [](const RestTable& t) { return t.select().order("zrs"); },
                  "order", "zrs.desc.nullslast"},
        OrderCase{"ascending", [](const RestTable& t) { return t.select().order("name", Order::Asc); }, "order",
                  "name.asc.nullslast"},
        OrderCase{"nulls_first", [](const RestTable& t) { return t.select().order("a", Order::Desc, Nulls::First); },
                  "order", "a.desc.nullsfirst"},
        OrderCase{"keys_accumulate",
                  [](const RestTable& t) {
                    // Repeated calls extend one comma-separated parameter instead of replacing it
                    // or adding a second. The first call stays first, which makes it the primary
                    // sort key.
                    return t.select().order("display_order").order("created_at").order("id", Order::Asc, Nulls::First);
                  },
                  "order", "display_order.desc.nullslast,created_at.desc.nullslast,id.asc.nullsfirst"},
        OrderCase{"related_column", [](const RestTable& t) { return t.select().order("stages(stage_number)"); },
                  "order", "stages(stage_number).desc.nullslast"},
        OrderCase{
            "referenced_table",
            [](const RestTable& t) { return t.select().order("ord", Order::Asc, Nulls::Last, "zwift_route_segments"); },
            "zwift_route_segments.order", "ord.asc.nullslast"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RestQueryTest, PagingUsesLimitOffsetOrTheRangeHeader) {
  // A repeated limit replaces the earlier value but keeps its place: 20 takes over from 5 and
  // still comes before offset.
  send(rest.from("t").select("id").limit(5).offset(40).limit(20));
  EXPECT_EQ(query(), "select=id&limit=20&offset=40");
  EXPECT_EQ(header("Range"), "<absent>");

  // With a table name the limit applies to the embedded rows and travels under a prefixed key.
  send(rest.from("t").select("id").limit(3, "teams"));
  EXPECT_EQ(query(), "select=id&teams.limit=3");

  // A range goes into headers and leaves the query string alone. Both ends are included, so 0-19
  // asks for 20 rows.
  send(rest.from("t").select("id").range(0, 19));
  EXPECT_EQ(query(), "select=id");
  EXPECT_EQ(header("Range-Unit"), "items");
  EXPECT_EQ(header("Range"), "0-19");
}

// The method, profile headers, Prefer and body of every kind of call.
struct WriteCase {
  const char* name;
  Build build;
  QByteArray method;
  QByteArray prefer;  // "<absent>" when none
  // Decoded, and compared as a whole, so parameter order matters here too.
  QString query;
  // Compared byte for byte. QJsonObject keeps its keys sorted, so the expected JSON lists them
  // alphabetically, whatever order the case wrote them in.
  QByteArray body;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
  *os << c.name;
}

class RestWrites : public RestQueryTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(RestWrites, SendsMethodHeadersAndBody) {
  const WriteCase& c = GetParam();
  send(c.build(rest.from("team_gallery_items")));
  EXPECT_EQ(sent().method, c.method);
  EXPECT_EQ(path(), "/rest/v1/team_gallery_items");
  EXPECT_EQ(header("Prefer"), c.prefer);
  EXPECT_EQ(QUrlQuery(sent().url).toString(QUrl::FullyDecoded), c.query);
  EXPECT_EQ(sent().body, c.body);
  // Decides which of the two profile headers must be present; the other must be missing.
  // Everything else counts as a write, including a DELETE, which is expected to send the JSON
  // content type even with an empty body.
  const bool read = c.method == "GET" || c.method == "HEAD";
  EXPECT_EQ(header("Accept-Profile"), read ? QByteArray("public") : QByteArray("<absent>"));
  EXPECT_EQ(header("Content-Profile"), read ? QByteArray("<absent>") : QByteArray("public"));
  EXPECT_EQ(header("Content-Type"), read ? QByteArray("<absent>") : QByteArray("application/json"));
}

const QJsonObject kRow{{"team_id", "T"}, {"media_url", "T/1_a.png"}, {"display_order", 0}};

// The Prefer header is assembled in a fixed order: return, then resolution, then count. A write
// asks for return=minimal unless select() is called on it, which switches it to
// return=representation.
INSTANTIATE_TEST_SUITE_P(
    Cases, RestWrites,
    ::testing::Values(
        WriteCase{"read_with_count", [](const RestTable& t) { return t.select("id").count(); }, "GET", "count=exact",
                  "select=id", ""},
        WriteCase{"head_count", [](const RestTable& t) { return t.select("*").head().count(CountMode::Planned); },
                  "HEAD", "count=planned", "select=*", ""},
        WriteCase{"insert_minimal", [](const RestTable& t) { return t.insert(kRow); }, "POST", "return=minimal", "",
                  R"({"display_order":0,"media_url":"T/1_a.png","team_id":"T"})"},
        WriteCase{"insert_array_returning_id",
                  [](const RestTable& t) {
                    return t.insert(QJsonArray{QJsonObject{{"a", 1}}, QJsonObject{{"a", 2}}}).select("id");
                  },
                  "POST", "return=representation", "select=id", R"([{"a":1},{"a":2}])"},
        WriteCase{"upsert_merge",
                  [](const RestTable& t) {
                    // Merging duplicates is the default when the options give just the conflict
                    // column.
                    return t.upsert(QJsonObject{{"rider_id", "r"}}, {QStringLiteral("rider_id")});
                  },
                  "POST", "return=minimal,resolution=merge-duplicates", "on_conflict=rider_id", R"({"rider_id":"r"})"},
        WriteCase{
            "upsert_ignore_returning_counted",
            [](const RestTable& t) {
              // The space in "a, b" is dropped on the way to on_conflict=a,b.
              return t.upsert(QJsonObject{{"a", 1}}, {QStringLiteral("a, b"), Duplicates::Ignore}).select("id").count();
            },
            "POST", "return=representation,resolution=ignore-duplicates,count=exact", "on_conflict=a,b&select=id",
            R"({"a":1})"},
        WriteCase{"update_minimal",
                  [](const RestTable& t) {
                    // An explicit null must stay in the body, since leaving the key out would mean
                    // that the column is not changed.
                    return t.update(QJsonObject{{"caption", QJsonValue::Null}}).eq("id", 5);
                  },
                  "PATCH", "return=minimal", "id=eq.5", R"({"caption":null})"},
        WriteCase{"update_returning",
                  [](const RestTable& t) {
                    return t.update(QJsonObject{{"visibility", "team_only"}}).eq("id", "g1").select("id");
                  },
                  "PATCH", "return=representation", "id=eq.g1&select=id", R"({"visibility":"team_only"})"},
        WriteCase{"delete_minimal", [](const RestTable& t) { return t.remove().eq("id", 5); }, "DELETE",
                  "return=minimal", "id=eq.5", ""},
        WriteCase{"delete_returning",
                  [](const RestTable& t) {
                    return t.remove().in("id", {1, 2}).select("id");
                  },
                  "DELETE", "return=representation", "id=in.(1,2)&select=id", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RestQueryTest, UpdatesAndDeletesWithoutAFilterAreRefusedBeforeSending) {
  EXPECT_THROW(test::run(rest.from("riders").update(QJsonObject{{"bio", ""}}).execute()), std::invalid_argument);
  EXPECT_THROW(test::run(rest.from("riders").remove().execute()), std::invalid_argument);
  // Neither select() nor limit() counts as a filter, and the check also covers single(), which
  // runs the query without execute().
  EXPECT_THROW(test::run(rest.from("riders").remove().select("id").limit(1).single()), std::invalid_argument);
  EXPECT_TRUE(http.requests().isEmpty());
}

TEST_F(RestQueryTest, WritesNeedObjectsAndTablesNeedNames) {
  // A bare number is neither an object nor an array of rows.
  EXPECT_THROW(test::run(rest.from("t").insert(QJsonValue(3)).execute()), std::invalid_argument);
  EXPECT_THROW(test::run(rest.from("").select().execute()), std::invalid_argument);
  // As a path segment, ".." would step out of the table's path, so it is refused like an empty
  // name.
  EXPECT_THROW(test::run(rest.from("..").select().execute()), std::invalid_argument);
  // Has to come before the send below, which does record a request.
  EXPECT_TRUE(http.requests().isEmpty());
  // The slash is encoded as %2F, so an odd name remains one path segment.
  send(rest.from("odd name/x").select());
  EXPECT_EQ(path(), "/rest/v1/odd%20name%2Fx");
}

TEST_F(RestQueryTest, QueriesAreValuesThatBranchIndependently) {
  const RestQuery base = rest.from("riders").select("id").eq("team_id", 1);
  const RestQuery a = base.eq("free", true).order("id");
  const RestQuery b = base.limit(1);
  // base is sent after a and b were derived from it, so a filter, order or limit that leaked back
  // into it would show up here.
  send(base);
  EXPECT_EQ(query(), "select=id&team_id=eq.1");
  send(a);
  EXPECT_EQ(query(), "select=id&team_id=eq.1&free=eq.true&order=id.desc.nullslast");
  send(b);
  EXPECT_EQ(query(), "select=id&team_id=eq.1&limit=1");
}

TEST_F(RestQueryTest, ATaskOutlivesTheQueryItCameFrom) {
  Completer<> gate;
  test::ScriptedReply reply = test::ScriptedReply::json(200, QJsonArray{QJsonObject{{"id", 1}}});
  // Holds the reply back until the gate is completed, which keeps the task pending in the
  // meantime.
  reply.gate = gate;
  http.enqueue(reply);
  // The lambda is called on the spot, so q is destroyed when it returns while its task is still
  // waiting. The task must therefore own whatever it needs from the query.
  QCoro::Task<RestResult> task = [&] {
    RestQuery q = rest.from("riders").select("id").eq("id", 1);
    return q.execute();
  }();
  // The reply is released once q is gone. The single row comes from the queued reply, as the
  // default handler would give none.
  gate.complete();
  EXPECT_EQ(test::run(std::move(task)).rows().size(), 1);
}

TEST_F(RestQueryTest, SignedOutReadsCarryTheKeyAsBearer) {
  // The token provider reads this member when it is called, so clearing it here is enough to sign
  // out.
  token.clear();
  send(rest.from("t").select());
  EXPECT_EQ(header("Authorization"), "Bearer " + config.publishableKey.toUtf8());
  EXPECT_EQ(header("apikey"), config.publishableKey.toUtf8());
}

}  // namespace
}  // namespace qor::backend
