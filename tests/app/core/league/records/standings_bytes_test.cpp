/*
 * Holds the two ways of reading a standings answer to the same result. The reference parses the
 * bytes into a QJsonDocument and reads that, while fromJsonBytesDirect goes straight from bytes to
 * records and returns nothing when it leaves an answer to the document. Each case takes a full
 * answer, usually with one piece changed, and compares records or error message across the paths.
 * It also states which path must take the answer, so a change in what the straight read accepts
 * shows up even when the results still agree. A last test pins the actual values.
 */
#include "app/core/league/records/standings_latest.h"
#include "app/core/utils/record_format_error.h"
#include "tests/app/core/league/records/standings_read_outcome.h"

#include "tests/support/harness/qt_printers.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace qor {
namespace {

using test::Outcome;
using test::outcomeOf;

// The app's reading before the straight read: the body parsed into a
// document, an object read by fromJson, anything else the empty standings.
Outcome throughTheDocument(const QByteArray& bytes) {
  return outcomeOf([&] {
    // Trimming matters for blanks that JSON itself does not allow around a value, such as the
    // vertical tab and form feed in the blanks_around case.
    const QJsonDocument doc = QJsonDocument::fromJson(bytes.trimmed());
    // A failed parse gives a null document, which is not an object. Broken or empty bytes
    // therefore end in the empty standings, not in an error.
    return doc.isObject() ? StandingsLatest::fromJson(doc.object()) : StandingsLatest::empty();
  });
}

enum class Path { direct, document };

struct BytesCase {
  // Also becomes the last part of the test's name, so it must be unique in the table and made of
  // letters, digits and underscores.
  const char* name;
  QByteArray bytes;
  Path path;  // whether the straight read takes the answer or leaves it to the document
};

// GoogleTest finds this overload by the argument's type and prints the short name in place of the
// whole answer.
void PrintTo(const BytesCase& c, std::ostream* os) {
  *os << c.name;
}

// A full answer as the backend writes it; each case below changes a piece.
const char* const kAnswer = R"({
  "season": {"season_id":"s1","name":"Spring","status":"active","phase":"in_play",
             "start_date":"2026-01-05T18:00:00+00:00","is_final_standings":false},
  "divisions": [{"id":"d1","name":"Pro","tier":1}, {"id":"d2"}, {"name":"no id"}, 5, null],
  "my_division_id": "d2", "division_id": "d1",
  "teams": [{"team_id":"t1","team_name":"Alpha","total_points":120.9,"position":1,"division_id":"d1"},
            {"team_name":"skipped"}, {"team_id":7,"team_name":"no text id"}, {"team_id":"t2"}, "x"],
  "yellow": [{"rider_id":"r1","display_name":"Ann","avatar_url":"https://a/1.webp","jersey":"yellow",
              "total_value":12.5,"position":1,"complete":false,"division_id":"d1"}],
  "green": [{"rider_id":"r2","division_id":null,"display_name":null}],
  "red": "not a list",
  "team_count": 12, "rider_count": 40.7
})";

// Swaps the first occurrence of a piece, which must be spelled exactly as in kAnswer, blanks
// included: "team_count": 12 has one after the colon. The check on the position makes a case fail
// when its piece is no longer in the answer, so that it cannot pass while testing something else.
QByteArray answerWith(const char* from, const char* to) {
  QByteArray bytes(kAnswer);
  const qsizetype at = bytes.indexOf(from);
  EXPECT_GE(at, 0) << from;
  return bytes.replace(at, qstrlen(from), to);
}

class StandingsBytes : public ::testing::TestWithParam<BytesCase> {};

