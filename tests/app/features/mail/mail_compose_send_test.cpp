/*
 * Checks the way of a composed mail from its draft to the backend's answer. composeCall turns a
 * draft into an API call, sendWithUndo holds that call back for a few seconds, and
 * composeSendFailed decides what a failed call means for the user. The first fixture tests these
 * alone against a stub that records its calls; the later ones build on it, with the compose screen
 * over the demo league and then with the stub taken away. Time is the virtual `clock`, so a delay
 * ends when a test moves it on or hands it to run().
 */
#include "app/features/mail/controllers/mail_compose_send.h"
#include "app/core/team/team_context_service.h"
#include "app/core/update/app_restarter.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/people/person_ref.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/mail/screens/mail_compose_screen.h"
#include "lib/base/error.h"
#include "lib/routing/router.h"
#include "tests/app/features/mail/compose_test_stubs.h"
#include "tests/app/features/view_window_fixture.h"

#include <QJsonArray>
#include <QPlainTextEdit>
#include <QPushButton>

namespace qor::test {
namespace {

using std::chrono::milliseconds;

const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");

// Records every send; an offer fails as `offerError` says, and the re-read
// after a lost answer answers `stands` (or fails without one).
class RecordingComposeApi : public ComposeApiStub {
 public:
  // One entry a call, in the order made. Price lookups are not entered, so a test may compare the
  // whole list without counting the quotes a screen asks for.
  QStringList calls;
  std::exception_ptr offerError;
  // Three cases in one field: true and false are answers of the re-read, and no value makes the
  // re-read itself fail.
  std::optional<bool> stands;

  // Answers without a wait. The fee of 100 is far below the balance of 10000 and the window is
  // open, so the price gives the screen no ground to hold an offer back.
  QCoro::Task<ComposeQuote> quote(QString, int) override {
    ComposeQuote q;
    q.kind = QStringLiteral("free_agent");
    q.fee = 100;
    q.clubBalance = 10000;
    q.windowOpen = true;
    co_return q;
  }
  // The call is entered before the wait, so a test can see the offer as on its way while its
  // answer is still 100 ms off.
  QCoro::Task<ComposeSent> offer(QString rider, OfferTerms, QString, bool) override {
    calls << QStringLiteral("offer ") + rider;
    co_await delay(milliseconds(100));  // the answer comes after the screen may have gone
    // Read only after the wait, so a test has to leave offerError in place until the answer has
    // come.
    if (offerError) std::rethrow_exception(offerError);
    co_return ComposeSent{QStringLiteral("Offer sent"), std::nullopt};
  }
  // No rider list is a different thing from an empty one: the first is entered as "callup whole
  // team", while riders r2 and r1 give "training r2,r1" in the order they were passed.
  QCoro::Task<ComposeSent> staffNote(QString, std::optional<QStringList> riders, QString kind, QString) override {
    calls << kind + u' ' + (riders ? riders->join(u',') : QStringLiteral("whole team"));
    co_return ComposeSent{QStringLiteral("Sent to 3 people"), std::nullopt};
  }
  QCoro::Task<ComposeSent> leagueOffice(QString audience, std::optional<QString> division, QString, QString) override {
    calls << QStringLiteral("league ") + audience + u' ' + division.value_or(QStringLiteral("-"));
    co_return ComposeSent{QStringLiteral("Sent to 9 people"), std::nullopt};
  }
  QCoro::Task<ComposeSent> message(QString rider, QString) override {
    calls << QStringLiteral("message ") + rider;
    co_return ComposeSent{QStringLiteral("Message sent"), QStringLiteral("c1")};
  }
  // The throw comes before any suspension; the task keeps the error and raises it where the caller
  // awaits the answer.
  QCoro::Task<bool> offerStands(QString) override {
    calls << QStringLiteral("offerStands");
    if (!stands) throw Error(QStringLiteral("SocketException"), QStringLiteral("Connection reset"));
    co_return *stands;
  }
};

Recipient rider(const QString& id, const char* name) {
  Recipient r;
  r.id = id;
  r.name = QString::fromLatin1(name);
  return r;
}

class MailComposeSendTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    MailComposeApi::setInstanceForTesting(&api);
    openWindow(QSize(900, 700));
  }
  // A test may have set a user lookup that refers to a local of its body, which is gone by now. It
  // is dropped first, so closing the window cannot call it. The API pointer goes back to null
  // because `api` dies with this fixture.
  void TearDown() override {
    setCurrentUserIdForTesting({});
    MailComposeApi::setInstanceForTesting(nullptr);
    closeWindow();
    ViewWindowTest::TearDown();
  }
  // The text of the newest snack bar, plain or with an action.
  QString snack() const {
    // Starts from the plain bar's text and lets a shown "snack-bar-text" label replace it; with
    // several such labels the last one found wins, and with none the plain text stands.
    QString text = snackText();
    for (QLabel* l : allShown<QLabel>(QStringLiteral("snack-bar-text"))) text = l->text();
    return text;
  }
  // The user is read here, when the call is built, so a test that cares who sends must set the
  // user before it calls this.
  ComposeCall offerCall() const {
    ComposeCall call;
    call.draft.id = QStringLiteral("d-offer");
    call.draft.templ = ComposeTemplate::contractOffer;
    call.draft.to = {rider(kTomas, "Tomas Brink")};
    call.userId = currentUserId();
    return call;
  }
  RecordingComposeApi api;
};

