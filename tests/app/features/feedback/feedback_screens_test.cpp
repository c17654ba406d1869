// The rider's ticket screens against the fake backend: the form's presets,
// checks and failures, the cards of "My Tickets" with their escalation, a
// failed read, the rider's whole way through the router (file a ticket,
// read the League Office's note) and the pictures at three widths.
#include "app/core/feature/feature_registry.h"
#include "app/core/routing/app_router.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/qor_chip.h"
#include "app/core/widgets/qor_choice_chip.h"
#include "app/features/feedback/feedback_api.h"
#include "app/features/feedback/screens/my_tickets_screen.h"
#include "app/features/feedback/screens/submit_ticket_screen.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/signed_in_router.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/fake_backend/fake_feedback.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace qor {
void installFeedbackFeature(FeatureRegistry& registry);
}  // namespace qor

namespace qor::test {
namespace {

using namespace std::chrono_literals;

// A row with every column of the table: the fake, like the database, knows a
// column only when some row has it.
QJsonObject withEveryColumn(QJsonObject row) {
  // Only missing columns are added, as null, so a value set by a test stays. A column that a query
  // names and that is absent both here and from the rows would be unknown to the fake.
  for (const char* column : {"body", "assigned_to", "admin_note", "resolved_at", "escalated_at", "escalated_by", "sla_deadline", "updated_at",
                             "vote_count", "flags", "plane_issue_id", "plane_sequence", "plane_sync_error"})
    if (!row.contains(QLatin1StringView(column))) row.insert(QString::fromLatin1(column), QJsonValue::Null);
  return row;
}

// Gives each test a window on the fake backend with the ticket table and procedures installed, and
// helpers that build rows, open a screen and read what it shows.
class FeedbackScreensTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    installFakeFeedback(backend);
    openWindow({900, 900});
  }
  void TearDown() override {
    // The window closes first, while the router and the registry its screens may use are still
    // there. Both are global and would otherwise carry over into the next test.
    closeWindow();
    setAppRouterForTesting(nullptr);
    FeatureRegistry::instance().clear();
    ViewWindowTest::TearDown();
  }
  QJsonObject ticket(const QString& id, const QString& rider, QJsonObject extra = {}) {
    QJsonObject t{{"id", id},         {"type", "bug_report"}, {"status", "open"},
                  {"priority", "low"}, {"title", QString("T " + id)},   {"rider_id", rider},
                  {"created_at", "2026-12-30T10:00:00Z"}};
    // The extra columns are laid over the defaults before the nulls are filled in, so {"priority",
    // "urgent"} replaces "low". The default of low leaves a ticket room to be escalated.
    for (auto it = extra.begin(); it != extra.end(); ++it) t.insert(it.key(), it.value());
    return withEveryColumn(t);
  }
  MyTicketsScreen* openMyTickets() {
    auto* screen = place(new MyTicketsScreen);
    screen->show();
    // An idle screen is not loading either, so isLoading alone could end the wait before the read
    // has begun. The check is an EXPECT because an ASSERT cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(waitFor([&] { return screen->state() != QorScreen::State::idle && !screen->isLoading(); }));
    settle();
    return screen;
  }
  SubmitTicketScreen* openForm(std::optional<QString> type, std::optional<QString> title = std::nullopt,
                               std::optional<QString> body = std::nullopt) {
    auto* form = place(new SubmitTicketScreen(type, title, body));
    form->show();
    settle();
    return form;
  }
  // False for a chip that is not selected and also for one that is not shown, so only a true
  // result proves that the chip is there.
  bool chipSelected(const QString& type) const {
    auto* chip = shown<QorChoiceChip>("ticket-type-" + type);
    return chip && chip->isSelected();
  }
  // Gives an empty text when root shows no chip with this key, so a missing badge fails a
  // comparison with its label and does not crash the test.
  QString chipLabel(QWidget* root, const QString& key) const {
    auto* c = findShown<QorChip>(root, key);
    return c ? c->label() : QString();
  }
  QJsonObject lastInsert() const {
    QJsonObject body;
    // Walks through all requests and keeps the last POST's body. Without any POST the result is an
    // empty object.
    for (const FakeRequest& r : tableRequests("feedback_tickets"))
      if (r.method == "POST") body = r.json().toObject();
    return body;
  }
};

