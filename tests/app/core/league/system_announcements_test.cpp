/*
 * Checks the announcements service against a fake backend table: its query, the two lists it makes
 * from one read, its polling, its failures and the writing of a new row. Row times are offsets
 * from the virtual clock, so a test can put an announcement in the past or the future and then
 * move the clock past its end. A refresh publishes to the upcoming and active lists, and start
 * repeats it on a timer. Replies to a poll arrive through the event loop, so those tests wait for
 * a result before they move the clock.
 */
#include "app/core/league/system_announcements_service.h"

#include "lib/base/log.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

using namespace std::chrono_literals;

namespace qor {
namespace {

class SystemAnnouncementsTest : public test::FakeBackendServiceTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    SystemAnnouncementsService::setInstanceForTesting(&service);
  }
  void TearDown() override {
    // The instance pointer goes first, since the service is a member of the fixture and dies with
    // it.
    SystemAnnouncementsService::setInstanceForTesting(nullptr);
    FakeBackendServiceTest::TearDown();
  }

  // A negative offset lies in the past. The text is in UTC with milliseconds, whatever the zone of
  // the clock's date.
  QString at(std::chrono::seconds fromNow) const {
    return clock.nowDateTime().addSecs(fromNow.count()).toUTC().toString(Qt::ISODateWithMs);
  }
  // Both times are offsets from now: -600s and -1s make a row that began ten minutes ago and ended
  // a second ago. Without a severity the column is sent as null and not left out, which shows the
  // default the service fills in.
  QJsonObject row(const char* id, std::chrono::seconds start, std::chrono::seconds end,
                  const char* severity = nullptr) {
    QJsonObject r{{"id", id},
                  {"message", QString(QStringLiteral("msg ") + QString::fromUtf8(id))},
                  {"starts_at", at(start)},
                  {"ends_at", at(end)}};
    r.insert("severity", severity ? QJsonValue(severity) : QJsonValue(QJsonValue::Null));
    r.insert("kind", QJsonValue::Null);
    r.insert("created_by", QJsonValue::Null);
    return r;
  }
  // The order of the list is kept, so comparing ids checks the sorting as well as the contents.
  QStringList ids(const QList<SystemAnnouncement>& list) const {
    QStringList out;
    for (const auto& a : list) out.append(a.id);
    return out;
  }

  SystemAnnouncementsService service;
};

// A row of the table as the backend holds it; the columns a test leaves out are null.
TEST_F(SystemAnnouncementsTest, TheReadAsksForWhatHasNotEndedLatestStartFirst) {
  backend.setTable("system_announcements", QJsonArray{row("a", -60s, 3600s)});
  await(service.refresh());
  const auto sent = tableRequests("system_announcements");
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent[0].queryValue(u"select"), "id,kind,severity,message,starts_at,ends_at");
  // The text can be compared exactly because the virtual clock has not moved since the refresh.
  // With "gt", a row that ends at this very moment is already out.
  EXPECT_EQ(sent[0].queryValue(u"ends_at"), "gt." + clock.nowDateTime().toString(Qt::ISODateWithMs));
  EXPECT_EQ(sent[0].queryValue(u"order"), "starts_at.desc.nullslast");
}

TEST_F(SystemAnnouncementsTest, ListsSplitIntoUpcomingAndActiveBySeverityThenStart) {
  QJsonObject maintenance = row("info-early", -600s, 3600s, "info");
  maintenance.insert("kind", "maintenance");
  backend.setTable("system_announcements",
                   QJsonArray{maintenance, row("critical-late", -60s, 3600s, "critical"), row("warn-a", -500s, 3600s),
                              row("warn-b", -400s, 3600s, "warning"), row("odd", -300s, 3600s, "loud"),
                              row("future", 600s, 7200s), row("ended", -600s, -1s)});
  await(service.refresh());
  // Upcoming holds all that has not ended, started or not, with the latest start first: +600, -60,
  // -300, -400, -500, -600 seconds.
  EXPECT_EQ(ids(service.upcoming().value()),
            (QStringList{"future", "critical-late", "odd", "warn-b", "warn-a", "info-early"}));
  // Active leaves out what has not started and sorts by severity, then by the earliest start:
  // warn-a at -500 s comes before warn-b at -400 s. The unknown severity "loud" falls behind the
  // warnings.
  EXPECT_EQ(ids(service.active().value()), (QStringList{"critical-late", "warn-a", "warn-b", "info-early", "odd"}));
  // Index 4 is warn-a, whose kind and severity are null in the table; the default severity is what
  // places it among the warnings.
  const auto& warn = service.upcoming().value()[4];
  EXPECT_EQ(warn.kind, "downtime");
  EXPECT_EQ(warn.severity, "warning");
  EXPECT_EQ(warn.message, "msg warn-a");
}

