// The ticket service through the app's HTTP stack against the fake backend:
// what each operation sends, its fallbacks where the backend lacks the
// update procedure, and the reads that must not lose or cut rows.
#include "app/features/feedback/feedback_api.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"
#include "tests/support/fake_backend/fake_feedback.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// A row with every column of the table: the fake, like the database, knows a
// column only when some row has it.
QJsonObject withEveryColumn(QJsonObject row) {
  // Filling comes last, on a finished row, and passes over columns that already have a value.
  for (const char* column : {"body", "assigned_to", "admin_note", "resolved_at", "escalated_at", "escalated_by", "sla_deadline", "updated_at",
                             "vote_count", "flags", "plane_issue_id", "plane_sequence", "plane_sync_error"})
    if (!row.contains(QLatin1StringView(column))) row.insert(QString::fromLatin1(column), QJsonValue::Null);
  return row;
}

// Runs the real service against a fake backend that knows the ticket table and its procedures. The
// service is reached through its shared instance, so what differs between tests is the state of
// the backend, the sign-in and the clock.
class FeedbackServiceTest : public FakeBackendServiceTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    installFakeFeedback(backend);
  }
  // Each ticket carries the flag "duplicate", which the flag test builds on. A medium priority is
  // the default, so tests of the steps pass their own.
  QJsonObject ticket(const QString& id, const QString& rider, const QString& priority = "medium") {
    const QJsonObject t{{"id", id},           {"type", "bug_report"}, {"status", "open"},
                       {"priority", priority}, {"title", QString("T " + id)},   {"rider_id", rider},
                       {"flags", QJsonArray{"duplicate"}}, {"created_at", "2026-12-30T10:00:00Z"}};
    return withEveryColumn(t);
  }
  QString signInAdmin() {
    const QString id = signIn();
    // The role is tied to the id that signing in gives, so it can be written only afterwards. It
    // replaces whatever the role table held.
    backend.setTable("rider_roles", QJsonArray{QJsonObject{{"rider_id", id}, {"role", "admin"}, {"scope_type", "league"}}});
    return id;
  }
  // The body of the last PATCH of the table.
  QJsonObject lastPatch() const {
    QJsonObject body;
    for (const FakeRequest& r : tableRequests("feedback_tickets"))
      if (r.method == "PATCH") body = r.json().toObject();
    return body;
  }
  // Counts direct writes to the table. Calls of the procedure are not among them, so the number
  // tells which of the two ways a change took.
  int patches() const {
    int n = 0;
    for (const FakeRequest& r : tableRequests("feedback_tickets")) n += r.method == "PATCH";
    return n;
  }
  QJsonObject row(const QString& id) const { return backend.rowById(QStringLiteral("feedback_tickets"), id); }
  FeedbackService& service = FeedbackService::instance();
};

TEST_F(FeedbackServiceTest, SubmitsAndListsOnlyTheSignedInRidersTickets) {
  // Signed out: the list asks nothing, a ticket is refused before any request.
  EXPECT_TRUE(await(service.myTickets()).isEmpty());
  EXPECT_THROW(await(service.submit("bug_report", "x", std::nullopt)), Error);
  EXPECT_TRUE(tableRequests("feedback_tickets").isEmpty());

  const QString me = signIn();
  // A ticket of another rider is already in the table, so a list of one shows that the read is
  // limited to the rider's own.
  backend.setTable("feedback_tickets", QJsonArray{ticket("other", "someone-else")});
  const QString id = await(service.submit("feature_request", "Gradient colours", std::nullopt));
  EXPECT_FALSE(id.isEmpty());
  // Looked at before the list is read, because from then on the last request on the table is that
  // read and no longer the insert.
  EXPECT_EQ(tableRequests("feedback_tickets").last().json().toObject().value("body"), QJsonValue(QJsonValue::Null));
  const QList<FeedbackTicket> mine = await(service.myTickets());
  ASSERT_EQ(mine.size(), 1);
  EXPECT_EQ(mine[0].id, id);
  EXPECT_EQ(mine[0].riderId, me);
  EXPECT_EQ(mine[0].status, "open");
  const FakeRequest read = tableRequests("feedback_tickets").last();
  EXPECT_EQ(read.queryValue(u"limit"), "50");
  // Newest first, with rows that have no creation time at the end.
  EXPECT_EQ(read.queryValue(u"order"), "created_at.desc.nullslast");
}