TEST_F(FeedbackScreensTest, TheFormOpensFromItsRouteParameters) {
  struct Case {
    std::optional<QString> type;
    QString title;
    QString selected;
  };
  // Without a type the form chooses the feature request. The type "question" gets the general
  // title and selects no chip: its expected selection is the empty text, which equals none of the
  // types in the loop below.
  for (const Case& c : {Case{std::nullopt, "Feature Request", "feature_request"},
                        Case{QString("bug_report"), "Report a Bug", "bug_report"},
                        Case{QString("support_ticket"), "Get Help", "support_ticket"},
                        Case{QString("question"), "Submit Feedback", ""}}) {
    SubmitTicketScreen* form = openForm(c.type);
    EXPECT_EQ(textOf("ticket-form-title"), c.title);
    for (const QString& t : ticketvocab::kTypes) EXPECT_EQ(chipSelected(t), t == c.selected) << t.toStdString();
    EXPECT_TRUE(shown<QLineEdit>("ticket-title")->text().isEmpty());
    // Widgets are looked up by name in the window, so the old form has to go before the next one
    // opens or a lookup could find the wrong one.
    delete form;
  }
  SubmitTicketScreen* form = openForm(QString("bug_report"), QString("Team Radio: "), QString("It drops"));
  EXPECT_EQ(shown<QLineEdit>("ticket-title")->text(), "Team Radio: ");
  EXPECT_EQ(shown<QPlainTextEdit>("ticket-body")->toPlainText(), "It drops");
  click("ticket-type-support_ticket");
  // One click moves the title, the selection and the form's type together, away from what the
  // route gave.
  EXPECT_EQ(textOf("ticket-form-title"), "Get Help");
  EXPECT_TRUE(chipSelected("support_ticket"));
  EXPECT_FALSE(chipSelected("bug_report"));
  EXPECT_EQ(form->type(), "support_ticket");
}

TEST_F(FeedbackScreensTest, TheFormChecksItsTitleSendsTrimmedAndKeepsItsTextsOnFailure) {
  signIn();
  SubmitTicketScreen* form = openForm(QString("question"));
  type("ticket-title", "   ");
  click("ticket-submit-btn");
  EXPECT_EQ(textOf("ticket-error"), "Title is required");
  // A title of three spaces counts as none, and the form finds that out before it sends anything.
  EXPECT_TRUE(tableRequests("feedback_tickets").isEmpty());

  // The rate limit's refusal: the server's own words, and the form as it was.
  backend.failWith("/rest/v1/feedback_tickets", 400,
                   R"({"code":"P0001","message":"You can send 3 tickets an hour.","details":null,"hint":"ticket_rate_limit"})",
                   1);
  type("ticket-title", "  Radio drops  ");
  type("ticket-body", "   ");
  click("ticket-submit-btn");
  ASSERT_TRUE(waitFor([&] { return !form->isBusy(); }));
  EXPECT_EQ(textOf("ticket-error"), "You can send 3 tickets an hour.");
  EXPECT_EQ(shown<QLineEdit>("ticket-title")->text(), "  Radio drops  ");
  // The button is free again after the refusal, so the rider can try once more without typing
  // anything anew.
  EXPECT_TRUE(enabled("ticket-submit-btn"));

  bool sent = false;
  // Connected after the refusal, so the flag can be set by the second attempt only.
  QObject::connect(form, &SubmitTicketScreen::submitted, form, [&] { sent = true; });
  // The fault was set for a single request, so the same texts now go through.
  click("ticket-submit-btn");
  EXPECT_FALSE(enabled("ticket-submit-btn"));  // busy: a second press sends nothing
  ASSERT_TRUE(waitFor([&] { return sent; })) << textOf("ticket-error").toStdString();
  // Trimming happens on the way out: the field itself still held its spaces above. A body of
  // nothing but spaces is sent as null, not as an empty text.
  EXPECT_EQ(lastInsert().value("title"), "Radio drops");
  EXPECT_EQ(lastInsert().value("body"), QJsonValue(QJsonValue::Null));
  EXPECT_EQ(lastInsert().value("type"), "question");  // no chip chosen: the route's type
  EXPECT_EQ(snackText(), "Submitted — thank you!");
  EXPECT_FALSE(shown("ticket-error"));
}

TEST_F(FeedbackScreensTest, SignedOutTheFormAsksToSignIn) {
  // Nobody signs in here. The form opens all the same, and the refusal comes only when the ticket
  // is sent.
  openForm(std::nullopt, QString("Idea"));
  click("ticket-submit-btn");
  ASSERT_TRUE(waitFor([&] { return !textOf("ticket-error").isEmpty(); }));
  EXPECT_EQ(textOf("ticket-error"), "Please sign in to send a ticket.");
}

