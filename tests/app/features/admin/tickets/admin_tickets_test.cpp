// The admin tickets tab and the ticket sheet against the fake backend: the
// filters, the cards, every control of the sheet with its writes and its
// failures, the staff search, the refusals for a manager, the admin's and
// the rider's way through the router on the demo league, and the pictures.
#include "app/core/feature/feature_registry.h"
#include "app/core/routing/app_router.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_chip.h"
#include "app/core/widgets/qor_choice_chip.h"
#include "app/features/admin/tickets/admin_tickets_tab.h"
#include "app/features/admin/tickets/staff_search_dialog.h"
#include "app/features/admin/tickets/ticket_detail_sheet.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/signed_in_router.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/fake_backend/fake_feedback.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace qor {
// Declared by hand, so these signatures have to match the definitions or the tests won't link. The
// features they install are removed again by the clear() in TearDown.
void installFeedbackFeature(FeatureRegistry& registry);
void installAdminFeature(FeatureRegistry& registry);
void installAdminConsoleFeature(FeatureRegistry& registry);
}  // namespace qor

namespace qor::test {
namespace {

using namespace std::chrono_literals;

// A row with every column of the table: the fake, like the database, knows a
// column only when some row has it.
QJsonObject withEveryColumn(QJsonObject row) {
  // Only absent columns are filled with null. Without the contains() check, insert() would
  // overwrite values the test has set, such as the body of t1.
  for (const char* column : {"body", "assigned_to", "admin_note", "resolved_at", "escalated_at", "escalated_by", "sla_deadline", "updated_at",
                             "vote_count", "flags", "plane_issue_id", "plane_sequence", "plane_sync_error"})
    if (!row.contains(QLatin1StringView(column))) row.insert(QString::fromLatin1(column), QJsonValue::Null);
  return row;
}

// Most tests here use a few seeded tickets and a team context published by hand. The two demo
// league tests switch back to the app's own context service and open their own window.
class AdminTicketsTest : public ViewWindowTest {
 protected:
  // Signs nobody in: each test chooses between signInAdmin() and a demo account. The test's
  // context service is in place before the window opens.
  void SetUp() override {
    ViewWindowTest::SetUp();
    TeamContextService::setInstanceForTesting(&contexts);
    installFakeFeedback(backend);
    openWindow({1000, 1000});
  }
  // The window goes first, while the router, the features and the context its widgets may use
  // still exist. The service pointer is withdrawn because contexts is a member and dies with the
  // fixture.
  void TearDown() override {
    closeWindow();
    setAppRouterForTesting(nullptr);
    FeatureRegistry::instance().clear();
    TeamContextService::setInstanceForTesting(nullptr);
    ViewWindowTest::TearDown();
  }
  // The signed-in user's team context as the app would have read it.
  void publishContext(const QString& id, bool admin) {
    TeamContext context;
    context.riderId = id;
    context.isLeagueAdmin = admin;
    // Sets the role list along with the flag, so that the two never disagree.
    if (admin) context.leagueRoles = {QStringLiteral("admin")};
    contexts.contextNotifier().setValue(context);
  }
  // The demo league's tests meet the app's own team context.
  void useRealContext() {
    TeamContextService::setInstanceForTesting(nullptr);
    // The app's instance outlives a single test, so a context loaded earlier in the same process
    // is dropped here.
    TeamContextService::instance().clear();
  }
  // Built with empty sources: its value is the one publishContext() sets.
  TeamContextService contexts{TeamContextService::Sources{}};
  // Makes the user an admin on both sides: the rider_roles row is what the backend holds, the
  // published context is what the app reads. The table is set as a whole, so this is its only
  // role.
  QString signInAdmin() {
    const QString id = signIn();
    backend.setTable("rider_roles", QJsonArray{QJsonObject{{"rider_id", id}, {"role", "admin"}, {"scope_type", "league"}}});
    publishContext(id, true);
    return id;
  }
  // Lays extra over the defaults, so a test names only the columns that matter to it. t2 in
  // seed(), for example, sets a type, a status and a date and keeps the low priority and the title
  // "Ticket t2".
  QJsonObject ticket(const QString& id, QJsonObject extra = {}) {
    QJsonObject t{{"id", id},          {"type", "bug_report"},  {"status", "open"},
                  {"priority", "low"}, {"title", QString("Ticket " + id)}, {"rider_id", "0123456789abcdef"},
                  {"created_at", "2027-01-05T10:00:00Z"}, {"flags", QJsonArray{}}};
    for (auto it = extra.begin(); it != extra.end(); ++it) t.insert(it.key(), it.value());
    return withEveryColumn(t);
  }
  // t1 has nearly everything a ticket can show: an assignee, a flag, a deadline, an escalation and
  // a body with markup. t2 is plain and its sender has no riders row, and t3 carries a sync error.
  // The riders pct and pxt exist for the wildcard check in the staff search.
  void seed() {
    backend.setTable("riders", QJsonArray{QJsonObject{{"id", "ana"}, {"display_name", "Ana Brook"}},
                                          QJsonObject{{"id", "emo"}, {"display_name", "🚴‍♀️ Emma"}},
                                          QJsonObject{{"id", "pct"}, {"display_name", "50%_off Pat"}},
                                          QJsonObject{{"id", "pxt"}, {"display_name", "50 Pxt"}}});
    backend.setTable(
        "feedback_tickets",
        QJsonArray{ticket("t1", {{"rider_id", "ana"}, {"assigned_to", "emo"}, {"priority", "high"},
                                 {"sla_deadline", "2027-01-20T10:00:00Z"}, {"flags", QJsonArray{"blocked"}},
                                 {"escalated_at", "2027-01-06T09:00:00Z"}, {"plane_sequence", 42},
                                 {"body", "It <b>breaks</b>"}}),
                   ticket("t2", {{"type", "question"}, {"status", "closed"}, {"created_at", "2027-01-04T10:00:00Z"}}),
                   ticket("t3", {{"type", "feature_request"}, {"status", "in_progress"},
                                 {"created_at", "2027-01-03T10:00:00Z"}, {"plane_sync_error", "502"}})});
  }
  // Returns when the first read has ended, even in failure, so the load-error test can use it as
  // well.
  AdminTicketsTab* openTab() {
    tab = place(new AdminTicketsTab);
    tab->show();
    EXPECT_TRUE(waitFor([&] { return !tab->isLoading(); }));
    settle();
    return tab;
  }
  QStringList cards() const {
    QStringList ids;
    for (QWidget* w : window->findChildren<QWidget*>()) {
      // The prefix is 13 characters long, so "admin-ticket-t1" yields "t1". Its final hyphen keeps
      // out names such as "admin-tickets-none".
      if (w->isVisible() && w->objectName().startsWith("admin-ticket-")) ids << w->objectName().mid(13);
    }
    return ids;
  }
  // Waits for the dialog's button `name` and clicks it.
  void answerDialog(const QString& name) {
    // dialog() is asked on every turn, as the dialog may not be there yet. The button can exist
    // before it is visible, hence the second wait before the mouse click.
    ASSERT_TRUE(waitFor([&] { return dialog() && dialog()->findChild<QAbstractButton*>(name); })) << name.toStdString();
    auto* button = dialog()->findChild<QAbstractButton*>(name);
    ASSERT_TRUE(waitFor([&] { return button->isVisible(); }));
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
  }
  // Sends a mouse click to the middle of the widget. It takes any QWidget, so the target need not
  // be a button.
  void tap(const QString& key) {
    QWidget* w = shown(key);
    ASSERT_TRUE(w) << key.toStdString();
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
  }
  // Opens the sheet through its card, so the ticket has to be listed under the current filters.
  // The result is null if the sheet does not appear.
  TicketDetailSheet* openSheet(const QString& id) {
    tap("admin-ticket-" + id);
    EXPECT_TRUE(waitFor([&] { return shown<TicketDetailSheet>("ticket-detail-sheet") != nullptr; }));
    clock.advance(400ms);
    settle();
    return shown<TicketDetailSheet>("ticket-detail-sheet");
  }
  QString message() const { return textOf("ticket-detail-message"); }
  // Lets a closing dialog go (its answer arrives once it has gone), then
  // waits for the sheet's write to end.
  void waitIdle(TicketDetailSheet* sheet) {
    // The clock has to move first. While a dialog is still closing its write has not begun, so
    // isBusy() would be false and the wait would end too early.
    clock.advance(400ms);
    settle();
    ASSERT_TRUE(waitFor([&] { return !sheet->isBusy(); }));
    settle();
  }
  // Reads the row stored in the backend, which shows what was really written and not just what the
  // sheet displays.
  QJsonObject row(const QString& id) const { return backend.rowById(QStringLiteral("feedback_tickets"), id); }
  // The layer on top that holds `key`, once it is in.
  QorModal* layerWith(const QString& key) {
    // An ASSERT can't be used in a function that returns a value. A failed wait is recorded and
    // whatever layer is on top is returned, possibly null.
    EXPECT_TRUE(waitFor([&] { return topLayer() && topLayer()->findChild<QWidget*>(key); })) << key.toStdString();
    clock.advance(400ms);
    settle();
    return topLayer();
  }
  // The tab placed last by openTab(). Tests that open several delete it and reset the pointer
  // between rounds.
  AdminTicketsTab* tab = nullptr;
};

// The filter cases run in order on one tab, and each starts from the filters the previous one
// left. The status is therefore set back to all before the type chips are tried.
TEST_F(AdminTicketsTest, FiltersListAndCardsShowWhatTheTicketsSay) {
  signInAdmin();
  seed();
  openTab();
  // Newest first: the seeded tickets date from January 5, 4 and 3.
  EXPECT_EQ(cards(), (QStringList{"t1", "t2", "t3"}));
  EXPECT_EQ(textOfView(findShown<QWidget>(shown("admin-ticket-t2"), "ticket-card-meta")),
            "question · LOW · 01234567 · Jan 4, 2027");  // stored type, first 8 characters of the sender's id
  // Unlike t2, this ticket has a type with its own label and a sender found in riders, so "Bug"
  // and the name replace the stored type and the shortened id.
  EXPECT_EQ(textOfView(findShown<QWidget>(shown("admin-ticket-t1"), "ticket-card-meta")),
            "Bug · HIGH · Ana Brook · Jan 5, 2027");
  auto* avatar = findShown<QWidget>(shown("admin-ticket-t1"), "ticket-assignee-avatar");
  ASSERT_TRUE(avatar);
  // The assignee's name starts with an emoji joined from several code points. Taking the first
  // QChar would give half a surrogate pair.
  EXPECT_EQ(avatar->accessibleName(), "🚴‍♀️");  // one character as a reader sees it
  EXPECT_EQ(toolTipShownText(avatar->toolTip()), "Assigned: 🚴‍♀️ Emma");
  EXPECT_TRUE(findShown<QWidget>(shown("admin-ticket-t3"), "ticket-plane-sync-error"));

  // sent is null where the read must carry neither a status nor a type, which is how the two "all"
  // chips work. Otherwise one of the two has to be in the query.
  struct Case {
    const char* chip;
    QStringList ids;
    const char* sent;  // the filter that went out
  };
  for (const Case& c : {Case{"tickets-status-open", {"t1"}, "status"}, Case{"tickets-status-resolved", {}, "status"},
                        Case{"tickets-status-all", {"t1", "t2", "t3"}, nullptr},
                        Case{"tickets-type-feature_request", {"t3"}, "type"},
                        Case{"tickets-type-feature_request", {"t3"}, "type"},  // tapping the selected chip loads again
                        Case{"tickets-type-all", {"t1", "t2", "t3"}, nullptr}}) {
    // The number of reads before the click is what exposes a missing reload. For the repeated chip
    // the cards look the same either way.
    const qsizetype before = tableRequests("feedback_tickets").size();
    click(c.chip);
    ASSERT_TRUE(waitFor([&] { return !tab->isLoading(); }));
    settle();
    EXPECT_GT(tableRequests("feedback_tickets").size(), before) << c.chip;
    EXPECT_EQ(cards(), c.ids) << c.chip;
    EXPECT_TRUE(shown<QorChoiceChip>(c.chip)->isSelected());
    const FakeRequest read = tableRequests("feedback_tickets").last();
    EXPECT_EQ(read.hasQueryItem(u"status") || read.hasQueryItem(u"type"), c.sent != nullptr) << c.chip;
  }
  EXPECT_TRUE(shown("admin-tickets-none") == nullptr);
}

// Works through the controls on one open sheet without reopening it, so each step builds on what
// the earlier ones wrote.
TEST_F(AdminTicketsTest, TheSheetWritesEachChangeAndShowsWhatItDid) {
  signInAdmin();
  seed();
  openTab();
  TicketDetailSheet* sheet = openSheet("t1");
  ASSERT_TRUE(sheet);
  EXPECT_EQ(textOf("ticket-detail-body-text"), "It <b>breaks</b>");
  EXPECT_TRUE(shown("ticket-plane-open"));
  EXPECT_TRUE(shown("ticket-sla"));
  EXPECT_TRUE(textOf("ticket-escalated").startsWith("Escalated "));

  struct Case {
    const char* control;
    const char* message;
  };
  // Clicking the status that is already chosen ends in the same message. Of the two flags,
  // "blocked" comes with the seeded ticket and its toggle removes it, while "duplicate" is new and
  // gets added.
  for (const Case& c : {Case{"ticket-status-resolved", "Status → resolved"},
                        Case{"ticket-status-resolved", "Status → resolved"},
                        Case{"ticket-priority-urgent", "Priority → urgent"},
                        Case{"ticket-flag-toggle-duplicate", "Flag added: duplicate"},
                        Case{"ticket-flag-toggle-blocked", "Flag removed: blocked"}}) {
    click(c.control);
    waitIdle(sheet);
    EXPECT_EQ(message(), c.message) << c.control;
  }
  EXPECT_EQ(row("t1").value("status"), "resolved");
  EXPECT_EQ(row("t1").value("priority"), "urgent");
  // "blocked" went and "duplicate" came, so one flag is left.
  EXPECT_EQ(row("t1").value("flags"), (QJsonArray{"duplicate"}));
  EXPECT_TRUE(shown<QorChoiceChip>("ticket-status-resolved")->isSelected());
  // The other fields stay as they were after a change.
  EXPECT_TRUE(shown("ticket-sla"));
  EXPECT_TRUE(shown("ticket-escalated"));

  // The × of a flag chip removes it without a message of its own.
  click("ticket-flag-remove-duplicate");
  waitIdle(sheet);
  // This is still the text from the earlier toggle of "blocked", although the flag just removed
  // was "duplicate".
  EXPECT_EQ(message(), "Flag removed: blocked");
  EXPECT_TRUE(sheet->ticket().flags.isEmpty());

  // The note field's hint says who reads the note (no caption beside it);
  // blanks store an empty note.
  EXPECT_EQ(shown<QAbstractButton>("add-note-btn")->text(), "Add note");
  click("add-note-btn");
  QorModal* note = layerWith("ticket-note-field");
  EXPECT_EQ(note->findChild<QWidget*>("ticket-note-hint"), nullptr);
  EXPECT_TRUE(note->findChild<QPlainTextEdit*>("ticket-note-field")->placeholderText().contains("The sender sees this note."));
  note->findChild<QPlainTextEdit*>("ticket-note-field")->setPlainText("   ");
  answerDialog("ticket-note-save");
  waitIdle(sheet);
  EXPECT_EQ(message(), "Note saved");
  // The three blanks are stored as an empty string, not as null. The button then reads "Edit
  // note", so its label follows whether a note was saved, not whether it has any text.
  EXPECT_EQ(row("t1").value("admin_note"), "");
  EXPECT_EQ(shown<QAbstractButton>("add-note-btn")->text(), "Edit note");

  click("ticket-auto-escalate");
  waitIdle(sheet);
  // A count of 0 gets a message like any other.
  EXPECT_EQ(message(), "Auto-escalated 0 overdue tickets");
}

TEST_F(AdminTicketsTest, AFailedWriteSaysWhatFailedAndKeepsTheCopy) {
  signInAdmin();
  seed();
  openTab();
  TicketDetailSheet* sheet = openSheet("t1");
  click("ticket-status-in_progress");
  waitIdle(sheet);
  EXPECT_EQ(message(), "Status → in_progress");
  // From here on the rpc is refused with P0001, PostgreSQL's code for a raised exception. The
  // status change above was made first, so the failure has an earlier message to replace.
  backend.rpcError("fn_admin_update_ticket", 400, "P0001", "ticket is locked");
  click("ticket-priority-low");
  // No hold while the write runs: every control stays enabled.
  ASSERT_TRUE(sheet->isBusy());
  for (const char* key : {"ticket-priority-medium", "ticket-auto-escalate", "assign-ticket-btn", "add-note-btn"})
    EXPECT_TRUE(enabled(QString::fromLatin1(key))) << key;
  waitIdle(sheet);
  EXPECT_TRUE(message().startsWith("Priority change failed: ")) << message().toStdString();
  // The ticket keeps its seeded priority and the chip for "high" stays selected, so the refused
  // "low" leaves no trace.
  EXPECT_EQ(sheet->ticket().priority, "high");
  EXPECT_TRUE(shown<QorChoiceChip>("ticket-priority-high")->isSelected());
  // 42501 is PostgreSQL's code for insufficient privilege. The sheet shows such a refusal in the
  // message line like any other failure.
  backend.rpcError("escalate_overdue_tickets", 403, "42501", "league admins only");
  click("ticket-auto-escalate");
  waitIdle(sheet);
  EXPECT_TRUE(message().startsWith("Auto-escalation failed: ")) << message().toStdString();
}

TEST_F(AdminTicketsTest, TheStaffSearchEscapesWildcardsAndAssigns) {
  signInAdmin();
  seed();
  openTab();
  TicketDetailSheet* sheet = openSheet("t1");
  click("assign-ticket-btn");
  // The dialog opens over the sheet, and the field is looked up inside that layer.
  QorModal* dialog = layerWith("staff-search-field");
  auto* field = dialog->findChild<QLineEdit*>("staff-search-field");
  EXPECT_TRUE(dialog->findChild<QWidget*>("staff-unassign"));  // the ticket has an assignee
  // Taken after the dialog is up, so that only typing can raise the number.
  const qsizetype before = tableRequests("riders").size();
  field->setText("5");
  settle();
  EXPECT_EQ(tableRequests("riders").size(), before);  // one character: no query
  EXPECT_FALSE(shown("staff-no-matches"));
  field->setText("50%_");
  // Waits for either outcome, so a wrong one fails at the expectations below and not in a timeout.
  ASSERT_TRUE(waitFor([&] { return shown("staff-result-pct") || shown("staff-no-matches"); }));
  // The backslashes make both characters literal. Unescaped, the pattern would be %50%_% and would
  // also match "50 Pxt", where other characters follow the 50.
  EXPECT_EQ(tableRequests("riders").last().queryValue(u"display_name"), "ilike.%50\\%\\_%");
  EXPECT_TRUE(shown("staff-result-pct"));
  EXPECT_FALSE(shown("staff-result-pxt"));  // "_" and "%" are letters here, not wildcards
  // Clears the earlier results through a search without matches before the last name is tried.
  field->setText("zz");
  ASSERT_TRUE(waitFor([&] { return shown("staff-no-matches") != nullptr; }));
  field->setText("ana");
  ASSERT_TRUE(waitFor([&] { return shown("staff-result-ana") != nullptr; }));
  tap("staff-result-ana");
  waitIdle(sheet);
  EXPECT_EQ(message(), "Assigned to Ana Brook");
  EXPECT_EQ(textOf("ticket-assignee"), "Ana Brook");
  EXPECT_EQ(row("t1").value("assigned_to"), "ana");

  click("assign-ticket-btn");
  layerWith("staff-unassign");
  answerDialog("staff-unassign");
  waitIdle(sheet);
  EXPECT_EQ(message(), "Assigned to Unassigned");
  // Compared with an explicit JSON null, which neither an empty string nor a missing key would
  // equal.
  EXPECT_EQ(row("t1").value("assigned_to"), QJsonValue(QJsonValue::Null));
}

// The sheet may have changed the ticket, so the list behind it is out of date by the time the
// sheet closes.
TEST_F(AdminTicketsTest, ClosingTheSheetReadsTheListAgainWithTheSameFilters) {
  signInAdmin();
  seed();
  openTab();
  click("tickets-type-bug_report");
  ASSERT_TRUE(waitFor([&] { return !tab->isLoading(); }));
  settle();
  openSheet("t1");
  click("ticket-status-closed");
  settle();
  // Counted after the settle, so that requests set off by the status change are not mistaken for
  // the reload on closing.
  const qsizetype before = tableRequests("feedback_tickets").size();
  click("ticket-detail-close");
  ASSERT_TRUE(waitFor([&] { return tableRequests("feedback_tickets").size() > before && !tab->isLoading(); }));
  settle();
  // The filter is checked in the request and on the tab, so a reload that dropped it and a tab
  // that lost it would both be noticed.
  EXPECT_EQ(tableRequests("feedback_tickets").last().queryValue(u"type"), "eq.bug_report");
  EXPECT_EQ(tab->typeFilter(), "bug_report");
}

// A failed read, a refusal among them, shows the load-error view in its own
// words with Retry.
TEST_F(AdminTicketsTest, AFailedReadShowsTheErrorWithRetry) {
  signInAdmin();
  seed();
  // A server error and a missing permission must end in the same view.
  for (const char* body : {R"({"code":"XX000","message":"down"})", R"({"code":"42501","message":"permission denied"})"}) {
    SCOPED_TRACE(body);
    // The status fits the body: 403 for the refusal, 500 for the other. Up to four requests fail,
    // and clearFaults() drops any fault left over before Retry is clicked.
    backend.failWith("/rest/v1/feedback_tickets", QByteArray(body).contains("42501") ? 403 : 500, body, 4);
    openTab();
    ASSERT_TRUE(shown("load-error-text"));
    EXPECT_TRUE(textOf("load-error-text").startsWith("Could not load the tickets")) << textOf("load-error-text").toStdString();
    EXPECT_FALSE(shown("admin-tickets-refused"));
    EXPECT_FALSE(shown("admin-tickets-loading"));
    backend.clearFaults();
    click("load-error-retry");
    ASSERT_TRUE(waitFor([&] { return cards().size() == 3; }));
    // The next round needs a tab that has never loaded, and shown() must not find the widgets of
    // this one.
    delete tab;
    tab = nullptr;
    settle();
  }
}

TEST_F(AdminTicketsTest, TheSyncBannerShowsWhileThePollFails) {
  signInAdmin();
  seed();
  // Set before the tab opens, so that its first read already finds the failing poll. The stored
  // error is expected word for word at the end of the banner.
  backend.setTable("plane_sync_state", QJsonArray{QJsonObject{{"poll_active", true}, {"last_poll_error", "401 Unauthorized"}}});
  openTab();
  EXPECT_TRUE(textOf("support-sync-banner-text").endsWith("Last error: 401 Unauthorized"));
}

// The demo league's manager meets the admin pages: the backend answers or
// refuses what they read, and no admin write leaves.
TEST_F(AdminTicketsTest, AManagerMakesNoAdminWriteOnTheAdminPages) {
  // Swaps the fixture's window and context service for ones that belong to the demo league. The
  // features are installed before any router is built, so that the admin pages can be reached.
  closeWindow();
  useRealContext();
  loadDemoLeague();
  installAdminFeature(FeatureRegistry::instance());
  installAdminConsoleFeature(FeatureRegistry::instance());
  openWindow({1100, 900});
  signInAs("manager@demo.qorvane.test");
  ASSERT_TRUE(await(TeamContextService::instance().load()));
  ASSERT_FALSE(TeamContextService::instance().contextNotifier().value()->isLeagueAdmin);
  // Forgets the requests made by the sign-in and the context load, leaving only those of the
  // pages.
  backend.clearRequests();
  for (const char* page : {"/admin?tab=tickets", "/admin/tickets/7", "/admin/zwift-checks"}) {
    useSignedInAppRouter(page);
    auto* view = new routing::RouterView(&appRouter(), window.get());
    layout->addWidget(view);
    view->show();
    settle();
    // Two seconds on the test clock give delayed work on the page the chance to send something
    // before the view is deleted.
    clock.advance(2s);
    settle();
    delete view;
  }
  // The pages make no rights check of their own: what they read the backend
  // answers or refuses; nothing is written.
  for (const char* rpc : {"fn_admin_update_ticket", "escalate_overdue_tickets"})
    EXPECT_TRUE(rpcRequests(rpc).isEmpty()) << rpc;
  leaveDemoLeague();
}

// The demo league's admin answers Tomas' overdue feature request (a note and
// a status), works the Zwift ID checks, and Tomas reads the answer on My Tickets.
TEST_F(AdminTicketsTest, TheAdminAnswersATicketAndTheRiderReadsIt) {
  // Plays two sessions one after the other. The admin writes a note and a status, then the rider
  // signs in and finds both on another page, with the fake backend as the only link between them.
  closeWindow();
  useRealContext();
  loadDemoLeague();
  installFeedbackFeature(FeatureRegistry::instance());
  installAdminFeature(FeatureRegistry::instance());
  installAdminConsoleFeature(FeatureRegistry::instance());
  openWindow({1280, 1000});
  signInAs("admin@demo.qorvane.test");
  ASSERT_TRUE(await(TeamContextService::instance().load()));
  // An old link to the tickets' page opens the console's Moderation → Support tickets.
  useSignedInAppRouter("/admin/tickets/7");
  auto* view = new routing::RouterView(&appRouter(), window.get());
  layout->addWidget(view);
  view->show();
  // The address ends at the tab, without the ticket number from the link.
  ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation() == "/admin?tab=tickets"; }));
  const QString id = "a1000000-0000-4000-8000-000000000003";
  ASSERT_TRUE(waitFor([&] { return shown("admin-ticket-" + id) != nullptr; }));
  settle();
  EXPECT_TRUE(shown("admin-ticket-a1000000-0000-4000-8000-000000000004"));  // every rider's tickets
  TicketDetailSheet* sheet = openSheet(id);
  ASSERT_TRUE(sheet);
  // This ticket's deadline has passed, so the overdue form of the SLA line is shown.
  EXPECT_TRUE(shown("ticket-sla-overdue"));
  click("add-note-btn");
  QorModal* note = layerWith("ticket-note-field");
  // The outer blanks are there to be trimmed: the rider's card is expected without them.
  note->findChild<QPlainTextEdit*>("ticket-note-field")->setPlainText("  Gradients are coming in the next update.  ");
  answerDialog("ticket-note-save");
  waitIdle(sheet);
  click("ticket-status-in_progress");
  waitIdle(sheet);
  EXPECT_EQ(message(), "Status → in_progress");
  click("ticket-detail-close");
  settle();

  // The Zwift ID checks: Leon's new ID confirmed, Greta's not hers.
  appRouter().go("/admin/zwift-checks");
  ASSERT_TRUE(waitFor([&] { return shown("zwift-claim-50000000-0000-4000-8000-00000000000b") != nullptr; }));
  settle();
  click("zwift-verify-50000000-0000-4000-8000-00000000000b");
  layerWith("zwift-decision-note");
  // Confirmed without typing anything, as a decision does not need a note. The rejection below
  // does the same.
  answerDialog("zwift-decision-confirm");
  // A decided claim leaves the list. Waiting for that keeps the first decision apart from the
  // second.
  ASSERT_TRUE(waitFor([&] { return !shown("zwift-claim-50000000-0000-4000-8000-00000000000b"); }));
  click("zwift-reject-50000000-0000-4000-8000-000000000006");
  layerWith("zwift-decision-note");
  answerDialog("zwift-decision-confirm");
  ASSERT_TRUE(waitFor([&] { return !shown("zwift-claim-50000000-0000-4000-8000-000000000006"); }));
  EXPECT_FALSE(backend.table("zwift_id_decisions").isEmpty());
  // The checks lead to the console's Moderation → Support tickets.
  click("zwift-checks-tickets");
  ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation() == "/admin?tab=tickets"; }));
  ASSERT_TRUE(waitFor([&] { return shown("admin-ticket-" + id) != nullptr; }));
  EXPECT_NE(shown("admin-screen"), nullptr) << "the tickets are the console's part";

  // Tomas reads the answer.
  delete view;
  // The admin's router goes after the view that pointed to it, and the admin's context is cleared
  // so that the rider's session does not start with it.
  setAppRouterForTesting(nullptr);
  TeamContextService::instance().clear();
  signInAs("rider@demo.qorvane.test");
  useSignedInAppRouter("/my-tickets");
  // The new router needs a new view, since the old one was bound to the admin's.
  view = new routing::RouterView(&appRouter(), window.get());
  layout->addWidget(view);
  view->show();
  ASSERT_TRUE(waitFor([&] { return shown("ticket-card-" + id) != nullptr; }));
  settle();
  EXPECT_EQ(textOfView(findShown<QWidget>(shown("ticket-card-" + id), "ticket-note")),
            "Gradients are coming in the next update.");
  auto* status = findShown<QorChip>(shown("ticket-card-" + id), "ticket-status-badge");
  ASSERT_TRUE(status);
  // The badge spells the stored "in_progress" in capitals and with a space.
  EXPECT_EQ(status->label(), "IN PROGRESS");
  leaveDemoLeague();
}

