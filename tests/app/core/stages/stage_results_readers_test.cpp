// The stage results readers are strict about JSON kinds and lenient about
// presence: a value of the wrong kind fails the whole read; missing and null
// values take their defaults; outside numbers never meet an unchecked cast.
#include "app/core/stages/routes/route_facts.h"
#include "app/core/stages/stage_results_api.h"
#include "app/core/stages/stage_results_view.h"
#include "app/core/utils/record_format_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

#include <gtest/gtest.h>

namespace qor {
namespace {

// Text that does not parse gives an empty object, so a typo in a row would be read as absent
// fields rather than as an error.
QJsonObject obj(const char* json) {
  return QJsonDocument::fromJson(json).object();
}

TEST(StageResultsReaders, AValueOfTheWrongKindFailsTheRead) {
  // Each row has one field of the wrong kind, so each check stands by itself. Numbers written as
  // text are not converted, and the rule also reaches into the embedded team.
  const char* failing[] = {
      R"({"finish_position":"3"})",    R"({"division_position":"2"})",
      R"({"stage_points":"30"})",      R"({"position":"1"})",
      R"({"finish_time_ms":"61000"})", R"({"green_points":true})",
      R"({"rider_name":5})",           R"({"rider_id":7})",
      R"({"team_counted":"yes"})",     R"({"teams":{"name":3}})",
  };
  for (const char* row : failing) EXPECT_THROW(StageResult::fromMap(obj(row)), RecordFormatError) << row;

  // Numbers of the right kind are made to fit: 3.9 is cut to 3, and 1e20 is clamped to the largest
  // 64-bit value. A blank name gets the placeholder, and an embedded team that is not an object
  // counts as no team.
  const StageResult r = StageResult::fromMap(
      obj(R"({"finish_position":3.9,"stage_points":null,"division_position":1e20,"rider_name":"  ","teams":"x"})"));
  EXPECT_EQ(r.finishPosition, 3);
  EXPECT_FALSE(r.stagePoints);
  EXPECT_EQ(r.divisionPosition, std::numeric_limits<qint64>::max());
  EXPECT_EQ(r.riderName, QStringLiteral("Unknown rider"));
  EXPECT_FALSE(r.teamName);

  // A row without a division id is skipped by returning nothing, while an id of the wrong kind
  // throws. The caller can thus drop an incomplete row and still notice a malformed one.
  EXPECT_FALSE(StageDivisionInfo::fromRow(obj(R"({"zp_category":"A"})")));
  EXPECT_THROW(StageDivisionInfo::fromRow(obj(R"({"division_id":7})")), RecordFormatError);
  EXPECT_THROW(StageDivisionInfo::fromRow(obj(R"({"division_id":"d","divisions":{"tier":"2"}})")), RecordFormatError);
  EXPECT_THROW(StageDivisionInfo::fromRow(obj(R"({"division_id":"d","zwift_event_url":1})")), RecordFormatError);
}

TEST(StageResultsReaders, TheEventIdTakesAnyValueAsItsText) {
  // Text is kept with its spaces, large numbers take exponent form, objects and arrays become
  // compact JSON, and only null gives no id.
  const std::pair<const char*, std::optional<QString>> cases[] = {
      {"12345", QStringLiteral("12345")},
      {"\" 12345 \"", QStringLiteral(" 12345 ")},
      {"true", QStringLiteral("true")},
      {"12.5", QStringLiteral("12.5")},
      {"1e20", QStringLiteral("1e+20")},
      {"-3", QStringLiteral("-3")},
      {"{\"a\":1}", QStringLiteral("{\"a\":1}")},
      {"[1]", QStringLiteral("[1]")},
      {"null", std::nullopt},
  };
  for (const auto& [value, text] : cases) {
    // The value is pasted into the row unquoted, so that its JSON kind reaches the reader
    // unchanged.
    const QByteArray row = QByteArray(R"({"division_id":"d","zp_event_id":)") + value + "}";
    const auto info = StageDivisionInfo::fromRow(obj(row.constData()));
    ASSERT_TRUE(info) << value;
    EXPECT_EQ(info->zpEventId, text) << value;
  }
  // Only digits make a ZwiftPower link.
  EXPECT_TRUE(StageDivisionInfo::fromRow(obj(R"({"division_id":"d","zp_event_id":12345})"))->zwiftPowerUri());
  // 1e20 reads as "1e+20", whose letter and sign keep it from being a link.
  EXPECT_FALSE(StageDivisionInfo::fromRow(obj(R"({"division_id":"d","zp_event_id":1e20})"))->zwiftPowerUri());
}

TEST(StageResultsReaders, JerseyHoldersAreTheRowsWhosePositionIsOne) {
  // Positions are cut to whole numbers before the comparison, so 1.5 counts as 1. The huge values
  // of either sign stay far from 1, and the text "1" is passed over without failing the read.
  const QJsonArray rows = QJsonDocument::fromJson(R"([
      {"jersey":"yellow","rider_id":"a","position":1e20},
      {"jersey":"yellow","rider_id":"b","position":"1"},
      {"jersey":"green","rider_id":"c","position":1.5},
      {"jersey":"red","rider_id":"d","position":-1e300},
      {"jersey":"red","rider_id":"e","position":1}])")
                              .array();
  QStringList holders;
  for (const JerseyHolder& h : jerseyHolders(rows)) holders << h.jersey + u':' + h.riderId.value_or(QString());
  EXPECT_EQ(holders, (QStringList{"green:c", "red:e"}));
}

TEST(StageResultsReaders, APlacementWithoutAnEmbeddedSegmentNamesItself) {
  // The placements are stored as ord 2, then 1, and must come back by ord. The sprint has no name
  // of its own and takes the embedded one; the climb's embed is null, so its own name and type are
  // used.
  const RouteFacts f = RouteFacts::fromRow(obj(R"({"id":4,"zwift_route_segments":[
      {"ord":2,"segment_slug":"epic","name":"Epic KOM","type":"climb","zwift_segments":null},
      {"ord":1,"segment_slug":"sprint","zwift_segments":{"name":"Fuego Flats","type":"sprint"}}]})"));
  ASSERT_EQ(f.segments.size(), 2);
  EXPECT_EQ(f.segments[0].name, QStringLiteral("Fuego Flats"));
  EXPECT_TRUE(f.segments[0].isSprint());
  EXPECT_EQ(f.segments[1].name, QStringLiteral("Epic KOM"));
  EXPECT_TRUE(f.segments[1].isClimb());
}

}  // namespace
}  // namespace qor
