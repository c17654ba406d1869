/*
 * Checks the parts of rider tickets that need no backend: reading a ticket from a JSON row,
 * deciding whether it is overdue, merging the tracker's status into a list, and the texts and
 * times made for them. Ticket cases start from row(), which is valid as it stands, and change
 * single columns, so a failure points at one of them. Tests that depend on the time install a
 * virtual clock; it is local while the pointer to it is global, so they reset it with
 * setClockForTesting(nullptr) before they return.
 */
#include "app/features/feedback/models/feedback_ticket.h"
#include "app/features/feedback/services/feedback_service.h"
#include "lib/backend/backend_errors.h"
#include "lib/base/virtual_clock.h"
#include "tests/support/harness/test_helpers.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace qor {
namespace {

// Leaves out priority, flags and vote_count, so a plain row shows the fallbacks for them. An entry
// in extra replaces a column of the same name or adds a new one: {"status", "closed"} overrides
// "open", {"vote_count", 3} is added.
QJsonObject row(std::initializer_list<QPair<QString, QJsonValue>> extra = {}) {
  QJsonObject o{{"id", "t-1"},          {"type", "bug_report"}, {"status", "open"},
                {"title", "Radio drops"}, {"rider_id", "r-1"},    {"created_at", "2027-01-01T08:00:00Z"}};
  for (const auto& [k, v] : extra) o.insert(k, v);
  return o;
}

TEST(FeedbackTicketRead, FillsItsFallbacksAndFailsOnWrongKinds) {
  const FeedbackTicket plain = FeedbackTicket::fromMap(row());
  EXPECT_EQ(plain.priority, "medium");
  EXPECT_EQ(plain.voteCount, 0);
  EXPECT_TRUE(plain.flags.isEmpty());
  EXPECT_FALSE(plain.planeSequence);
  EXPECT_EQ(plain.createdAt, QDateTime(QDate(2027, 1, 1), QTime(8, 0), Qt::UTC));

  const FeedbackTicket full = FeedbackTicket::fromMap(
      row({{"vote_count", 3.9},
           {"flags", QJsonValue::Null},
           {"riders", QJsonObject{{"display_name", "Ana"}}},
           {"assigned", QJsonArray{}},
           {"plane_issue_id", QJsonValue::Null},
           {"sla_deadline", "2027-01-03T08:00:00Z"}}));
  // The fraction is cut off, not rounded: 3.9 votes read as 3.
  EXPECT_EQ(full.voteCount, 3);
  EXPECT_EQ(full.riderName, "Ana");
  // An array in place of the joined rider object counts as no name. That is milder than the
  // columns below, where a wrong kind throws.
  EXPECT_FALSE(full.assignedName);
  ASSERT_TRUE(full.slaDeadline);

  struct Case {
    const char* key;
    QJsonValue value;
  };
  // A missing priority falls back to "medium", but one that is there as a number throws. Null is
  // accepted for flags and plane_issue_id above, yet not for id. One bad element, the 3 after
  // "ok", is enough to refuse the flags, and a deadline in a thirteenth month is refused although
  // it is a string.
  for (const Case& c : {Case{"title", 7}, Case{"id", QJsonValue::Null}, Case{"created_at", "yesterday"},
                        Case{"flags", QJsonArray{"ok", 3}}, Case{"plane_issue_id", 12}, Case{"priority", 2},
                        Case{"sla_deadline", "2027-13-01"}}) {
    QJsonObject bad = row();
    bad.insert(QString::fromLatin1(c.key), c.value);
    EXPECT_ANY_THROW(FeedbackTicket::fromMap(bad)) << c.key;
  }
}

TEST(FeedbackTicketRead, OverdueOnlyStrictlyPastTheDeadlineAndNotWhenResolvedOrClosed) {
  VirtualClock clock;
  clock.install();
  clock.setNow(fromDateTime(QDateTime(QDate(2027, 1, 5), QTime(12, 0), Qt::UTC)));
  struct Case {
    const char* status;
    const char* deadline;
    bool overdue;
  };
  // The clock stands at noon on 5 January. A deadline at that very moment is not overdue, one a
  // millisecond earlier is. A wont_fix ticket still counts as overdue, unlike resolved and closed
  // ones. The null in the last case leaves the column out.
  for (const Case& c : {Case{"open", "2027-01-05T12:00:00Z", false}, Case{"open", "2027-01-05T11:59:59.999Z", true},
                        Case{"in_progress", "2027-01-04T00:00:00Z", true}, Case{"wont_fix", "2027-01-04T00:00:00Z", true},
                        Case{"resolved", "2027-01-04T00:00:00Z", false}, Case{"closed", "2027-01-04T00:00:00Z", false},
                        Case{"open", nullptr, false}}) {
    QJsonObject o = row({{"status", c.status}});
    if (c.deadline) o.insert("sla_deadline", c.deadline);
    EXPECT_EQ(FeedbackTicket::fromMap(o).isOverdue(), c.overdue) << c.status << " " << (c.deadline ? c.deadline : "-");
  }
  setClockForTesting(nullptr);
}

TEST(FeedbackTicketTracker, KeyPageAndSyncStatusApply) {
  FeedbackTicket t = FeedbackTicket::fromMap(row({{"plane_sequence", 7}}));
  EXPECT_EQ(t.planeKey(), "SUPPORT-7");
  ASSERT_TRUE(t.planeUrl());
  EXPECT_EQ(t.planeUrl()->scheme(), "https");
  // Only the scheme and the end of the address are fixed, so the host may differ.
  EXPECT_TRUE(t.planeUrl()->toString().endsWith("/qorvane-riders/browse/SUPPORT-7/")) << t.planeUrl()->toString().toStdString();
  EXPECT_FALSE(FeedbackTicket::fromMap(row()).planeUrl());

  const SupportSyncStatus status = SupportSyncStatus::fromJson(QJsonDocument::fromJson(R"({
    "tickets": [{"id": "t-1", "plane_sequence": null, "plane_sync_error": "boom"}, {"id": 5}, "x",
                {"id": "t-2", "plane_sequence": 9.7}, {"id": "t-2", "plane_sequence": 11}],
    "last_poll_at": null, "last_poll_error": "timeout", "poll_active": "true", "queued": 2})").object());
  // Two of five elements remain: the one whose id is a number and the bare string are skipped, and
  // the two entries for t-2 become one.
  EXPECT_EQ(status.tickets.size(), 2);
  EXPECT_EQ(status.lastPollError, "timeout");
  EXPECT_FALSE(status.pollActive);  // only the JSON value true
  FeedbackTicket two = FeedbackTicket::fromMap(row({{"id", "t-2"}}));
  FeedbackTicket three = FeedbackTicket::fromMap(row({{"id", "t-3"}, {"plane_sequence", 4}}));
  // The first ticket comes in with sequence 7, so its missing key afterwards is the work of the
  // merge.
  const QList<FeedbackTicket> applied = status.apply({t, two, three});
  EXPECT_FALSE(applied[0].planeKey());  // a null sequence clears the key
  EXPECT_EQ(applied[0].planeSyncError, "boom");
  EXPECT_EQ(applied[1].planeKey(), "SUPPORT-11");  // the later element wins
  EXPECT_EQ(applied[2].planeKey(), "SUPPORT-4");   // no entry: unchanged

  // Unreadable elements inside the ticket list are skipped, but a wrong value at the top level
  // fails the whole read: a time that does not parse, a count sent as a string, a ticket list that
  // is no array.
  for (const char* bad : {R"({"last_poll_at": "soon"})", R"({"queued": "2"})", R"({"tickets": {}})"})
    EXPECT_ANY_THROW(SupportSyncStatus::fromJson(QJsonDocument::fromJson(bad).object())) << bad;
}

TEST(TicketSubmitErrorText, SaysWhyInTheRidersWords) {
  struct Case {
    std::exception_ptr error;
    QString text;
  };
  // Both backend errors carry the code P0001, so the hint decides: with ticket_rate_limit the
  // server's message is shown as it is, with another hint the message "rate" gives way to the
  // general text. A plain runtime error gets that text too, so "socket closed" never reaches the
  // rider.
  const Case cases[] = {
      {std::make_exception_ptr(backend::RestError("You can send 3 tickets an hour.", "P0001", {}, "ticket_rate_limit", 400)),
       "You can send 3 tickets an hour."},
      {std::make_exception_ptr(backend::RestError("rate", "P0001", {}, "other_hint", 400)),
       "Could not send your ticket. Please try again in a moment."},
      {std::make_exception_ptr(Error("FeedbackError", "Not signed in")), "Please sign in to send a ticket."},
      {std::make_exception_ptr(std::runtime_error("socket closed")),
       "Could not send your ticket. Please try again in a moment."},
  };
  for (const Case& c : cases) EXPECT_EQ(ticketSubmitErrorText(c.error), c.text);
}

// Statuses read as words on the pill and the status chips.
TEST(ShownTicketStatus, ReadsAsWords) {
  // wont_fix has a wording of its own. on_hold_now stands for a status without one: both of its
  // underscores become spaces, not just the first.
  const std::pair<const char*, const char*> cases[] = {{"open", "open"},         {"in_progress", "in progress"},
                                                       {"resolved", "resolved"}, {"closed", "closed"},
                                                       {"wont_fix", "won't fix"}, {"on_hold_now", "on hold now"}};
  for (const auto& [stored, shown] : cases)
    EXPECT_EQ(shownTicketStatus(QString::fromLatin1(stored)), QString::fromLatin1(shown)) << stored;
}

TEST(TicketWriteTime, IsUtcWithZ) {
  VirtualClock clock;
  clock.install();
  // Summer time in the European Union began half an hour before this moment, so a time taken from
  // a local clock there would show another hour.
  clock.setNow(fromDateTime(QDateTime(QDate(2027, 3, 28), QTime(1, 30), Qt::UTC)));
  // The milliseconds are written even when they are zero.
  EXPECT_EQ(ticketWriteTime(), "2027-03-28T01:30:00.000Z");
  EXPECT_EQ(FeedbackService::nextPriority("low"), "medium");
  EXPECT_EQ(FeedbackService::nextPriority("medium"), "high");
  EXPECT_EQ(FeedbackService::nextPriority("high"), "urgent");
  // A priority outside the known steps goes straight to the top.
  EXPECT_EQ(FeedbackService::nextPriority("odd"), "urgent");
  setClockForTesting(nullptr);
}

}  // namespace
}  // namespace qor