// Two palettes at three widths make six rounds. Each takes a picture of the list and then checks
// that the sheet fits.
TEST_F(AdminTicketsTest, RendersAtThreeWidthsInBothPalettes) {
  signInAdmin();
  seed();
  backend.setTable("plane_sync_state", QJsonArray{QJsonObject{{"poll_active", true}, {"last_poll_error", "timeout"}}});
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    // Activated before the tab is built, so that its widgets are created in these colours.
    const QString name = palette == &QorPalette::dark() ? "dark" : "light";
    for (int width : {600, 900, 1400}) {
      window->resize(width, 1000);
      openTab();
      grabAsShown(QStringLiteral("admin_tickets_%1_%2").arg(width).arg(name));
      openSheet("t1");
      expectLayerFits(QStringLiteral("ticket_sheet_%1_%2").arg(width).arg(name));
      topLayer()->close();
      clock.advance(400ms);
      settle();
      // Closing the sheet makes the tab read its list again. The tab is deleted only when that
      // read has ended.
      ASSERT_TRUE(waitFor([&] { return !tab->isLoading(); }));
      delete tab;
      tab = nullptr;
    }
  }
  // The palette is shared by the whole app, so later tests in this process would otherwise be
  // drawn in the light one.
  QorColors::activate(QorPalette::dark());
}

}  // namespace
}  // namespace qor::test

