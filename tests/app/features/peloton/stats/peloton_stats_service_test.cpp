// The rider figures read for a peloton list, through the real HTTP stack
// against the fake backend.
#include "app/features/peloton/services/peloton_stats_service.h"
#include "lib/base/log.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"
#include "tests/support/fake_backend/fake_peloton_stats.h"
#include "tests/support/fake_backend/fake_procedures.h"
#include "tests/support/fake_backend/fake_seed.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

// The app's clock is set to this moment, so ages do not depend on the day the tests run: a birth
// year of 1990 gives 36.
const QDateTime kNow(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);

PelotonRiderEntry entry(const QString& id, std::optional<double> zrs = std::nullopt) {
  PelotonRiderEntry e;
  e.id = id;
  e.zrs = zrs;
  return e;
}

// Pads the number with zeros to the twelve digits of an id's last group, so 5 ends in
// 000000000005.
QString riderId(int i) { return QStringLiteral("50000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0')); }

class PelotonStatsServiceTest : public test::FakeBackendServiceTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    clock.setNow(fromDateTime(kNow));
  }
  // n riders with a row in each table.
  void seed(int n) {
    // The figures vary with i so that a mixed-up rider shows: sprint runs from 60 to 89 and starts
    // over, and the GC position is i + 1.
    QJsonArray riders, attributes, stats;
    for (int i = 0; i < n; ++i) {
      riders.append(QJsonObject{{"id", riderId(i)}, {"birth_year", 1990}});
      // Every column the tables have, the figures a rider lacks as nulls.
      QJsonObject a{{"rider_id", riderId(i)}, {"fitness", 80}, {"fatigue", 15}, {"sprint", 60 + i % 30}};
      for (const char* column : {"climbing", "time_trial", "endurance", "acceleration", "recovery", "technical_descent"})
        a.insert(column, QJsonValue::Null);
      attributes.append(a);
      stats.append(QJsonObject{{"rider_id", riderId(i)}, {"fitness_peak", QJsonValue::Null}, {"morale", 70},
                               {"stage_wins", i % 3}, {"gc_position", i + 1}, {"gc_division_tier", 1}});
    }
    backend.setTable("riders", riders);
    backend.setTable("rider_attributes", attributes);
    backend.setTable("peloton_rider_stats", stats);
    test::installFakePelotonStats(backend);
  }
  // Sums the requests to all three tables. A list of n different riders needs three times the
  // number of batches it is cut into.
  qsizetype readCount() const {
    return tableRequests("riders").size() + tableRequests("rider_attributes").size() +
           tableRequests("peloton_rider_stats").size();
  }
  PelotonStatsService& service = PelotonStatsService::instance();
};

TEST_F(PelotonStatsServiceTest, ReadsInBatchesOfFiftyIdsAndKeepsTheListOrder) {
  seed(120);
  // An empty list is answered without asking the backend, where a filter with no ids would have
  // nothing to find.
  EXPECT_TRUE(await(service.statsFor({})).isEmpty());
  EXPECT_EQ(readCount(), 0);

  QList<PelotonRiderEntry> entries;
  // Built backwards, from 119 down to 0, so the expected order differs from the order of the table
  // rows. The ZRS is 100 + 3i, from 457 down to 100.
  for (int i = 119; i >= 0; --i) entries.append(entry(riderId(i), 100.0 + i * 3));
  // Rider 5 came with 115 the first time, which is one star; 460 gives the five stars checked
  // below.
  entries.append(entry(riderId(5), 460));  // the same rider again: one figure set, the later ZRS
  const PelotonStatsMap stats = await(service.statsFor(entries));

  EXPECT_EQ(readCount(), 9);  // three tables, each in batches of 50, 50 and 20 ids
  for (const char* table : {"riders", "rider_attributes", "peloton_rider_stats"}) {
    QList<qsizetype> sizes;
    for (const test::FakeRequest& r : tableRequests(table)) {
      // The riders table is filtered by its own id, the other two by rider_id.
      const QString column = QString::fromLatin1(table) == u"riders" ? QStringLiteral("id") : QStringLiteral("rider_id");
      const QString filter = r.queryValue(column);
      EXPECT_TRUE(filter.startsWith(u"in.(")) << filter.toStdString();
      // The ids are separated by commas inside in.(...), so a batch has one id more than it has
      // commas.
      sizes.append(filter.count(u',') + 1);
    }
    // Sorted because the test does not depend on the order in which the batches are sent.
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (QList<qsizetype>{20, 50, 50})) << table;
  }
  EXPECT_EQ(tableRequests("rider_attributes").first().queryValue(u"select"),
            "rider_id,fitness,fatigue,sprint,climbing,time_trial,endurance,acceleration,recovery,technical_descent");

  // 121 entries went in, but the repeated rider adds no second figure set.
  ASSERT_EQ(stats.size(), 120);
  EXPECT_EQ(stats.ids().first(), riderId(119));
  EXPECT_EQ(stats.ids().last(), riderId(0));
  const PelotonRiderStats last = stats.value(riderId(119));
  EXPECT_EQ(last.age, 36);
  EXPECT_EQ(last.freshness(), "Good");
  EXPECT_EQ(last.attr("SPR"), 60 + 119 % 30);
  EXPECT_EQ(last.classLabel(), "120 \u00b7 D1");
  EXPECT_EQ(last.stars, 5);  // 457
  EXPECT_EQ(stats.value(riderId(5)).stars, 5);
  EXPECT_EQ(stats.value(riderId(0)).stars, 1);
}