TEST_F(FeedbackScreensTest, CardsShowTypeStateAndTheWayToEscalate) {
  const QString me = signIn();
  // On 10 January the deadlines of both "done" and "late" have passed, so only its status keeps
  // "done" from being marked overdue.
  clock.setNow(fromDateTime(QDateTime(QDate(2027, 1, 10), QTime(12, 0), Qt::UTC)));
  backend.setTable(
      "feedback_tickets",
      QJsonArray{ticket("urgent", me, {{"priority", "urgent"}, {"created_at", "2027-01-09T10:00:00Z"}}),
                 ticket("done", me, {{"status", "resolved"}, {"sla_deadline", "2027-01-01T00:00:00Z"},
                                     {"admin_note", "Fixed in <b>1.4</b>"}, {"created_at", "2027-01-08T10:00:00Z"}}),
                 ticket("late", me, {{"type", "question"}, {"sla_deadline", "2027-01-02T00:00:00Z"},
                                     {"created_at", "2027-01-07T10:00:00Z"}}),
                 ticket("theirs", "someone-else")});
  openMyTickets();
  auto* urgent = shown("ticket-card-urgent");
  auto* done = shown("ticket-card-done");
  auto* late = shown("ticket-card-late");
  // The cards serve as roots for the lookups below, so the test stops here if one is missing.
  ASSERT_TRUE(urgent && done && late);
  EXPECT_FALSE(shown("ticket-card-theirs"));
  EXPECT_EQ(shown<QAbstractButton>("ticket-escalate-urgent")->text(), "Already urgent");
  EXPECT_FALSE(enabled("ticket-escalate-urgent"));
  EXPECT_FALSE(shown("ticket-escalate-done"));  // resolved: no escalation even at low priority
  // The badges have the same names on each card, so they are looked up inside one card and not in
  // the whole window.
  EXPECT_EQ(chipLabel(done, "ticket-status-badge"), "RESOLVED");
  EXPECT_EQ(chipLabel(late, "ticket-type-badge"), "Help");
  EXPECT_EQ(chipLabel(urgent, "ticket-type-badge"), "Bug");
  EXPECT_FALSE(findShown<QWidget>(done, "ticket-overdue"));  // resolved past its deadline
  EXPECT_TRUE(findShown<QWidget>(late, "ticket-overdue"));
  EXPECT_EQ(textOfView(findShown<QWidget>(done, "ticket-note")), "Fixed in <b>1.4</b>");  // plain text
  EXPECT_EQ(findShown<QLabel>(done, "ticket-note")->textFormat(), Qt::PlainText);
  EXPECT_EQ(textOfView(findShown<QWidget>(urgent, "ticket-date")), "Jan 9, 2027");

  click("ticket-escalate-late");
  EXPECT_TRUE(enabled("ticket-escalate-late"));  // no busy state
  // The wait watches the backend's row, because the button stays enabled throughout and says
  // nothing about the write. The ticket starts at low, so one step makes it medium.
  ASSERT_TRUE(waitFor([&] {
    for (const QJsonValue& v : backend.table("feedback_tickets"))
      if (v.toObject().value("id") == "late") return v.toObject().value("priority") == "medium";
    return false;
  }));
  ASSERT_TRUE(waitFor([&] { return enabled("ticket-escalate-late"); }));
  // The screen sends only the wish to escalate. Which priority comes next is worked out behind the
  // procedure, not by the screen.
  EXPECT_EQ(rpcRequests("fn_admin_update_ticket").last().json().toObject().value("p_changes"),
            (QJsonObject{{"escalate", true}}));
}

TEST_F(FeedbackScreensTest, AFailedReadShowsTheErrorWithRetryAndAFailedEscalationIsNotShown) {
  const QString me = signIn();
  backend.setTable("feedback_tickets", QJsonArray{ticket("a", me)});
  // The fault is set for four requests. clearFaults takes off whatever is left of it, so that the
  // retry below reaches the table.
  backend.failWith("/rest/v1/feedback_tickets", 500, R"({"code":"XX000","message":"down"})", 4);
  MyTicketsScreen* screen = openMyTickets();
  EXPECT_EQ(screen->state(), QorScreen::State::error);
  EXPECT_FALSE(shown("ticket-card-a"));
  backend.clearFaults();
  click("load-error-retry");
  ASSERT_TRUE(waitFor([&] { return shown("ticket-card-a") != nullptr; }));

  backend.rpcError("fn_admin_update_ticket", 400, "P0001", "ticket is locked");
  const qsizetype reads = tableRequests("feedback_tickets").size();
  click("ticket-escalate-a");
  // First the call has to arrive, then the screen settles. Checked any earlier, an empty snack bar
  // would prove nothing, as the refusal might still be on its way.
  ASSERT_TRUE(waitFor([&] { return rpcRequests("fn_admin_update_ticket").size() == 1; }));
  settle();
  // Nothing on the screen, and the list is not read again.
  EXPECT_TRUE(snackText().isEmpty()) << snackText().toStdString();
  EXPECT_TRUE(enabled("ticket-escalate-a"));
  EXPECT_EQ(tableRequests("feedback_tickets").size(), reads);
}

