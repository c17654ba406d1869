/*
 * Checks how a rider search is read from JSON, summed up in one line and written back, without a
 * window or a backend. Reading is lenient in some places and strict in others: an unknown
 * specialty or an `ids` that is no list is passed over, while a query, rider type or sort field of
 * the wrong kind throws RecordFormatError. readRows builds on this and drops a row it cannot read
 * without losing the rest.
 */
#include "app/core/utils/record_format_error.h"
#include "app/features/scouting/scouting_api.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// Text that is not a JSON object silently becomes an empty object, so a typo in a literal shows up
// as a default spec, not as a parse error.
QJsonObject obj(const char* json) { return QJsonDocument::fromJson(json).object(); }

TEST(RiderSearchSpecTest, ReadsStoredFormsIntoTheirSummaries) {
  struct Case {
    const char* stored;
    const char* summary;
    std::optional<QString> specialty;
    std::optional<QString> retired;
  };
  // An old riderType is trimmed and matched by case: "gc" becomes stage_racer, but "GC" is kept as
  // retired. A specialty beside it wins. Filters count by their top-level keys, so {"a":1,"b":[2]}
  // gives 2. Ids replace type, filters and sort in the summary and count only text, so ["r1",3]
  // gives "1 rider". A blank sort key or a null direction falls back to ZRS and downwards.
  const QList<Case> cases{
      {R"({"riderType":"gc"})", "Stage racers \u00b7 ZRS \u2193", QStringLiteral("stage_racer"), std::nullopt},
      {R"({"riderType":" tt "})", "All types (was Tt) \u00b7 ZRS \u2193", std::nullopt, QStringLiteral("tt")},
      {R"({"specialty":"climber","riderType":"sprinter"})", "Climbers \u00b7 ZRS \u2193", QStringLiteral("climber"),
       std::nullopt},
      {R"({"specialty":"rouleur"})", "All types \u00b7 ZRS \u2193", std::nullopt, std::nullopt},
      {R"({"riderType":"GC"})", "All types (was GC) \u00b7 ZRS \u2193", std::nullopt, QStringLiteral("GC")},
      {R"({"specialty":"climber","filters":{"a":1,"b":[2]},"sortKey":"zrs","sortDesc":true})",
       "Climbers \u00b7 2 filters \u00b7 ZRS \u2193", QStringLiteral("climber"), std::nullopt},
      {R"({"query":" ann ","filters":{"a":1},"sortKey":" ","sortDesc":false})",
       "\"ann\" \u00b7 All types \u00b7 1 filter \u00b7 ZRS \u2191", std::nullopt, std::nullopt},
      {R"({"sortKey":"evalStars","sortDesc":null})", "All types \u00b7 Eval \u2193", std::nullopt, std::nullopt},
      {R"({"sortKey":"speed"})", "All types \u00b7 Speed \u2193", std::nullopt, std::nullopt},
      {R"({"query":"x","ids":["r1",3],"filters":{"a":1},"sortKey":"age"})", "\"x\" \u00b7 1 rider \u00b7 shortlist",
       std::nullopt, std::nullopt},
      {R"({"ids":["r1","r2"]})", "2 riders \u00b7 shortlist", std::nullopt, std::nullopt},
      {R"({"specialty":"time_trialist","ids":"no"})", "Time-trialists \u00b7 ZRS \u2193", QStringLiteral("time_trialist"),
       std::nullopt},
  };
  for (const Case& c : cases) {
    const RiderSearchSpec spec = RiderSearchSpec::fromJson(obj(c.stored));
    EXPECT_EQ(spec.summary(), QString::fromUtf8(c.summary)) << c.stored;
    EXPECT_EQ(spec.specialty, c.specialty) << c.stored;
    EXPECT_EQ(spec.retiredType, c.retired) << c.stored;
  }
  // Null was accepted for sortDesc above; a value of another type is not.
  for (const char* bad : {R"({"query":1})", R"({"riderType":true})", R"({"sortKey":[]})", R"({"sortDesc":"yes"})"})
    EXPECT_THROW(RiderSearchSpec::fromJson(obj(bad)), RecordFormatError) << bad;
}

TEST(RiderSearchSpecTest, TheRetiredTypeIsToldOnceAndNeverWrittenBack) {
  const RiderSearchSpec old = RiderSearchSpec::fromJson(obj(R"({"riderType":"tt","sortKey":"value"})"));
  EXPECT_EQ(old.retiredTypeNote(),
            QStringLiteral("This search was saved with the old \"Tt\" type, which is gone: it now shows all types. "
                           "Save it again to keep the new filter."));
  // The retired type is left out on writing, so the note does not come back after saving again. An
  // unset specialty and empty filters or ids are left out too, while query and sort are written
  // even at their defaults.
  const QJsonObject written = old.toJson();
  EXPECT_EQ(written, obj(R"({"query":"","sortKey":"value","sortDesc":true})"));
  EXPECT_FALSE(RiderSearchSpec::fromJson(written).retiredType);
  EXPECT_FALSE(RiderSearchSpec{}.retiredTypeNote());

  RiderSearchSpec full;
  full.specialty = QStringLiteral("sprinter");
  full.filters = obj(R"({"maxAge":30})");
  full.ids = {QStringLiteral("r1")};
  EXPECT_EQ(full.toJson(), obj(R"({"query":"","specialty":"sprinter","sortKey":"zrs","sortDesc":true,
                                   "filters":{"maxAge":30},"ids":["r1"]})"));
  // Nothing may be lost on the way through JSON and back.
  EXPECT_EQ(RiderSearchSpec::fromJson(full.toJson()), full);
}

TEST(RiderSearchSpecTest, ReadsRowsAndSkipsTheUnreadable) {
  // Rows "a", "b" and "e" survive. A blank name becomes "Untitled", and a spec that is missing or
  // no object becomes the default one. A number as id, a list as name, a bad field inside the spec
  // or an entry that is no object drops the row.
  const QList<SavedRiderSearch> rows = SupabaseSavedSearchService::readRows(QJsonDocument::fromJson(R"([
      {"id":"a","name":"  Sprint picks ","spec":{"specialty":"sprinter"}},
      {"id":"b","name":"   ","spec":"not an object"},
      {"id":7,"name":"no id"},
      {"id":"c","name":["no text"]},
      {"id":"d","name":null,"spec":{"sortDesc":"bad"}},
      "no row",
      {"id":"e","name":"Last"}
    ])").array());
  QStringList shown;
  // Joins id, trimmed name and summary with "=", so one comparison covers the content, the order
  // and the dropped rows.
  for (const SavedRiderSearch& r : rows) shown << r.id + u'=' + r.name + u'=' + r.spec.summary();
  EXPECT_EQ(shown, (QStringList{QStringLiteral("a=Sprint picks=Sprinters \u00b7 ZRS \u2193"),
                                QStringLiteral("b=Untitled=All types \u00b7 ZRS \u2193"),
                                QStringLiteral("e=Last=All types \u00b7 ZRS \u2193")}));
}

}  // namespace
}  // namespace qor::test