// Two troubles at once: a text in one rider's fitness and a whole table that answers with an
// error. The first may blank only that rider's fitness, the second only the figures that come from
// its table, for all three riders.
TEST_F(PelotonStatsServiceTest, OneBadRowOrOneFailedTableBlanksOnlyItsOwnFigures) {
  seed(3);
  QJsonArray attributes = backend.table("rider_attributes");
  QJsonObject bad = attributes[1].toObject();
  // Rows are copied out of the JSON array, changed and put back, since toObject() returns a copy.
  bad.insert("fitness", "high");
  attributes[1] = bad;
  backend.setTable("rider_attributes", attributes);
  backend.failWith("/rest/v1/peloton_rider_stats", 400,
                   R"({"code":"42P01","message":"relation does not exist","details":null,"hint":null})");
  LogCapture logs;
  const PelotonStatsMap stats = await(service.statsFor({entry(riderId(0), 300), entry(riderId(1)), entry(riderId(2))}));
  ASSERT_EQ(stats.size(), 3);
  for (const QString& id : stats.ids()) {
    const PelotonRiderStats s = stats.value(id);
    EXPECT_EQ(s.age, 36);
    EXPECT_EQ(s.fatigue, 15);
    EXPECT_TRUE(s.attr("SPR").has_value());
    EXPECT_EQ(s.morale, std::nullopt);
    EXPECT_EQ(s.stageWins, std::nullopt);
    EXPECT_EQ(s.gcPosition, std::nullopt);
  }
  EXPECT_EQ(stats.value(riderId(0)).fitness, 80);
  EXPECT_EQ(stats.value(riderId(1)).fitness, std::nullopt);
  // Freshness needs both fitness and fatigue, so it goes missing along with the fitness although
  // the fatigue was read.
  EXPECT_EQ(stats.value(riderId(1)).freshness(), std::nullopt);
  EXPECT_EQ(stats.value(riderId(0)).stars, 3);
  EXPECT_TRUE(logs.contains(u"\"fitness\" is not a number"));
  EXPECT_TRUE(logs.contains(u"peloton_rider_stats could not be read"));

  // An answer that is no list counts as no rows, for that table only.
  backend.clearFaults();
  // A single object where PostgREST would send a list. Age is the figure that comes from riders,
  // so it alone goes missing, while morale is back now that its table answers again.
  backend.onRoute("GET", "/rest/v1/riders",
                  [](const test::FakeRequest&) { return test::FakeReply::json(QJsonObject{{"id", "x"}}); });
  const PelotonStatsMap again = await(service.statsFor({entry(riderId(2))}));
  EXPECT_EQ(again.value(riderId(2)).age, std::nullopt);
  EXPECT_EQ(again.value(riderId(2)).morale, 70);
  EXPECT_TRUE(logs.contains(u"riders answered with something else than a list"));
}

TEST_F(PelotonStatsServiceTest, DemoLeagueRidersHaveFiguresThatMatchTheirResults) {
  // Loading the league can fail as a whole; the assertion stops here with the loader's own message
  // instead of going on to many empty figures.
  const test::FakeSeedResult seeded = test::loadFakeDemoLeague(backend);
  ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
  EXPECT_FALSE(backend.rest().hasTable("peloton_seed_figures"));  // moved onto the riders' own rows
  EXPECT_EQ(backend.table("riders").size(), 57);
  EXPECT_EQ(backend.table("rider_attributes").size(), 57);
  QList<PelotonRiderEntry> entries;
  for (const QJsonValue& r : backend.table("riders")) entries.append(entry(r.toObject().value("id").toString()));
  const PelotonStatsMap stats = await(service.statsFor(entries));
  ASSERT_EQ(stats.size(), 57);
  for (const QString& id : stats.ids()) {
    const PelotonRiderStats s = stats.value(id);
    // Seven is the full set of rating columns, from sprint to technical descent, so each demo
    // rider must have a number in all of them.
    EXPECT_TRUE(s.age && s.freshness() && s.morale && s.stageWins && s.attrs.size() == 7) << id.toStdString();
  }
  // The yellow jersey leader of the World Tour, with two stage wins.
  const PelotonRiderStats leader = stats.value("50000000-0000-4000-8000-00000000000f");
  // These riders are looked up by fixed ids from the demo data; a change to that data has to be
  // carried over here.
  EXPECT_EQ(leader.stageWins, 2);
  EXPECT_EQ(leader.classLabel(), "1 \u00b7 D1");
  // The figures of the team's condition log.
  const PelotonRiderStats logged = stats.value("60000000-0000-4000-8000-000000000002");
  EXPECT_EQ(logged.fitness, 82);
  EXPECT_EQ(logged.fatigue, 24);
  EXPECT_EQ(logged.morale, 76);
}

}  // namespace
}  // namespace qor
