/*
 * Checks that presence dots share one lookup and one cache. The fixture runs them on a virtual
 * clock and swaps the network fetch for a lambda that logs the ids it was asked for, then throws
 * or answers from a table. Dots or bare ids are queued, the clock moves past the batching delay,
 * and pumping events delivers the answer. The tests then compare the logged queries, the cached
 * value for an id and what a dot itself shows, since the last two can differ.
 */
#include "app/core/widgets/people/presence_dot.h"
#include "app/core/theme/qor_colors.h"
#include "lib/base/error.h"
#include "tests/app/core/theme/theme_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QJsonObject>

#include <memory>
#include <vector>

namespace qor {
namespace {

using namespace std::chrono_literals;

class PresenceDotTest : public test::ThemeStateTest {
 protected:
  void SetUp() override {
    test::ThemeStateTest::SetUp();
    clock.install();
    PresenceDot::resetForTesting();
    PresenceDot::setFetchForTesting([this](QStringList ids) -> QCoro::Task<QJsonArray> {
      // Logged before the throw, so a failed query still counts in the number of queries.
      queries.push_back(ids);
      if (fail) throw TimeoutError();
      QJsonArray out;
      for (const QString& id : ids)
        if (rows.contains(id)) out.append(QJsonObject{{"rider_id", id}, {"status", rows.value(id)}});
      co_return out;
    });
  }
  void TearDown() override {
    // The installed lambda captures this fixture, so it has to go before the fixture does.
    PresenceDot::setFetchForTesting({});
    PresenceDot::resetForTesting();
    test::ThemeStateTest::TearDown();
  }
  VirtualClock clock;
  std::vector<QStringList> queries;
  // Holds JSON values rather than strings so that a row can carry null; an id left out of the
  // table gets no row at all.
  QHash<QString, QJsonValue> rows;
  bool fail = false;
};

TEST_F(PresenceDotTest, FortyDotsOneQuery) {
  std::vector<std::unique_ptr<PresenceDot>> dots;
  for (int i = 0; i < 40; ++i) {
    rows.insert(QStringLiteral("r%1").arg(i), QStringLiteral("online"));
    dots.push_back(std::make_unique<PresenceDot>(QStringLiteral("r%1").arg(i)));
  }
  // A second dot for r0 makes 41 dots but still 40 different ids, which is the size expected of
  // the query.
  dots.push_back(std::make_unique<PresenceDot>(QStringLiteral("r0")));
  EXPECT_EQ(dots[0]->presence(), UserPresence::offline);
  clock.advance(60ms);
  test::pumpEvents();
  ASSERT_EQ(queries.size(), 1u);
  EXPECT_EQ(queries[0].size(), 40);
  // 60 ms plus 50 ms puts the clock at 110 ms, just past the dot's rebuild at 100 ms.
  clock.advance(50ms);
  EXPECT_EQ(dots[0]->presence(), UserPresence::online) << "the rebuild 100 ms after creation";
  EXPECT_EQ(dots[0]->toolTip(), QStringLiteral("Online"));
  EXPECT_EQ(dots[0]->dotColor(), QorColors::success());

  PresenceDot again(QStringLiteral("r5"));
  EXPECT_EQ(again.presence(), UserPresence::online) << "cached: at once";
  clock.advance(200ms);
  EXPECT_EQ(queries.size(), 1u) << "and no query";
}

TEST_F(PresenceDotTest, WordsAndMissingRows) {
  rows.insert(QStringLiteral("a"), QStringLiteral("away"));
  rows.insert(QStringLiteral("b"), QStringLiteral("Online"));
  rows.insert(QStringLiteral("c"), QJsonValue::Null);
  rows.insert(QStringLiteral("d"), QStringLiteral("busy"));
  rows.insert(QStringLiteral("e"), QStringLiteral("dnd"));
  // Queues bare ids without a widget, so the results are read from the cache alone.
  for (const char* id : {"a", "b", "c", "d", "e", "none"}) PresenceDot::enqueue(QString::fromLatin1(id));
  clock.advance(60ms);
  test::pumpEvents();
  EXPECT_EQ(PresenceDot::cached(QStringLiteral("a")), UserPresence::away);
  EXPECT_EQ(PresenceDot::cached(QStringLiteral("b")), UserPresence::offline) << "other letter case";
  EXPECT_EQ(PresenceDot::cached(QStringLiteral("c")), UserPresence::offline) << "null";
  EXPECT_EQ(PresenceDot::cached(QStringLiteral("d")), UserPresence::busy);
  EXPECT_EQ(PresenceDot::cached(QStringLiteral("e")), UserPresence::busy) << "the app's own word for busy";
  EXPECT_EQ(PresenceDot::cached(QStringLiteral("none")), UserPresence::offline) << "no row";
  PresenceDot away(QStringLiteral("a"));
  EXPECT_EQ(away.dotColor(), QorColors::jerseyYellow());
  EXPECT_EQ(away.toolTip(), QStringLiteral("Away"));
}

TEST_F(PresenceDotTest, FailedQueryAndLateAnswers) {
  fail = true;
  PresenceDot dot(QStringLiteral("x"));
  clock.advance(60ms);
  test::pumpEvents();
  EXPECT_EQ(PresenceDot::cached(QStringLiteral("x")), UserPresence::offline) << "a failure stores offline";
  fail = false;
  rows.insert(QStringLiteral("y"), QStringLiteral("online"));
  dot.setRiderId(QStringLiteral("y"));
  EXPECT_EQ(dot.presence(), UserPresence::offline);
  // The clock now stands 120 ms after the dot was created, so its one rebuild is over. The cache
  // learns that y is online while the dot still shows offline.
  clock.advance(60ms);
  test::pumpEvents();
  EXPECT_EQ(PresenceDot::cached(QStringLiteral("y")), UserPresence::online);
  EXPECT_EQ(dot.presence(), UserPresence::offline) << "a changed id gets no second rebuild";
  EXPECT_EQ(queries.size(), 2u);
}

}  // namespace
}  // namespace qor