TEST_F(FeedbackScreensTest, EmptyListOffersTheForm) {
  signIn();
  // No table was filled, so the read succeeds with no rows. That leads to the empty view with its
  // own button to the form, not to the error view.
  openMyTickets();
  EXPECT_TRUE(shown("my-tickets-empty"));
  EXPECT_TRUE(shown("my-tickets-submit"));
}

// The rider's whole way through the app's router on the demo league: My
// Tickets shows the League Office's reply, "New ticket" opens the form and a
// sent ticket is listed when the form closes.
TEST_F(FeedbackScreensTest, ARiderFilesATicketAndReadsTheLeagueOfficesNote) {
  // The fixture's window is given up for a larger one. Data, feature, sign-in and router are all
  // in place before the router view is made, since that view shows the router's location from the
  // start.
  closeWindow();
  loadDemoLeague();
  installFeedbackFeature(FeatureRegistry::instance());
  openWindow({1100, 1000});
  signInAs("rider@demo.qorvane.test");
  useSignedInAppRouter("/my-tickets");
  auto* view = new routing::RouterView(&appRouter(), window.get());
  layout->addWidget(view);
  view->show();
  ASSERT_TRUE(waitFor([&] { return shown("ticket-card-a1000000-0000-4000-8000-000000000001") != nullptr; }));
  EXPECT_TRUE(textOf("ticket-note").startsWith("Thanks Tomas")) << textOf("ticket-note").toStdString();
  EXPECT_FALSE(shown("ticket-card-a1000000-0000-4000-8000-000000000004"));  // Mara's

  click("my-tickets-new");
  ASSERT_TRUE(waitFor([&] { return shown("submit-ticket-screen") != nullptr; }));
  // The form is a location of its own and not a dialog over the list.
  EXPECT_EQ(appRouter().currentLocation(), "/feedback/submit");
  click("ticket-type-support_ticket");
  type("ticket-title", "Where do I see my contract?");
  type("ticket-body", "I can't find it on My Team.");
  click("ticket-submit-btn");
  // No click leads back: sending the ticket closes the form and returns to the list by itself.
  ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation() == "/my-tickets"; }));
  // The location may change before the list has been read again, so the new title gets a wait of
  // its own.
  ASSERT_TRUE(waitFor([&] { return textsOf("ticket-title-text").contains("Where do I see my contract?"); }));
  EXPECT_EQ(textsOf("ticket-title-text").first(), "Where do I see my contract?");  // newest first
  leaveDemoLeague();
}

TEST_F(FeedbackScreensTest, RendersAtThreeWidthsInBothPalettes) {
  const QString me = signIn();
  // The title of the second ticket is 13 characters repeated eight times, 104 in all, which puts
  // the narrowest window to the test.
  backend.setTable("feedback_tickets",
                   QJsonArray{ticket("a", me, {{"admin_note", "We are on it."}, {"status", "in_progress"}}),
                              ticket("b", me, {{"type", "feature_request"}, {"title", QString("A long title ").repeated(8)}})});
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    // The palette is switched before the screens are built, and each round builds them anew, so no
    // screen has to follow a change. Two palettes, three widths and two screens make twelve
    // pictures.
    QorColors::activate(*palette);
    for (int width : {600, 900, 1400}) {
      window->resize(width, 800);
      MyTicketsScreen* list = openMyTickets();
      for (QWidget* w : list->findChildren<QWidget*>("ticket-title-text"))
        EXPECT_LE(w->mapTo(window.get(), QPoint(w->width(), 0)).x(), width);
      const QString name = palette == &QorPalette::dark() ? "dark" : "light";
      grabAsShown(QStringLiteral("my_tickets_%1_%2").arg(width).arg(name));
      // The list goes before the form opens, so each picture shows a single screen.
      delete list;
      SubmitTicketScreen* form = openForm(QString("bug_report"), QString("Team Radio: "));
      EXPECT_LE(shown("ticket-submit-btn")->mapTo(window.get(), QPoint(shown("ticket-submit-btn")->width(), 0)).x(),
                width);
      grabAsShown(QStringLiteral("ticket_form_%1_%2").arg(width).arg(name));
      delete form;
    }
  }
  // The active palette is global, so dark is put back and later tests do not start in the light
  // one.
  QorColors::activate(QorPalette::dark());
}

}  // namespace
}  // namespace qor::test
