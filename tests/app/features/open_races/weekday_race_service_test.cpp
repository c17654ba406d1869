// The weekday race service against the fake backend, whose procedures hold
// the gates the hosted one does (who may save, cancel and settle).
#include "app/features/open_races/services/weekday_race_service.h"
#include "lib/base/log.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"
#include "tests/support/fake_backend/fake_weekday_races.h"

#include <gtest/gtest.h>

#include <functional>

namespace qor {
namespace {

// The fixture sets the service's clock to this instant too, so row times given as offsets from it
// fall on known sides of the time windows.
const QDateTime kNow(QDate(2026, 12, 27), QTime(12, 0), Qt::UTC);

// The id doubles as event group and name prefix, so rows with different ids belong to different
// events. The two null marks make the race neither cancelled nor settled.
QJsonObject raceRow(const QString& id, const QDateTime& start, const QString& tier = QStringLiteral("weekday_open")) {
  return QJsonObject{{"id", id},           {"name", QString(id + QStringLiteral(" \u2014 Cat A"))},
                     {"tier", tier},       {"scheduled_at", start.toString(Qt::ISODate)},
                     {"event_group", id},  {"zp_category", "A"},
                     {"entry_fee_credits", 100}, {"prize_pool_credits", 1000},
                     {"cancelled_at", QJsonValue()}, {"prize_pool_settled_at", QJsonValue()}};
}

class WeekdayRaceServiceTest : public test::FakeBackendServiceTest {
 protected:
  // The procedures are installed before the sign-in, and the id of the signed-in user is kept for
  // the role and entry rows. That user has no admin role until a test calls makeAdmin().
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    clock.setNow(fromDateTime(kNow));
    test::installFakeWeekdayRaces(backend);
    userId = signIn();
  }
  void makeAdmin() {
    backend.setTable("rider_roles", QJsonArray{QJsonObject{{"rider_id", userId}, {"scope_type", "league"}, {"role", "admin"}}});
  }
  // Two categories make two races per saved event, which the row counts below rely on. The spaces
  // around the name are there to test trimming. Being static, it can be called from lambdas that
  // capture nothing.
  static WeekdayEventDraft draft() {
    WeekdayEventDraft d;
    d.name = QStringLiteral("  Midweek Tempo ");
    d.scheduledAt = kNow.addDays(3);
    d.categories = {"A", "B"};
    d.entryFeeCredits = 100;
    return d;
  }
  // Turns a thrown error into its text and success into an empty string, so refusals can be
  // compared like values.
  QString failure(QCoro::Task<> task) {
    try {
      await(std::move(task));
    } catch (const std::exception& e) {
      return errorText(e);
    }
    return {};
  }
  WeekdayRaceService& service = WeekdayRaceService::instance();
  QString userId;
};

// Upcoming begins strictly after now, so "now" is left out and "soon", a minute later, is in. The
// admin list runs from the latest start to the earliest and reaches back at least 29 but less than
// 31 days. Both leave out the league race.
TEST_F(WeekdayRaceServiceTest, UpcomingAndAdminListsKeepTheirWindows) {
  backend.setTable("races", QJsonArray{raceRow("now", kNow), raceRow("soon", kNow.addSecs(60)),
                                       raceRow("league", kNow.addDays(1), "league"),
                                       raceRow("29d", kNow.addDays(-29)), raceRow("31d", kNow.addDays(-31))});
  QStringList upcoming;
  for (const Race& r : await(service.upcoming())) upcoming << r.id;
  EXPECT_EQ(upcoming, QStringList{"soon"});
  QStringList admin;
  for (const Race& r : await(service.forAdmin())) admin << r.id;
  EXPECT_EQ(admin, (QStringList{"soon", "now", "29d"}));
}

TEST_F(WeekdayRaceServiceTest, EntryCountsAskInBatchesAndCountEveryAskedRace) {
  // With nothing to ask for, no request is sent.
  EXPECT_TRUE(await(service.entryCounts({})).isEmpty());
  EXPECT_TRUE(rpcRequests("fn_race_entry_counts").isEmpty());
  QStringList ids;
  for (int i = 0; i < 250; ++i) ids << QStringLiteral("r%1").arg(i);
  backend.setTable("race_entries", QJsonArray{QJsonObject{{"id", "e1"}, {"race_id", "r7"}, {"rider_id", "x"},
                                                          {"cancelled_at", QJsonValue()}},
                                              QJsonObject{{"id", "e2"}, {"race_id", "r7"}, {"rider_id", "y"},
                                                          {"cancelled_at", "2026-12-01T00:00:00Z"}}});
  const QHash<QString, qint64> counts = await(service.entryCounts(ids));
  // The size proves that races without entries are present too; reading a missing key would also
  // give 0.
  EXPECT_EQ(counts.size(), 250);
  // Race r7 has two rows, but the cancelled one does not count.
  EXPECT_EQ(counts.value("r7"), 1);
  EXPECT_EQ(counts.value("r249"), 0);
  // Three requests for 250 ids mean that a fixed batch size lies between 84 and 124.
  EXPECT_EQ(rpcRequests("fn_race_entry_counts").size(), 3);
}

TEST_F(WeekdayRaceServiceTest, ActiveEntriesAreFilteredToTheShownRaces) {
  QJsonArray entries;
  for (int i = 0; i < 30; ++i)
    entries.append(QJsonObject{{"id", QStringLiteral("e%1").arg(i)}, {"race_id", QStringLiteral("old%1").arg(i)},
                               {"rider_id", userId}, {"cancelled_at", QJsonValue()}});
  entries.append(QJsonObject{{"id", "mine"}, {"race_id", "shown"}, {"rider_id", userId}, {"cancelled_at", QJsonValue()}});
  entries.append(QJsonObject{{"id", "gone"}, {"race_id", "shown2"}, {"rider_id", userId},
                             {"cancelled_at", "2026-12-01T00:00:00Z"}});
  backend.setTable("race_entries", entries);
  // The 30 old entries and "mine" make 31; "gone" is cancelled.
  EXPECT_EQ(await(service.myActiveRaceIds(userId)).size(), 31);
  const QSet<QString> shown = await(service.myActiveRaceIds(userId, QStringList{"shown", "shown2", "other"}));
  EXPECT_EQ(shown, QSet<QString>{"shown"});
  // Looks at the request itself: the restriction must travel to the backend as a list filter, not
  // be applied to a full answer afterwards.
  const QString filter = tableRequests("race_entries").last().queryValue(u"race_id");
  EXPECT_TRUE(filter.startsWith("in.(")) << filter.toStdString();
}

TEST_F(WeekdayRaceServiceTest, OnlyLeagueAdminsSaveCancelAndSettle) {
  LogCapture logs;
  // The lambda is a coroutine, so it takes the service as a parameter instead of capturing it:
  // parameters live in the coroutine frame, while captures would go away with the temporary
  // lambda.
  EXPECT_NE(failure([](WeekdayRaceService& s) -> QCoro::Task<> { co_await s.saveEvent(draft()); }(service)), QString());
  EXPECT_TRUE(logs.contains(u"[WeekdayRaceService] saveEvent failed: "));
  EXPECT_NE(failure([](WeekdayRaceService& s) -> QCoro::Task<> { co_await s.settle("x"); }(service)), QString());
  EXPECT_TRUE(logs.contains(u"[WeekdayRaceService] settle failed: "));
  // The refused save must leave no row behind.
  EXPECT_TRUE(backend.table("races").isEmpty());

  makeAdmin();
  const QString group = await(service.saveEvent(draft()));
  ASSERT_FALSE(group.isEmpty());
  const QJsonObject sent = rpcRequests("fn_admin_save_weekday_event").last().json().toObject();
  // All nine parameters are sent even when unset: the missing rider limit goes as an explicit null
  // and the route as an empty object.
  EXPECT_EQ(sent.keys().size(), 9);
  EXPECT_EQ(sent.value("p_name"), "Midweek Tempo");
  // The trailing Z marks the time as UTC.
  EXPECT_TRUE(sent.value("p_scheduled_at").toString().endsWith('Z'));
  EXPECT_TRUE(sent.value("p_max_riders").isNull());
  EXPECT_EQ(sent.value("p_route"), QJsonObject());
  const QJsonArray races = backend.table("races");
  ASSERT_EQ(races.size(), 2);
  const QString raceId = races[0].toObject().value("id").toString();
  // One live entry in the first race, so the cancellation below has something to count and answers
  // 1.
  backend.setTable("race_entries", QJsonArray{QJsonObject{{"id", "e"}, {"race_id", raceId}, {"rider_id", "r"},
                                                          {"paid_credits", 100}, {"cancelled_at", QJsonValue()}}});
  EXPECT_EQ(await(service.cancelRace(raceId, QString())), std::optional<qint64>(1));
  // A pool is paid once the results are in and past their correction day.
  EXPECT_NE(failure([](WeekdayRaceService& s, QString id) -> QCoro::Task<> { co_await s.settle(id); }(
                service, races[1].toObject().value("id").toString())),
            QString());
  // Qt's JSON values are copies, so the changed race has to be put back into the array and the
  // array back into the table. Its start and results move two days into the past, beyond the
  // correction day.
  QJsonArray raced = backend.table("races");
  QJsonObject second = raced[1].toObject();
  second.insert("scheduled_at", kNow.addDays(-2).toString(Qt::ISODate));
  second.insert("results_recorded_at", kNow.addDays(-2).toString(Qt::ISODate));
  raced[1] = second;
  backend.setTable("races", raced);
  EXPECT_EQ(await(service.settle(races[1].toObject().value("id").toString())).value("status"), "settled");
  // A repeated settlement answers with a status of its own and does not throw.
  EXPECT_EQ(await(service.settle(races[1].toObject().value("id").toString())).value("status"), "already_settled");
}

// Limits are tested in pairs on both sides of the edge: a fee of 100,000 is saved and 100,001 is
// refused.
TEST_F(WeekdayRaceServiceTest, TheRaceLimitsAreRefusedAtTheBackendToo) {
  makeAdmin();
  const struct {
    const char* name;
    std::function<void(WeekdayEventDraft&)> change;
    bool saved;
  } cases[] = {
      {"fee 100,000", [](WeekdayEventDraft& d) { d.entryFeeCredits = 100000; }, true},
      {"fee 100,001", [](WeekdayEventDraft& d) { d.entryFeeCredits = 100001; }, false},
      {"fee 0", [](WeekdayEventDraft& d) { d.entryFeeCredits = 0; }, true},
      {"fee -1", [](WeekdayEventDraft& d) { d.entryFeeCredits = -1; }, false},
      {"max riders 1", [](WeekdayEventDraft& d) { d.maxRiders = 1; }, true},
      {"max riders 0", [](WeekdayEventDraft& d) { d.maxRiders = 0; }, false},
      {"laps 1", [](WeekdayEventDraft& d) { d.laps = 1; }, true},
      {"laps 0", [](WeekdayEventDraft& d) { d.laps = 0; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied for each case, because the check below counts rows: two after a save, one for each
    // category, and none after a refusal.
    backend.setTable("races", QJsonArray());
    WeekdayEventDraft d = draft();
    c.change(d);
    const QString refusal = failure(
        [](WeekdayRaceService& s, WeekdayEventDraft d) -> QCoro::Task<> { co_await s.saveEvent(d); }(service, d));
    EXPECT_EQ(refusal.isEmpty(), c.saved) << refusal.toStdString();
    EXPECT_EQ(backend.table("races").size(), c.saved ? 2 : 0);
  }
}

TEST_F(WeekdayRaceServiceTest, ACommittedWriteWithAnOddAnswerIsReadAsEmptyNotAsAFailure) {
  makeAdmin();
  // Each answer has the wrong type for its call: null for an id, text for a number, a list for an
  // object. The text "3" is not converted, so the count stays unset.
  backend.rpc().setResult("fn_admin_save_weekday_event", QJsonValue(QJsonValue::Null));
  backend.rpc().setResult("fn_admin_cancel_race", QJsonValue("3"));
  backend.rpc().setResult("settle_race_prize_pool", QJsonArray{});
  LogCapture logs;
  // Thrown, these would tell the admin to save again: a second event.
  EXPECT_EQ(await(service.saveEvent(draft())), QString());
  EXPECT_EQ(await(service.cancelRace("r", "rain")), std::nullopt);
  EXPECT_EQ(await(service.settle("r")), QJsonObject());
  EXPECT_TRUE(logs.contains(u"saveEvent answered an unexpected null"));
  EXPECT_TRUE(logs.contains(u"cancelRace answered an unexpected value"));
  EXPECT_TRUE(logs.contains(u"settle answered an unexpected list"));
  // The odd answer must not trigger a second attempt.
  EXPECT_EQ(rpcRequests("fn_admin_save_weekday_event").size(), 1);
}

TEST(WeekdayDraft, ValidationTakesTheFirstProblem) {
  const QDateTime now(QDate(2026, 12, 27), QTime(12, 0), Qt::UTC);
  // Starts from a draft that passes and applies one change, so the reported problem comes from
  // that change. The first case instead replaces the whole draft: name, categories and start are
  // all missing, and the name is the one reported.
  const auto make = [&](auto change) {
    WeekdayEventDraft d;
    d.name = "Tempo";
    d.categories = {"A"};
    d.scheduledAt = now.addSecs(3600);
    change(d);
    return validateWeekdayDraft(d, now);
  };
  const struct {
    std::optional<QString> problem;
    std::function<void(WeekdayEventDraft&)> change;
  } cases[] = {
      {"Event name is required", [](auto& d) { d = WeekdayEventDraft{}; d.name = "   "; }},
      {"Pick at least one category", [](auto& d) { d.categories.clear(); }},
      {"Start time is required", [](auto& d) { d.scheduledAt.reset(); }},
      {"Start time must be in the future", [&](auto& d) { d.scheduledAt = now; }},
      {"Entry fee cannot be negative", [](auto& d) { d.entryFeeCredits = -1; }},
      {std::nullopt, [](auto& d) { d.entryFeeCredits = 100000; }},
      {"Entry fee cannot exceed 100,000 LC", [](auto& d) { d.entryFeeCredits = 100001; }},
      {"Max riders must be at least 1", [](auto& d) { d.maxRiders = 0; }},
      {std::nullopt, [](auto& d) { d.maxRiders.reset(); }},
      {"Laps must be at least 1", [](auto& d) { d.laps = 0; }},
  };
  for (const auto& c : cases) EXPECT_EQ(make(c.change), c.problem) << c.problem.value_or("valid").toStdString();
}

TEST(WeekdayDraft, RouteHoldsOnlyTheGivenFields) {
  WeekdayEventDraft d;
  d.world = "Watopia";
  d.distanceKm = 12.5;
  // Fields that were not set are left out rather than sent as null, so an untouched draft gives an
  // empty object.
  EXPECT_EQ(d.routeJson(), (QJsonObject{{"world", "Watopia"}, {"distance_km", 12.5}}));
  EXPECT_EQ(WeekdayEventDraft{}.routeJson(), QJsonObject());
}

}  // namespace
}  // namespace qor