// The user lookup reads a local string, so giving it a new value in mid-window is the same as
// somebody else signing in. The mail must then be dropped and the outcome be `undone`, yet without
// the callback that an undo by the sender would run.
TEST_F(MailComposeSendTest, TheUndoWindowBelongsToTheUserWhoSent) {
  struct Case {
    const char* name;
    bool userChanges;
    UndoOutcome outcome;
    QStringList calls;
  };
  const QList<Case> cases = {
      {"same user", false, UndoOutcome::sent, {QStringLiteral("message ") + kTomas}},
      {"another user signed in", true, UndoOutcome::undone, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    api.calls.clear();
    QString user = QStringLiteral("user-a");
    setCurrentUserIdForTesting([&user] { return std::optional<QString>(user); });
    ComposeCall call;
    call.draft.to = {rider(kTomas, "Tomas Brink")};
    call.draft.text = QStringLiteral("See you at the start");
    bool undone = false;
    // The local task hides the fixture's member of the same name, hence `this->window` for the
    // widget.
    QCoro::Task<UndoOutcome> window = sendWithUndo(
        QStringLiteral("Sending your mail…"), this->window.get(), [](std::exception_ptr) {},
        [&undone] { undone = true; }, [call] { return composeCall(call); });
    // Four of the five seconds pass, so the change of user falls inside the window; the run()
    // below takes the clock over the rest.
    clock.advance(milliseconds(4000));
    if (c.userChanges) user = QStringLiteral("user-b");
    EXPECT_EQ(run(std::move(window), &clock), c.outcome);
    EXPECT_EQ(api.calls, c.calls);
    EXPECT_FALSE(undone);  // the last user's draft is not reopened for the next one
  }
}

// A restart during the undo window sends the mail at once instead of
// dropping it, and asks the user first when that send failed.
TEST_F(MailComposeSendTest, ARestartSendsAMailInItsUndoWindowAndAsksWhenTheSendFails) {
  // The undo window goes by these words in the list of unsettled work. The list is searched for a
  // whole entry, so the text has to match the one the sending code gives, letter for letter.
  const QString waiting = QStringLiteral("a mail waiting to be sent");
  struct Case {
    const char* name;
    bool fails;
    RestartOutcome outcome;
    bool asked;
  };
  for (const Case& c : {Case{"the send goes", false, RestartOutcome::started, false},
                        Case{"the send fails", true, RestartOutcome::postponed, true}}) {
    SCOPED_TRACE(c.name);
    api.calls.clear();
    // Both passes share one `api`, so the error is set on each pass, to null where the send should
    // go through.
    api.offerError = c.fails ? std::make_exception_ptr(Error(QStringLiteral("PostgrestException"), QStringLiteral("over budget")))
                             : nullptr;
    setCurrentUserIdForTesting([] { return std::optional<QString>(QStringLiteral("user-a")); });
    QStringList asked;
    int launched = 0;
    // The comma expression counts the launch and then reports success.
    restartPlatform().launch = [&launched] { return ++launched, true; };
    // Does nothing, so a restart that goes ahead leaves the test process running.
    restartPlatform().quit = [] {};
    // Keeps the list the user would be shown and answers "no". With the failed send that answer
    // makes the outcome `postponed` and leaves `launched` at 0.
    restartPlatform().askRestartAnyway = [&asked](QWidget*, QStringList unsettled) -> QCoro::Task<bool> {
      asked = unsettled;
      co_return false;
    };
    const ComposeCall call = offerCall();
    QCoro::Task<UndoOutcome> window = sendWithUndo(
        QStringLiteral("Sending your offer…"), this->window.get(), [](std::exception_ptr) {}, [] {},
        [call] { return composeCall(call); });
    clock.advance(milliseconds(1000));  // well inside the five seconds
    EXPECT_EQ(run(restartApp(this->window.get()), &clock), c.outcome);
    // One entry: the restart brought the waiting offer forward, and it must not go out twice.
    EXPECT_EQ(api.calls, QStringList{QStringLiteral("offer ") + kTomas});
    EXPECT_EQ(asked.contains(waiting), c.asked) << asked.join(", ").toStdString();
    EXPECT_EQ(launched, c.fails ? 0 : 1);
    // The held task still has to end, and it reports how the early send went, not that the window
    // was cut short.
    EXPECT_EQ(run(std::move(window), &clock), c.fails ? UndoOutcome::failed : UndoOutcome::sent);
    // The window is over: the next restart has nothing of it to settle.
    EXPECT_FALSE(run(RestartSettlers::instance().settleAll(), &clock).contains(waiting));
    // The platform hooks refer to `asked` and `launched`, which end with this pass, so they are
    // put back before the next one.
    resetRestartPlatformForTesting();
  }
}

// A timeout does not tell whether the backend took the offer, so composeSendFailed asks
// offerStands: yes counts as sent, no as not sent, and a failed re-read leaves the outcome
// unknown, which also returns false. A refusal is an answer already and is not read again.
TEST_F(MailComposeSendTest, ALostAnswerIsReadAgainBeforeItCountsAsFailed) {
  struct Case {
    const char* name;
    std::exception_ptr error;
    std::optional<bool> stands;
    bool went;
    const char* snackStart;
  };
  const auto lost = std::make_exception_ptr(TimeoutError());
  // Its row sets `stands` to true on purpose: were the refusal read again, it would come out as
  // sent and the row would fail.
  const auto refused = std::make_exception_ptr(Error(QStringLiteral("Exception"), QStringLiteral("Window closed.")));
  const QList<Case> cases = {
      {"lost, and the offer stands", lost, true, true, "Offer sent"},
      {"lost, and no offer stands", lost, false, false, "Not sent: "},
      {"lost, and the re-read fails", lost, std::nullopt, false, "The outcome is unknown: "},
      {"refused", refused, true, false, "Not sent: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    api.calls.clear();
    api.stands = c.stands;
    // Two rows expect the same "Not sent: " start, so the bar of the row before is taken down and
    // cannot pass for this row's.
    hideSnackBar(window.get());
    const bool went = run(composeSendFailed(offerCall(), c.error, window.get(), nullptr), &clock);
    settle();
    EXPECT_EQ(went, c.went);
    EXPECT_TRUE(snack().startsWith(QString::fromLatin1(c.snackStart))) << snack().toStdString();
    // Copies of an exception_ptr compare equal when they refer to the same exception object, so
    // this is true for the three rows built from `lost`.
    EXPECT_EQ(api.calls.contains(QStringLiteral("offerStands")), c.error == lost);
  }
}

// Shows how the draft becomes arguments: a call-up without recipients goes to the whole team, a
// training note keeps the order r2, r1, and the audience "division:d7" is split into "division"
// and "d7", while "owners" carries no division.
TEST_F(MailComposeSendTest, EachTemplateAsksTheBackendWithItsOwnArguments) {
  struct Case {
    ComposeTemplate templ;
    QList<Recipient> to;
    const char* audience;
    const char* call;
  };
  const QList<Case> cases = {
      {ComposeTemplate::callUp, {}, "team", "callup whole team"},
      {ComposeTemplate::trainingNote, {rider("r2", "B"), rider("r1", "A")}, "team", "training r2,r1"},
      {ComposeTemplate::leagueOffice, {}, "division:d7", "league division d7"},
      {ComposeTemplate::leagueOffice, {}, "owners", "league owners -"},
  };
  for (const Case& c : cases) {
    api.calls.clear();
    ComposeCall call;
    call.draft.templ = c.templ;
    call.draft.to = c.to;
    call.draft.audience = QString::fromLatin1(c.audience);
    call.powers.teamId = QStringLiteral("t-1");
    run(composeCall(call), &clock);
    EXPECT_EQ(api.calls, QStringList{QString::fromLatin1(c.call)});
  }
}

// Puts the compose screen over the demo league, still with the recording stub. ComposeDrafts is
// one shared instance, so it is emptied before and after each test; otherwise drafts of one test
// would turn up in the next.
class MailComposeScreenTest : public MailComposeSendTest {
 protected:
  void SetUp() override {
    MailComposeSendTest::SetUp();
    loadDemoLeague();
    ComposeDrafts::instance().clear();
    signIn("manager@demo.qorvane.test");
  }
  // Signs in and publishes the user's team context, which the powers read.
  void signIn(const char* email) {
    signInAs(email);
    // ASSERT_TRUE leaves only this helper when the load fails; the calling code goes on with the
    // failure recorded.
    ASSERT_TRUE(await(TeamContextService::instance().load()));
  }
  void TearDown() override {
    ComposeDrafts::instance().clear();
    leaveDemoLeague();
    MailComposeSendTest::TearDown();
  }
  MailComposeScreen* open(const QString& link) {
    auto* screen = place(MailComposeScreen::fromUri(link));
    // The powers come later than the screen and can change which template the draft has, so no
    // test should read the draft before they are there.
    waitFor([screen] { return screen->state().powers().has_value(); });
    settle();
    return screen;
  }
};

TEST_F(MailComposeScreenTest, AnOfferSendingCannotBeLeftAndItsFailureIsKeptAfterTheScreenWent) {
  api.offerError = std::make_exception_ptr(Error(QStringLiteral("Exception"), QStringLiteral("Window closed.")));
  // A QPointer turns null when the screen is deleted further down, while the send is still waiting
  // for its answer.
  QPointer<MailComposeScreen> screen =
      open(mailComposeRoute({ComposeTemplate::contractOffer, {kTomas}, QStringLiteral("Tomas")}));
  ASSERT_EQ(screen->state().draft().templ, ComposeTemplate::contractOffer);
  const QString id = screen->state().draft().id;
  screen->letterField()->setPlainText(QStringLiteral("The terms are below."));
  // Half a second is enough for the page to put the typed letter into ComposeDrafts, as the check
  // by id shows.
  clock.advance(milliseconds(500));
  settle();
  ASSERT_TRUE(ComposeDrafts::instance().byId(id));
  // While an offer is sending, Discard does nothing.
  screen->state().setSending(true);
  run(screen->discard(), &clock);
  EXPECT_TRUE(ComposeDrafts::instance().byId(id));
  screen->state().setSending(false);
  ASSERT_TRUE(waitFor([&] { return screen->state().blocker() == std::nullopt; }))
      << screen->state().blocker().value_or(QString()).toStdString();

  // The task is kept and not awaited here: it stops at the confirm dialog, which this same
  // function has to click.
  QCoro::Task<> sending = screen->send();
  ASSERT_TRUE(waitFor([&] { return dialog() != nullptr; }));
  click(QStringLiteral("compose-confirm-send"));
  ASSERT_TRUE(waitFor([&] { return !api.calls.isEmpty(); }));  // the offer is on its way
  EXPECT_TRUE(screen->state().sending());
  delete screen.data();  // the user is gone from the screen before the answer
  // The rest of send() runs without its screen. The refusal must still reach the user in the
  // window's snack bar, and the draft must stay, marked as failed.
  run(std::move(sending), &clock);
  settle();
  EXPECT_TRUE(snack().startsWith(QStringLiteral("Not sent: "))) << snack().toStdString();
  const std::optional<ComposeDraft> kept = ComposeDrafts::instance().byId(id);
  ASSERT_TRUE(kept);
  EXPECT_TRUE(kept->failed);
}

TEST_F(MailComposeScreenTest, DraftsBelongToTheUserWhoWroteThem) {
  MailComposeScreen* screen = open(QStringLiteral("/mail/new?t=message&to=") + kTomas);
  screen->letterField()->setPlainText(QStringLiteral("Mara's private note"));
  clock.advance(milliseconds(500));
  settle();
  const QString id = screen->state().draft().id;
  ASSERT_TRUE(ComposeDrafts::instance().byId(id));
  // Another user signs in while the page is open: what it still held is not theirs.
  screen->letterField()->setPlainText(QStringLiteral("Mara's second thought"));
  // No time passes after the second text, so the page still holds it unsaved. Deleting the screen
  // below must not store it under the user who has signed in meanwhile.
  signIn("rider@demo.qorvane.test");
  ComposeDrafts::instance().clear();  // as the app's per-user reset does
  delete screen;
  settle();
  // Reads the drafts in again after the clear, so the check covers the store and not just the
  // emptied memory.
  run(ComposeDrafts::instance().load(), &clock);
  EXPECT_FALSE(ComposeDrafts::instance().byId(id));

  // A link to a draft this user does not have opens an empty mail, and must not create a draft
  // under that id.
  MailComposeScreen* other = open(QStringLiteral("/mail/new?draft=") + id);
  EXPECT_TRUE(other->state().draft().text.isEmpty());
  EXPECT_FALSE(ComposeDrafts::instance().byId(id));
}

TEST_F(MailComposeScreenTest, DiscardRemovesTheDraftWithoutAQuestionOrAnUndo) {
  MailComposeScreen* screen = open(QStringLiteral("/mail/new?t=message&to=") + kTomas);
  screen->letterField()->setPlainText(QStringLiteral("Keep this"));
  clock.advance(milliseconds(500));
  settle();
  const QString id = screen->state().draft().id;
  ASSERT_TRUE(ComposeDrafts::instance().byId(id));
  run(screen->discard(), &clock);
  settle();
  EXPECT_FALSE(ComposeDrafts::instance().byId(id));
  // No text at all means that no bar offers to take the discard back.
  EXPECT_TRUE(snack().isEmpty()) << snack().toStdString();
  run(ComposeDrafts::instance().load(), &clock);
  EXPECT_FALSE(ComposeDrafts::instance().byId(id)) << "gone from the store too";
}

// The page at the widths the app runs at, in both palettes: the Send button
// stays inside the window (pictures under QOR_TEST_OUTPUT).
TEST_F(MailComposeScreenTest, ThePageFitsEveryWidthInBothPalettes) {
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    for (const int width : {600, 900, 1400}) {
      const QString name = QStringLiteral("mail_compose_%1_%2").arg(palette->isDark() ? "dark" : "light").arg(width);
      window->resize(width, 800);
      MailComposeScreen* screen =
          open(mailComposeRoute({ComposeTemplate::contractOffer, {kTomas}, QStringLiteral("Tomas")}));
      settle();
      // A layout too wide for the window would make the window grow, and the button would then
      // pass the next check inside the larger window. The size is therefore compared with the one
      // asked for.
      EXPECT_EQ(window->size(), QSize(width, 800)) << "the page grew the window";
      auto* send = shown<QPushButton>(QStringLiteral("compose-send"));
      ASSERT_NE(send, nullptr) << name.toStdString();
      // Maps the button's right edge into window coordinates; at width 600 it may lie at 600 but
      // not beyond.
      EXPECT_LE(send->mapTo(window.get(), QPoint(send->width(), 0)).x(), window->width()) << name.toStdString();
      grabAsShown(name);
      // The button is looked up by name in the one window, so the old screen has to go before the
      // next is placed.
      delete screen;
      settle();
    }
  }
  // The active palette outlives the test, so it is set back to dark.
  QorColors::activate(QorPalette::dark());
}

// Against the local backend's own compose calls.
class MailComposeDemoTest : public MailComposeScreenTest {
 protected:
  // The base class installs the stub, so it can only be taken off after the base has run. From
  // then on `api.calls` stays empty, and results are read from the backend's tables.
  void SetUp() override {
    MailComposeScreenTest::SetUp();
    MailComposeApi::setInstanceForTesting(nullptr);
  }
  // The words may stand under "body" or "text"; a row with both still counts once.
  int messagesWith(const QString& text) const {
    int n = 0;
    for (const QJsonValue& v : backend.table("messages"))
      if (v.toObject().value("body").toString() == text || v.toObject().value("text").toString() == text) ++n;
    return n;
  }
};

TEST_F(MailComposeDemoTest, TheManagerWritesToARiderAfterTheUndoWindowAndUndoSendsNothing) {
  const QString link = QStringLiteral("/mail/new?t=message&to=") + kTomas;
  struct Case {
    const char* name;
    bool undo;
    const char* text;
  };
  for (const Case& c : {Case{"undone", true, "Undo me"}, Case{"sent", false, "Ride with us on Sunday"}}) {
    SCOPED_TRACE(c.name);
    MailComposeScreen* screen = open(link);
    const QString text = QString::fromLatin1(c.text);
    screen->letterField()->setPlainText(text);
    const QString id = screen->state().draft().id;
    QCoro::Task<> sending = screen->send();
    settle();
    EXPECT_TRUE(snack().startsWith(QStringLiteral("Sending your mail"))) << snack().toStdString();
    if (c.undo) click(QStringLiteral("snack-bar-action"));
    // Goes past the five seconds in both cases. For the undone mail this shows that no late send
    // follows the click.
    clock.advance(milliseconds(5500));
    run(std::move(sending), &clock);
    settle();
    delete screen;
    EXPECT_EQ(messagesWith(text), c.undo ? 0 : 1);
    // An undone mail stays in Drafts as it was; a sent one leaves them.
    const std::optional<ComposeDraft> kept = ComposeDrafts::instance().byId(id);
    EXPECT_EQ(kept.has_value(), c.undo);
    if (kept) {
      EXPECT_FALSE(kept->failed);
    }
    if (!c.undo) {
      EXPECT_EQ(snack(), QStringLiteral("Message sent"));
    }
  }
}

}  // namespace
}  // namespace qor::test