TEST_F(FeedbackServiceTest, OneUnreadableRowIsSkippedNotTheWholeList) {
  signInAdmin();
  QJsonObject broken = ticket("bad", "r-2");
  // A number as title is something the ticket reader refuses by throwing. The service has to catch
  // that row by row for the other two to survive.
  broken.insert("title", 12);
  backend.setTable("feedback_tickets", QJsonArray{ticket("a", "r-1"), broken, ticket("b", "r-1")});
  const QList<FeedbackTicket> all = await(service.allTickets(std::nullopt, std::nullopt));
  QStringList ids;
  for (const FeedbackTicket& t : all) ids << t.id;
  EXPECT_EQ(ids.size(), 2);
  EXPECT_FALSE(ids.contains("bad"));
}

TEST_F(FeedbackServiceTest, CountsEveryRowPastTheServersRowCap) {
  signInAdmin();
  // A single read gives at most 1000 rows, so a count taken from one answer would stop there and
  // miss 500.
  backend.rest().setMaxRows(1000);
  QJsonArray rows;
  for (int i = 0; i < 1500; ++i) {
    // The numbers are padded to five digits, as in t-00007, so the ids sort as text in the order
    // they were made.
    QJsonObject t = ticket(QStringLiteral("t-%1").arg(i, 5, 10, QLatin1Char('0')), "r-1");
    // The remainder deals the statuses out evenly: 500 open, 500 in progress and 500 closed.
    t.insert("status", i % 3 == 0 ? "open" : i % 3 == 1 ? "in_progress" : "closed");
    t.insert("type", i == 0 ? QJsonValue("other") : i == 1 ? QJsonValue(QJsonValue::Null) : QJsonValue("bug_report"));
    rows.append(t);
  }
  backend.setTable("feedback_tickets", rows);
  const QMap<QString, qint64> counts = await(service.ticketCounts());
  EXPECT_EQ(counts.value("total"), 1500);
  // Tickets in progress count as open too: 500 and 500 make 1000.
  EXPECT_EQ(counts.value("open"), 1000);
  // The first two rows have other types: one is "other", one has none and appears in the total
  // only. That leaves 1498.
  EXPECT_EQ(counts.value("bug_report"), 1498);
  EXPECT_EQ(counts.value("other"), 1);
  // A missing key reads as 0 as well, so this holds whether or not the service puts the type into
  // the map.
  EXPECT_EQ(counts.value("feature_request"), 0);
}

TEST_F(FeedbackServiceTest, ChangesGoThroughTheProcedureAndFallBackToDirectWritesInUtc) {
  const QString me = signInAdmin();
  backend.setTable("feedback_tickets", QJsonArray{ticket("t", "r-1", "low"), ticket("u", "r-1", "urgent")});
  await(service.updatePriority("t", "high"));
  // The procedure gets the ticket and only the field that changes, and no direct write follows.
  EXPECT_EQ(rpcRequests("fn_admin_update_ticket").last().json().toObject(),
            (QJsonObject{{"p_ticket", "t"}, {"p_changes", QJsonObject{{"priority", "high"}}}}));
  EXPECT_EQ(patches(), 0);

  // An older backend without the procedure: the table is written directly.
  backend.rpcError("fn_admin_update_ticket", 404, "PGRST202", "Could not find the function");
  clock.setNow(fromDateTime(QDateTime(QDate(2027, 3, 28), QTime(1, 30), Qt::UTC)));
  struct Case {
    const char* status;
    bool stamped;
  };
  for (const Case& c : {Case{"wont_fix", true}, Case{"open", false}, Case{"resolved", true}}) {
    await(service.updateStatus("t", c.status));
    const QJsonObject sent = lastPatch();
    EXPECT_EQ(sent.value("status"), c.status);
    // What counts is whether the key is there at all: opening a ticket leaves resolved_at out of
    // the write and does not send it as null.
    EXPECT_EQ(sent.contains("resolved_at"), c.stamped) << c.status;
    if (c.stamped) {
      EXPECT_EQ(sent.value("resolved_at"), "2027-03-28T01:30:00.000Z");
    }
  }

  // Escalation steps the priority with the time and the user; an urgent ticket is left alone.
  backend.setTable("feedback_tickets", QJsonArray{ticket("t", "r-1", "low"), ticket("u", "r-1", "urgent")});
  await(service.escalate("t"));
  // Without the procedure the service works out the step from low to medium itself and adds the
  // time and the user. The whole body is compared, so a further column would fail the test.
  EXPECT_EQ(lastPatch(), (QJsonObject{{"priority", "medium"},
                                      {"escalated_at", "2027-03-28T01:30:00.000Z"},
                                      {"escalated_by", me}}));
  const int before = patches();
  await(service.escalate("u"));
  EXPECT_EQ(patches(), before);

  // A direct write that reaches no row is a failure, not a success.
  EXPECT_THROW(await(service.addNote("missing", "hello")), Error);
}