TEST_P(StandingsBytes, ReadAsTheDocumentReadsThem) {
  const BytesCase& c = GetParam();
  const Outcome expected = throughTheDocument(c.bytes);
  // The comparison includes the error message, so where several types are wrong both ways must
  // report the same one.
  EXPECT_EQ(outcomeOf([&] { return StandingsLatest::fromJsonBytes(c.bytes); }), expected) << expected.error.toStdString();
  const std::optional<StandingsLatest> direct = StandingsLatest::fromJsonBytesDirect(c.bytes);
  // Without this check, a straight read that gave up on everything would still pass, because
  // fromJsonBytes would keep giving the right result.
  EXPECT_EQ(direct.has_value(), c.path == Path::direct);
  if (direct) {
    // If the document read threw, the expected records are empty and this fails. The straight read
    // may thus give an answer up, but not accept one that the document rejects.
    EXPECT_EQ(direct, expected.records);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, StandingsBytes,
    ::testing::Values(
        BytesCase{"full_answer", kAnswer, Path::direct},
        BytesCase{"blanks_around", QByteArray(" \r\n\v\f") + kAnswer + "\n\t ", Path::direct},
        BytesCase{"empty_object", "{}", Path::direct},
        BytesCase{"escapes", answerWith(R"("Alpha")", R"("Al\"pha\\ \/\n\u00e9\u00C9")"), Path::direct},
        BytesCase{"surrogate_pair", answerWith(R"("Ann")", R"("\ud83d\udeb4 Ann")"), Path::direct},
        BytesCase{"lone_surrogate", answerWith(R"("Ann")", R"("\udeb4Ann\ud83d")"), Path::direct},
        BytesCase{"unicode_names", answerWith(R"("Ann")", "\"Zo\xC3\xAB \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x9A\xB4\""),
                  Path::direct},
        BytesCase{"unicode_key_skipped", answerWith(R"("red")", "\"r\xC3\xA9\x64\""), Path::direct},
        BytesCase{"nulls_are_fallbacks",
                  answerWith(R"("team_name":"Alpha","total_points":120.9,"position":1,"division_id":"d1")",
                             R"("team_name":null,"total_points":null,"position":null,"division_id":null)"),
                  Path::direct},
        BytesCase{"null_counts_and_ids", answerWith(R"("my_division_id": "d2", "division_id": "d1")",
                                                    R"("my_division_id": null, "division_id": null)"),
                  Path::direct},
        BytesCase{"null_season", answerWith(R"("season": {)", R"("season": null, "x": {)"), Path::direct},
        BytesCase{"season_not_an_object", answerWith(R"("season": {)", R"("season": "s1", "x": {)"), Path::direct},
        BytesCase{"final_standings", answerWith(R"("is_final_standings":false)", R"("is_final_standings":true,"on_hold":true)"),
                  Path::direct},
        BytesCase{"rider_without_id", answerWith(R"("rider_id":"r2")", R"("rider":"r2")"), Path::direct},
        BytesCase{"null_id", answerWith(R"("rider_id":"r2")", R"("rider_id":null)"), Path::direct},
        BytesCase{"huge_integers", answerWith(R"("total_points":120.9)", R"("total_points":999999999999999999)"),
                  Path::direct},
        BytesCase{"large_numbers", answerWith(R"("total_points":120.9)", R"("total_points":-1e300)"), Path::direct},
        BytesCase{"whole_double_past_2_53", answerWith(R"("total_points":120.9)", R"("total_points":9007199254740993.0)"),
                  Path::direct},
        BytesCase{"beyond_int32", answerWith(R"("team_count": 12)", R"("team_count": -99999999999)"), Path::direct},
        BytesCase{"negative_fraction", answerWith(R"("rider_count": 40.7)", R"("rider_count": -40.7)"), Path::direct},
        BytesCase{"negative_zero", answerWith(R"("total_value":12.5)", R"("total_value":-0.0)"), Path::direct},
        BytesCase{"exponent", answerWith(R"("total_value":12.5)", R"("total_value":1.25E1)"), Path::direct},
        BytesCase{"nested_unknown_fields",
                  answerWith(R"("red": "not a list")",
                             R"("extra": {"a":[1,2,{"b":[true,false,null,"\u00e9"]}],"c":-1.5e-3}, "red": [])"),
                  Path::direct},
        BytesCase{"repeated_unknown_key", answerWith(R"("red")", R"("x": 1, "x": [2], "red")"), Path::direct},
        // The straight read leaves these to the document.
        // A row without an id is skipped unread by fromJson, wrong types and all.
        BytesCase{"wrong_type_in_a_row_without_id",
                  answerWith(R"({"team_name":"skipped"})", R"({"team_name":5,"position":"1"})"), Path::document},
        BytesCase{"wrong_type_in_a_row", answerWith(R"("total_points":120.9)", R"("total_points":"120")"), Path::document},
        BytesCase{"wrong_type_at_the_top", answerWith(R"("team_count": 12)", R"("team_count": "12")"), Path::document},
        BytesCase{"wrong_type_in_the_season", answerWith(R"("name":"Spring")", R"("name":5)"), Path::document},
        BytesCase{"two_wrong_types", answerWith(R"("rider_count": 40.7)", R"("rider_count": true, "division_id": 3)"),
                  Path::document},
        BytesCase{"wrong_type_in_a_jersey", answerWith(R"("complete":false)", R"("complete":0)"), Path::document},
        BytesCase{"unkept_field_of_wrong_type", answerWith(R"("division_id":"d1"}])", R"("division_id":1}])"),
                  Path::document},
        BytesCase{"repeated_field", answerWith(R"("team_name":"Alpha")", R"("team_name":"A","team_name":"B")"),
                  Path::document},
        BytesCase{"repeated_id", answerWith(R"("rider_id":"r2")", R"("rider_id":"r2","rider_id":5)"), Path::document},
        BytesCase{"repeated_list", answerWith(R"("red": "not a list")", R"("red": [], "red": [{"rider_id":"r9"}])"),
                  Path::document},
        BytesCase{"repeated_season", answerWith(R"("divisions")", R"("season": null, "divisions")"), Path::document},
        BytesCase{"escaped_key", answerWith(R"("team_count")", R"("team_\u0063ount")"), Path::document},
        BytesCase{"integer_past_18_digits", answerWith(R"("total_points":120.9)", R"("total_points":98765432109876543210)"),
                  Path::document},
        BytesCase{"number_past_double", answerWith(R"("total_value":12.5)", R"("total_value":1e400)"), Path::document},
        BytesCase{"raw_tab_in_a_text", answerWith(R"("Ann")", "\"A\tnn\""), Path::document},
        BytesCase{"escape_outside_the_set", answerWith(R"("Ann")", R"("\Ann")"), Path::document},
        BytesCase{"trailing_garbage", QByteArray(kAnswer) + " x", Path::document},
        BytesCase{"second_value", QByteArray(kAnswer) + "{}", Path::document},
        BytesCase{"truncated", QByteArray(kAnswer).left(200), Path::document},
        BytesCase{"truncated_in_an_escape", answerWith(R"("Ann")", R"("\u00)").left(QByteArray(kAnswer).indexOf("Ann") + 3),
                  Path::document},
        BytesCase{"bad_escape", answerWith(R"("Ann")", R"("\uZZZZ")"), Path::document},
        BytesCase{"invalid_utf8", answerWith(R"("Ann")", "\"A\xC3n\""), Path::document},
        BytesCase{"a_list", "[{\"team_count\":3}]", Path::document},
        BytesCase{"a_scalar", "42", Path::document},
        BytesCase{"empty", "", Path::document},
        BytesCase{"blank", " \n ", Path::document},
        BytesCase{"not_json", "upstream connect error", Path::document}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StandingsBytes, TheFullAnswerIsReadStraightIntoItsRecords) {
  // The table compares paths; this pins what they agree on for the full answer.
  const auto s = StandingsLatest::fromJsonBytesDirect(kAnswer);
  // The direct call has no document to fall back on, so an empty result here means the plain full
  // answer was given up.
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->season);
  EXPECT_EQ(s->season->id, "s1");
  // The entry without an id, the 5 and the null are dropped. The division d2 stays and gets the
  // default name and tier 0.
  EXPECT_EQ(s->divisions, (QList<SeasonDivision>{{"d1", "Pro", 1}, {"d2", "Division", 0}}));
  // The points lose their fraction, 120.9 to 120. The row with the numeric id 7 is dropped like
  // those without an id, not reported as an error.
  EXPECT_EQ(s->teams, (QList<TeamStandingRow>{{"t1", "Alpha", 120, 1, QStringLiteral("d1")},
                                              {"t2", "Unknown", 0, 0, std::nullopt}}));
  ASSERT_EQ(s->yellow.size(), 1);
  // The row's division_id has no place in the record, yet the table above shows that a wrong type
  // in it still matters.
  EXPECT_EQ(s->yellow[0], (JerseyStandingRow{"r1", "Ann", QStringLiteral("https://a/1.webp"), "yellow", 12.5, 1, false}));
  // A null display name gives "Unknown". The jersey defaults to yellow even in the green list, and
  // complete defaults to true.
  EXPECT_EQ(s->green, (QList<JerseyStandingRow>{{"r2", "Unknown", std::nullopt, "yellow", 0, 0, true}}));
  // A text where a list belongs gives an empty list and no error.
  EXPECT_TRUE(s->red.isEmpty());
  EXPECT_EQ(s->teamCount, 12);
  EXPECT_EQ(s->riderCount, 40);
}

}  // namespace
}  // namespace qor