TEST_F(SystemAnnouncementsTest, AnAnnouncementLeavesBothListsAtThePollAfterItsEnd) {
  backend.setTable("system_announcements", QJsonArray{row("a", -60s, 30s)});
  service.start();
  ASSERT_TRUE(test::waitUntil([&] { return service.active().value().size() == 1; }));
  // The end at 30 s falls between two polls, so a step of 60 s passes it and sets off the next
  // read.
  clock.advance(60s);
  ASSERT_TRUE(test::waitUntil([&] { return service.upcoming().value().isEmpty(); }));
  EXPECT_TRUE(service.active().value().isEmpty());
}

TEST_F(SystemAnnouncementsTest, StartTwicePollsOnOneTimer) {
  backend.setTable("system_announcements", QJsonArray{});
  service.start();
  service.start();
  EXPECT_TRUE(service.started());
  ASSERT_TRUE(test::waitUntil([&] { return tableRequests("system_announcements").size() == 1; }));
  clock.advance(60s);
  ASSERT_TRUE(test::waitUntil([&] { return tableRequests("system_announcements").size() == 2; }));
  // A second timer's request could still be on its way when the count reaches 2; pumping the
  // events lets it arrive before the count is checked again.
  test::pumpEvents();
  EXPECT_EQ(tableRequests("system_announcements").size(), 2);
}

TEST_F(SystemAnnouncementsTest, AFailedOrUnreadablePollKeepsTheListsAndLogs) {
  backend.setTable("system_announcements", QJsonArray{row("a", -60s, 3600s)});
  await(service.refresh());
  LogCapture log;
  // One row whose start is no time fails the whole poll: the list keeps "a", and the failure is
  // logged once, like the server error after it.
  backend.setTable("system_announcements", QJsonArray{QJsonObject{{"id", "b"},
                                                                  {"kind", "x"},
                                                                  {"severity", "info"},
                                                                  {"message", ""},
                                                                  {"starts_at", "soon"},
                                                                  {"ends_at", at(60s)}}});
  await(service.refresh());
  backend.failWith("/rest/v1/system_announcements", 500, R"({"message":"down"})");
  await(service.refresh());
  EXPECT_EQ(ids(service.active().value()), QStringList{"a"});
  EXPECT_EQ(log.lines().filter(QStringLiteral("[SystemAnnouncements] refresh failed: ")).size(), 2);
}

TEST_F(SystemAnnouncementsTest, CreateWritesTheRowInUtcAndRefreshes) {
  const QString me = signIn();
  backend.setTable("system_announcements", QJsonArray{row("old", -7200s, -3600s)});
  // The table fills in the id on insert, and create has to hand that id back.
  backend.rest().setInsertDefaults("system_announcements", [](QJsonObject& r) { r.insert("id", "new-1"); });
  // The same instant written with an offset of one hour, so the check for a closing Z shows that
  // the service converts to UTC.
  const QDateTime start = clock.nowDateTime().toOffsetFromUtc(3600);
  const QDateTime end = start.addSecs(7200);
  const auto id = await(service.create("downtime", "critical", "Planned work", start, end));
  ASSERT_EQ(id, "new-1");
  const auto writes = tableRequests("system_announcements");
  ASSERT_GE(writes.size(), 2);
  EXPECT_EQ(writes[0].method, "POST");
  const QJsonObject sent = writes[0].json().toObject();
  EXPECT_EQ(sent.value("starts_at").toString(), start.toUTC().toString(Qt::ISODateWithMs));
  EXPECT_TRUE(sent.value("starts_at").toString().endsWith(u'Z'));
  EXPECT_EQ(sent.value("created_by").toString(), me);
  EXPECT_EQ(sent.value("severity").toString(), "critical");
  EXPECT_EQ(writes.last().method, "GET");  // the refresh
  // The old row ended an hour ago, so only the new one is left after the refresh.
  EXPECT_EQ(ids(service.active().value()), QStringList{"new-1"});
}

TEST_F(SystemAnnouncementsTest, AFailedCreateGivesNone) {
  LogCapture log;
  backend.failWith("/rest/v1/system_announcements", 403, R"({"code":"42501","message":"denied"})");
  // A refused write comes back as an empty result and a log line, not as an exception.
  EXPECT_FALSE(await(service.create("downtime", "info", "x", clock.nowDateTime(), clock.nowDateTime().addSecs(60))));
  EXPECT_TRUE(log.contains(u"[SystemAnnouncements] create failed: "));
}

}  // namespace
}  // namespace qor