TEST_F(FeedbackServiceTest, FlagsAreReadThenWrittenWhole) {
  signInAdmin();
  backend.setTable("feedback_tickets", QJsonArray{ticket("t", "r-1")});
  await(service.addFlag("t", "duplicate"));  // already there: no write at all
  EXPECT_TRUE(rpcRequests("fn_admin_update_ticket").isEmpty());
  await(service.addFlag("t", "blocked"));
  // The new flag goes behind those just read, and the list is stored as a whole.
  EXPECT_EQ(row("t").value("flags"), (QJsonArray{"duplicate", "blocked"}));
  await(service.removeFlag("t", "wontfix"));  // absent: the unchanged list is still sent
  EXPECT_EQ(rpcRequests("fn_admin_update_ticket").last().json().toObject().value("p_changes"),
            (QJsonObject{{"flags", QJsonArray{"duplicate", "blocked"}}}));
  await(service.removeFlag("t", "duplicate"));
  // The flag is removed by its value and the others stay.
  EXPECT_EQ(row("t").value("flags"), (QJsonArray{"blocked"}));
}

TEST_F(FeedbackServiceTest, TrackerStatusAsksForTwoHundredAndNeverFails) {
  QStringList ids;
  for (int i = 0; i < 250; ++i) ids << QStringLiteral("t-%1").arg(i);
  // A rider is refused: the status is none, not a failure.
  signIn();
  EXPECT_FALSE(await(service.supportSyncStatus(ids)));
  // Of 250 ids only 200 are sent. The request did go out; it is the refusal in the answer that
  // turns into no status.
  EXPECT_EQ(rpcRequests("fn_admin_support_sync").last().json().toObject().value("p_tickets").toArray().size(), 200);
  backend.setRpcResult("fn_admin_support_sync", QJsonArray{});
  EXPECT_FALSE(await(service.supportSyncStatus(ids)));
  // Both of these calls succeed but cannot be read: first an array where an object is needed, now
  // a poll time that is a number. The result is again no status.
  backend.setRpcResult("fn_admin_support_sync", QJsonObject{{"tickets", QJsonArray{}}, {"last_poll_at", 5}});
  EXPECT_FALSE(await(service.supportSyncStatus(ids)));
}

TEST_F(FeedbackServiceTest, AutoEscalationGivesTheBackendsCount) {
  signInAdmin();
  // At noon on 10 January one deadline lies a day back and the other a day ahead, so a single
  // ticket is raised, from high to urgent, and the count is 1.
  clock.setNow(fromDateTime(QDateTime(QDate(2027, 1, 10), QTime(12, 0), Qt::UTC)));
  QJsonObject late = ticket("late", "r-1", "high");
  late.insert("sla_deadline", "2027-01-09T12:00:00.000Z");
  QJsonObject early = ticket("early", "r-1", "low");
  early.insert("sla_deadline", "2027-01-11T12:00:00.000Z");
  backend.setTable("feedback_tickets", QJsonArray{late, early});
  EXPECT_EQ(await(service.runAutoEscalation()), 1);
  EXPECT_EQ(row("late").value("priority"), "urgent");
  // A null answer counts as no tickets raised. The text "3" below is refused, although it reads
  // like a number.
  backend.setRpcResult("escalate_overdue_tickets", QJsonValue::Null);
  EXPECT_EQ(await(service.runAutoEscalation()), 0);
  backend.setRpcResult("escalate_overdue_tickets", "3");
  EXPECT_THROW(await(service.runAutoEscalation()), Error);
}

}  // namespace
}  // namespace qor::test