namespace qor::test {
namespace {

// Escape, pressed as a user does (to whatever the window's focus is), closes
// the sheet once no dialog is open: with a chip focused from the keyboard,
// after a tapped chip was rebuilt by its write, after a dialog closed.
TEST_F(AdminTicketsTest, EscapeClosesTheSheetWhateverHadTheFocus) {
  // The cases share one tab and one ticket. Each opens the sheet again, since the case before it
  // ended by closing it.
  signInAdmin();
  seed();
  openTab();
  // before() brings the focus into the state under test and has to leave the sheet open with no
  // dialog over it.
  struct Case {
    const char* what;
    std::function<void(TicketDetailSheet*)> before;
  };
  const Case cases[] = {
      {"a chip focused by Tab",
       [&](TicketDetailSheet*) { shown("ticket-status-open")->setFocus(Qt::TabFocusReason); }},
      {"a chip tapped",
       [&](TicketDetailSheet* sheet) {
         tap("ticket-priority-urgent");
         // Waits for the write that rebuilds the chip just tapped, as the focus must not be lost
         // along with the old chip.
         waitIdle(sheet);
       }},
      {"the note dialog saved",
       [&](TicketDetailSheet* sheet) {
         click("add-note-btn");
         layerWith("ticket-note-field")->findChild<QPlainTextEdit*>("ticket-note-field")->setPlainText("seen");
         // Escape while the dialog is open closes the dialog alone.
         QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
         // The dialog leaves on the test clock. Only after that can the checks tell that it went
         // and the sheet stayed.
         clock.advance(400ms);
         settle();
         ASSERT_TRUE(shown<TicketDetailSheet>("ticket-detail-sheet"));
         EXPECT_FALSE(shown("ticket-note-field"));
         // The dialog closed by Escape saved nothing, so it is opened a second time to reach the
         // state after a save.
         click("add-note-btn");
         layerWith("ticket-note-field")->findChild<QPlainTextEdit*>("ticket-note-field")->setPlainText("seen");
         answerDialog("ticket-note-save");
         waitIdle(sheet);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TicketDetailSheet* sheet = openSheet("t1");
    ASSERT_TRUE(sheet);
    c.before(sheet);
    // A fatal assertion in before() leaves only that lambda, so the sheet is checked once more
    // before Escape is pressed.
    ASSERT_TRUE(shown<TicketDetailSheet>("ticket-detail-sheet"));
    // Sent to the native window, so Qt itself has to find the focused widget. A key sent straight
    // to the sheet would get there even if the focus had been lost.
    QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
    clock.advance(400ms);
    settle();
    EXPECT_FALSE(shown<TicketDetailSheet>("ticket-detail-sheet"));
    EXPECT_EQ(topLayer(), nullptr);
    // The close set off a reload, and the next openSheet() needs the card for t1 on screen.
    ASSERT_TRUE(waitFor([&] { return !tab->isLoading(); }));
    settle();
  }
}

}  // namespace
}  // namespace qor::test
