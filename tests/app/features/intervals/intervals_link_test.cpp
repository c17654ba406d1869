/*
 * Checks the link between a rider and the outside training service at two levels: service calls
 * run directly, and the connect card worked through its widgets. The fake backend answers from the
 * demo league, and a test overrides it where it needs a failure, an odd answer or a reply held
 * open. Signing in comes before mounting, because the card loads the signed-in rider's status as
 * it opens. After a click the tests wait on phase() and busy(), settle, and then read texts by
 * object name. The last test needs no backend and checks only which addresses may be opened.
 */
#include "app/core/rider/intervals_service.h"
#include "app/features/intervals/views/intervals_connect_card.h"
#include "lib/base/unhandled.h"
#include "lib/ui/url_launcher.h"
#include "tests/app/features/view_window_fixture.h"

#include <QCheckBox>
#include <QLineEdit>

#include <functional>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

const char* kNewcomer = "newcomer@demo.qorvane.test";
const char* kDemoRider = "rider@demo.qorvane.test";

// The link against the local backend's demo league: the demo rider is
// linked, the newcomer is not; "demo-intervals-key" is the key that links.
class IntervalsLinkTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    openWindow({600, 900});
  }
  // A test that stopped at a failed ASSERT may leave a reply stalled. Releasing it and settling
  // lets that request end while the window still exists; the base class is torn down last,
  // mirroring SetUp.
  void TearDown() override {
    backend.clearFaults();
    backend.releaseStalled();
    settle();
    closeWindow();
    setUrlLauncherForTesting(nullptr);
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  IntervalsConnectCard* mountCard(IntervalsConnectCard::Options o = {}) {
    auto* card = place(new IntervalsConnectCard(std::move(o)));
    // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
    // Leaving the loading phase may also mean a load error, so callers check which phase they got.
    EXPECT_TRUE(waitFor([&] { return card->phase() != IntervalsConnectCard::Phase::loading; }));
    settle();
    return card;
  }
  // Counts requests whether they were answered or refused, so 0 proves that nothing was sent.
  int edgeCalls() const { return backend.requestsTo(QStringLiteral("/functions/v1/intervals-link")).size(); }
  // Nothing the client sent or logged carries the key, except the one request body.
  int requestsCarrying(const QByteArray& key) const {
    // Counts requests, not occurrences: one with the key in both its body and its path adds 1.
    int n = 0;
    for (const FakeRequest& r : backend.requests())
      if (r.body.contains(key) || r.path.contains(QString::fromLatin1(key))) ++n;
    return n;
  }
};

TEST_F(IntervalsLinkTest, TheServiceReadsTheDemoRidersLinkAndNotTheNewcomers) {
  signInAs(kDemoRider);
  // An empty optional means that there is no link; a failed read is not reported this way but as
  // an exception.
  const std::optional<IntervalsStatus> linked = run(SupabaseIntervalsService::instance().myStatus(), &clock);
  ASSERT_TRUE(linked.has_value());
  EXPECT_EQ(linked->athleteName, QStringLiteral("Tomas Reyes"));
  EXPECT_TRUE(linked->shareFitness);
  // Ninety days are asked for and ninety come back, with the first entry earlier than the last.
  const QList<TrainingDay> days =
      run(SupabaseIntervalsService::instance().trainingDays(QStringLiteral("60000000-0000-4000-8000-000000000002"), 90), &clock);
  EXPECT_EQ(days.size(), 90);
  EXPECT_LT(days.first().day, days.last().day);
  const QList<training::PowerProfile> curves =
      run(SupabaseIntervalsService::instance().powerProfiles(QStringLiteral("60000000-0000-4000-8000-000000000002")), &clock);
  EXPECT_EQ(curves.size(), 3);

  // myStatus() takes no rider: it answers for whoever is signed in, so changing the session is
  // what changes the result.
  run(SupabaseService::client().auth().signOut(), &clock);
  signInAs(kNewcomer);
  EXPECT_FALSE(run(SupabaseIntervalsService::instance().myStatus(), &clock).has_value());
}

// The manager's link, which her home's get-started card counts as made,
// names her on her link card, as a whole link does.
TEST_F(IntervalsLinkTest, TheManagersLinkCardNamesTheAthleteAndCountsHerSyncedDays) {
  signInAs("manager@demo.qorvane.test");
  const std::optional<IntervalsStatus> linked = run(SupabaseIntervalsService::instance().myStatus(), &clock);
  ASSERT_TRUE(linked.has_value());
  EXPECT_FALSE(linked->athleteId.isEmpty());
  EXPECT_FALSE(linked->needsReconnect());
  IntervalsConnectCard* card = mountCard();
  ASSERT_EQ(card->phase(), IntervalsConnectCard::Phase::connected);
  EXPECT_TRUE(textOf(QStringLiteral("iv-status")).startsWith(QStringLiteral("Connected as Mara Lind · ")))
      << textOf(QStringLiteral("iv-status")).toStdString();
  // A link that has synced has copied her days, which her home's form reads.
  EXPECT_GT(linked->days, 0);
  // The expected text is built from the status the service read, so card and service must agree.
  // With 90 days and 41 activities it is "90 training days · 41 activities".
  EXPECT_EQ(textOf(QStringLiteral("iv-counts")),
            QString::number(linked->days) + QStringLiteral(" training days · ") + QString::number(linked->activities) +
                QStringLiteral(" activities"));
}

TEST_F(IntervalsLinkTest, TheEdgeFunctionsAnswersReadAsSuccessOnlyWhenOkIsTrue) {
  signInAs(kNewcomer);
  // Pairs a reply with the error code that the thrown exception must carry.
  struct Case {
    FakeReply reply;
    QString error;
  };
  // A code named in the body is kept, even with status 400, as for "rate_limited" and
  // "bad_request". Whatever gives no code falls back to "intervals_unavailable": a bare false, the
  // string "true" in place of the boolean, an array, and plain text with status 502.
  const QList<Case> cases = {
      {FakeReply::json(QJsonObject{{"ok", false}}), QStringLiteral("intervals_unavailable")},
      {FakeReply::json(QJsonObject{{"ok", false}, {"error", "rate_limited"}}), QStringLiteral("rate_limited")},
      {FakeReply::json(QJsonObject{{"ok", "true"}}), QStringLiteral("intervals_unavailable")},
      {FakeReply::json(QJsonArray{}), QStringLiteral("intervals_unavailable")},
      {FakeReply::text(R"({"error":"bad_request","reason":"consent"})", 400), QStringLiteral("bad_request")},
      {FakeReply::text("upstream down", 502), QStringLiteral("intervals_unavailable")},
  };
  for (const Case& c : cases) {
    backend.onFunction(QStringLiteral("intervals-link"), [&c](const FakeRequest&) { return c.reply; });
    try {
      run(SupabaseIntervalsService::instance().syncNow(), &clock);
      // Reached only if syncNow() returned normally. ADD_FAILURE does not end the test, so the
      // remaining cases still run.
      ADD_FAILURE() << "no refusal for " << c.error.toStdString();
    } catch (const IntervalsException& e) {
      EXPECT_EQ(e.error(), c.error);
    }
  }
}

TEST_F(IntervalsLinkTest, TheDemoKeyLinksAndAnyOtherKeyIsRefused) {
  signInAs(kNewcomer);
  // Must stay 0 through the refused key and become 1 with the link, so the callback fires for a
  // success only.
  int connected = 0;
  IntervalsConnectCard::Options o;
  o.onConnected = [&connected] { ++connected; };
  IntervalsConnectCard* card = mountCard(std::move(o));
  ASSERT_EQ(card->phase(), IntervalsConnectCard::Phase::notConnected);
  EXPECT_EQ(shown<QLineEdit>(QStringLiteral("iv-key-field"))->echoMode(), QLineEdit::Password);

  // Blanks send nothing; the button waits for the consent box.
  EXPECT_FALSE(enabled(QStringLiteral("iv-connect-btn")));
  // The consent box alone enables the button, with the key field still empty. That is why a blank
  // key can be submitted at all and has to be turned down by the card itself.
  click(QStringLiteral("iv-consent-connect"));
  settle();
  ASSERT_TRUE(enabled(QStringLiteral("iv-connect-btn")));
  type(QStringLiteral("iv-key-field"), QStringLiteral("   "));
  click(QStringLiteral("iv-connect-btn"));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("iv-error")), QStringLiteral("Paste your Intervals.icu API key first."));
  // The blank key was stopped before any request was made.
  EXPECT_EQ(edgeCalls(), 0);

  // A key the service does not know: the service's refusal, and the typed key stays.
  type(QStringLiteral("iv-key-field"), QStringLiteral("wrong-key-123456"));
  click(QStringLiteral("iv-connect-btn"));
  // Waits on busy() because a refused key leaves the phase at notConnected, so the phase would not
  // show when the answer has come.
  ASSERT_TRUE(waitFor([&] { return !card->busy(); }));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("iv-error")),
            QStringLiteral("Intervals.icu didn't accept that key. Copy it again from Settings → Developer settings."));
  EXPECT_EQ(shown<QLineEdit>(QStringLiteral("iv-key-field"))->text(), QStringLiteral("wrong-key-123456"));
  EXPECT_EQ(card->phase(), IntervalsConnectCard::Phase::notConnected);
  EXPECT_EQ(connected, 0);

  // The blanks around the key are deliberate; the request body is checked below for the trimmed
  // value.
  type(QStringLiteral("iv-key-field"), QStringLiteral(" demo-intervals-key "));
  click(QStringLiteral("iv-connect-btn"));
  // Waiting for busy() as well as the phase means that the texts below are read after the whole
  // connect has ended.
  ASSERT_TRUE(waitFor([&] { return card->phase() == IntervalsConnectCard::Phase::connected && !card->busy(); }));
  settle();
  ASSERT_TRUE(card->status().has_value());
  // An athlete without a name is called by id: for an id of "i1" the notice would read "Connected
  // as athlete i1 · synced".
  EXPECT_EQ(textOf(QStringLiteral("iv-notice")),
            QStringLiteral("Connected as ") +
                card->status()->athleteName.value_or(QStringLiteral("athlete ") + card->status()->athleteId) +
                QStringLiteral(" · synced"));
  EXPECT_EQ(textOf(QStringLiteral("iv-error")), QString());
  EXPECT_EQ(connected, 1);
  // The key went once, trimmed, in the connect body; the field is empty and gone.
  EXPECT_EQ(requestsCarrying("demo-intervals-key"), 1);
  // The count above looks for a substring and would accept a key sent with its blanks, so the
  // exact value in the body is what proves the trimming. last() picks the connect that succeeded,
  // as the refused key went to the same function earlier.
  const QJsonObject body = backend.requestsTo(QStringLiteral("/functions/v1/intervals-link")).last().json().toObject();
  EXPECT_EQ(body.value("api_key").toString(), QStringLiteral("demo-intervals-key"));
  EXPECT_EQ(body.value("consent").toBool(), true);
  // shown() looks for a visible widget while findChild() also finds hidden ones: the field still
  // exists, but it is hidden and its text has been cleared.
  EXPECT_EQ(shown(QStringLiteral("iv-key-field")), nullptr);
  EXPECT_TRUE(card->findChild<QLineEdit*>(QStringLiteral("iv-key-field"))->text().isEmpty());
  EXPECT_TRUE(textOf(QStringLiteral("iv-status")).endsWith(QStringLiteral(" · last synced just now")));
  // The backend keeps the link, never the key.
  for (const QJsonValue& row : backend.table(QStringLiteral("intervals_connections")))
    EXPECT_FALSE(QJsonDocument(row.toObject()).toJson().contains("demo-intervals-key"));
}

// After the link is made, a failed sharing call is its own line: the card
// says the link worked, and the key is not asked for again. The answer of
// the sharing call is not used: one that says sharing stayed off is no
// failure, and the load after it shows what the backend holds.
TEST_F(IntervalsLinkTest, ASharingFailureAfterALinkIsShownBesideTheLink) {
  signInAs(kNewcomer);
  struct Case {
    const char* name;
    // Held as a function so that the fault is set up inside the loop, after the card has mounted
    // and just before the connect.
    std::function<void()> program;
    // Whether the card must show an error line for this case.
    bool failure;
  };
  const QList<Case> cases = {
      {"a refusal",
       [this] {
         backend.failWith(QStringLiteral("/rest/v1/rpc/fn_intervals_set_sharing"), 500,
                          R"({"code":"XX000","message":"boom","details":null,"hint":null})", 1);
       },
       true},
      {"sharing stayed off",
       [this] { backend.setRpcResult(QStringLiteral("fn_intervals_set_sharing"), QJsonObject{{"sharing", false}}); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IntervalsConnectCard* card = mountCard();
    ASSERT_EQ(card->phase(), IntervalsConnectCard::Phase::notConnected);
    click(QStringLiteral("iv-consent-connect"));
    // Ticking the sharing box as well is what makes the connect go on to a sharing call.
    click(QStringLiteral("iv-consent-share"));
    settle();
    c.program();
    type(QStringLiteral("iv-key-field"), QStringLiteral("demo-intervals-key"));
    click(QStringLiteral("iv-connect-btn"));
    ASSERT_TRUE(waitFor([&] { return card->phase() == IntervalsConnectCard::Phase::connected && !card->busy(); }));
    settle();
    EXPECT_TRUE(textOf(QStringLiteral("iv-notice")).startsWith(QStringLiteral("Connected as ")));
    EXPECT_TRUE(textOf(QStringLiteral("iv-notice")).endsWith(QStringLiteral(" · synced")));
    if (c.failure) {
      EXPECT_TRUE(textOf(QStringLiteral("iv-error")).startsWith(QStringLiteral("Could not change sharing. ")));
      EXPECT_FALSE(textOf(QStringLiteral("iv-error")).contains(QStringLiteral("Could not connect")));
    } else {
      EXPECT_EQ(shown(QStringLiteral("iv-error")), nullptr);
      EXPECT_FALSE(card->errorLine().has_value());
    }
    // Sharing ends up off in both cases: the refused call changed nothing, and the programmed
    // answer says it stayed off.
    EXPECT_FALSE(card->status()->shareFitness);
    // The next case starts unlinked again.
    delete card;
    // Goes through the service because the card is already deleted. Without it the next card would
    // open as connected and fail the check for notConnected.
    run(SupabaseIntervalsService::instance().disconnect(), &clock);
  }
}

// The answer of a sharing switch is not used: one that is not what was
// asked is no failure, and the load after it shows the sharing the backend
// holds.
TEST_F(IntervalsLinkTest, ASharingAnswerThatIsNotWhatWasAskedIsNoFailure) {
  signInAs(kDemoRider);
  IntervalsConnectCard* card = mountCard();
  ASSERT_TRUE(card->status() && card->status()->shareFitness);
  // The switch is about to be turned off, yet the answer says that sharing is on, so the two
  // contradict each other.
  backend.setRpcResult(QStringLiteral("fn_intervals_set_sharing"), QJsonObject{{"sharing", true}});
  // Mounting the card has already read the status, so the reload is recognised as one read more
  // than this count.
  const int reads = int(backend.requestsTo(QStringLiteral("/rest/v1/rpc/fn_intervals_my_status")).size());
  click(QStringLiteral("iv-share-switch"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("iv-share-off-btn")) != nullptr; }));
  click(QStringLiteral("iv-share-off-btn"));
  ASSERT_TRUE(waitFor([&] {
    return !card->busy() &&
           int(backend.requestsTo(QStringLiteral("/rest/v1/rpc/fn_intervals_my_status")).size()) == reads + 1;
  }));
  settle();
  EXPECT_FALSE(card->errorLine().has_value());
  EXPECT_EQ(shown(QStringLiteral("iv-error")), nullptr);
  EXPECT_EQ(card->phase(), IntervalsConnectCard::Phase::connected);
  EXPECT_TRUE(enabled(QStringLiteral("iv-share-switch")));
}

// Removing the link deletes the key and the copied data: the sheet around
// the card waits for it (Escape and the barrier do nothing until its answer
// is shown). Making the link holds nothing.
TEST_F(IntervalsLinkTest, TheSheetAroundTheCardStaysOnlyWhileTheLinkIsRemoved) {
  signInAs(kNewcomer);
  // The sheet's result arrives only when it closes, so it is started detached and the test goes on
  // while it is open.
  startDetached(showQorSheet<bool>(window.get(), [](QorModal&) -> QWidget* { return new IntervalsConnectCard({}); }));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("iv-key-field")) != nullptr; }));
  settle();
  // A QPointer turns null when the sheet is deleted, which lets the checks below notice a sheet
  // that has gone.
  QPointer<QorModal> sheet = topLayer();
  ASSERT_NE(sheet, nullptr);
  auto* card = sheet->findChild<IntervalsConnectCard*>();
  ASSERT_NE(card, nullptr);
  // Tries the three ways to dismiss, then moves the clock on by 400 ms so that a sheet which had
  // begun to close would show it. A failed ASSERT in here leaves the lambda only.
  const auto triesToDismiss = [&] {
    sheet->dismiss(QorModal::DismissBy::escape);
    sheet->dismiss(QorModal::DismissBy::barrier);
    sheet->dismiss(QorModal::DismissBy::back);
    settle();
    clock.advance(std::chrono::milliseconds(400));
    settle();
    ASSERT_FALSE(sheet.isNull());
    EXPECT_FALSE(sheet->isClosing());
  };

  click(QStringLiteral("iv-consent-connect"));
  type(QStringLiteral("iv-key-field"), QStringLiteral("demo-intervals-key"));
  EXPECT_FALSE(sheet->isHeld());
  // Holding the reply back keeps the connect in progress, so that the state between click and
  // answer can be examined. A stalled count of 1 shows that the request has arrived.
  backend.stallReplies(QStringLiteral("/functions/v1/intervals-link"), 1);
  click(QStringLiteral("iv-connect-btn"));
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  EXPECT_TRUE(card->busy());
  EXPECT_FALSE(sheet->isHeld()) << "a connect does not hold the sheet";
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return card->phase() == IntervalsConnectCard::Phase::connected && !card->busy(); }));
  EXPECT_FALSE(sheet->isHeld());
  settle();

  // Changing the sharing holds nothing either.
  click(QStringLiteral("iv-share-switch"));
  // Which layer opens depends on the present sharing: the terms when turning it on, the question
  // when turning it off. Either will do here, since only the hold on the sheet matters.
  ASSERT_TRUE(waitFor([&] {
    return shown(QStringLiteral("iv-share-agree")) != nullptr || shown(QStringLiteral("iv-share-off-btn")) != nullptr;
  }));
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_intervals_set_sharing"), 1);
  click(shown(QStringLiteral("iv-share-agree")) ? QStringLiteral("iv-share-agree") : QStringLiteral("iv-share-off-btn"));
  // The confirming layer must be gone too, so that the card's own sheet is on top again when it is
  // examined.
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1 && topLayer() == sheet; }));
  EXPECT_TRUE(card->busy());
  EXPECT_FALSE(sheet->isHeld()) << "a sharing change does not hold the sheet";
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return !card->busy(); }));
  settle();

  click(QStringLiteral("iv-disconnect-btn"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("iv-disconnect-btn-confirm")) != nullptr; }));
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_intervals_disconnect"), 1);
  click(QStringLiteral("iv-disconnect-btn-confirm"));
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1 && topLayer() == sheet; }));
  EXPECT_TRUE(sheet->isHeld());
  // Has to run while the reply is still stalled: the hold ends with the answer, as the check after
  // the release shows.
  triesToDismiss();
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return card->phase() == IntervalsConnectCard::Phase::notConnected && !card->busy(); }));
  EXPECT_FALSE(sheet->isHeld());
  settle();
  EXPECT_EQ(textOf(QStringLiteral("iv-notice")), QStringLiteral("Disconnected — your key and copied data are deleted."));
}

// A status read that fails after one was shown is a failed load like any
// other: the load error with Retry, and the last status kept behind it.
TEST_F(IntervalsLinkTest, AFailedReReadShowsTheLoadErrorAndKeepsTheLastStatus) {
  signInAs(kDemoRider);
  IntervalsConnectCard* card = mountCard();
  ASSERT_EQ(card->phase(), IntervalsConnectCard::Phase::connected);
  // Set after the card has mounted, so its first read succeeds. The fault hits the status read and
  // not the sync call: Sync itself goes through, and the reload after it fails.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_intervals_my_status"), 500,
                   R"({"code":"XX000","message":"boom","details":null,"hint":null})", 1);
  click(QStringLiteral("iv-sync-btn"));
  ASSERT_TRUE(waitFor([&] { return card->phase() == IntervalsConnectCard::Phase::loadError && !card->busy(); }));
  settle();
  // The old status stays in the card although its athlete line is hidden, so status() having a
  // value does not mean that the card shows a link; phase() tells that.
  EXPECT_TRUE(card->status().has_value());
  EXPECT_EQ(textOf(QStringLiteral("iv-status")), QStringLiteral("Couldn't load your Intervals.icu connection."));
  EXPECT_EQ(shown(QStringLiteral("iv-athlete")), nullptr);
  click(QStringLiteral("iv-retry-btn"));
  ASSERT_TRUE(waitFor([&] { return card->phase() == IntervalsConnectCard::Phase::connected; }));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("iv-athlete")), QStringLiteral("Intervals athlete i204518 · Tomas Reyes"));
}

TEST_F(IntervalsLinkTest, TheLinkedViewSharesOnlyAfterTheTermsAndDisconnectsAfterTheQuestion) {
  signInAs(kDemoRider);
  IntervalsConnectCard* card = mountCard();
  ASSERT_EQ(card->phase(), IntervalsConnectCard::Phase::connected);
  EXPECT_EQ(textOf(QStringLiteral("iv-athlete")), QStringLiteral("Intervals athlete i204518 · Tomas Reyes"));
  EXPECT_EQ(textOf(QStringLiteral("iv-counts")), QStringLiteral("90 training days · 41 activities"));
  EXPECT_TRUE(textOf(QStringLiteral("iv-status")).startsWith(QStringLiteral("Connected as Tomas Reyes · last synced ")));

  // Off asks first; "Keep sharing" sends nothing.
  click(QStringLiteral("iv-share-switch"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("iv-share-off-confirm")) != nullptr; }));
  // Counted once the question is open, so an equal count afterwards proves that cancelling sent
  // nothing.
  const int before = backend.requests().size();
  click(QStringLiteral("iv-share-off-confirm-cancel"));
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  settle();
  EXPECT_EQ(backend.requests().size(), before);
  // The click on the switch must not leave it off when the question is cancelled.
  EXPECT_TRUE(shown<QAbstractButton>(QStringLiteral("iv-share-switch"))->isChecked());

  click(QStringLiteral("iv-share-switch"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("iv-share-off-btn")) != nullptr; }));
  click(QStringLiteral("iv-share-off-btn"));
  // Waits for the card's status to say that sharing is off, not just for the switch to change its
  // look.
  ASSERT_TRUE(waitFor([&] { return !card->busy() && card->status() && !card->status()->shareFitness; }));
  settle();
  EXPECT_FALSE(shown<QAbstractButton>(QStringLiteral("iv-share-switch"))->isChecked());

  click(QStringLiteral("iv-disconnect-btn"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("iv-disconnect-btn-confirm")) != nullptr; }));
  click(QStringLiteral("iv-disconnect-btn-confirm"));
  ASSERT_TRUE(waitFor([&] { return card->phase() == IntervalsConnectCard::Phase::notConnected && !card->busy(); }));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("iv-notice")), QStringLiteral("Disconnected — your key and copied data are deleted."));
  // Asks the backend through the service, so the link is known to be gone there and not only from
  // the card.
  EXPECT_FALSE(run(SupabaseIntervalsService::instance().myStatus(), &clock).has_value());
}

TEST_F(IntervalsLinkTest, AFailedStatusReadOffersRetryAndSkipWhichStayEnabled) {
  signInAs(kNewcomer);
  // Set before the card is mounted, so that the very first read fails and there is no earlier
  // status to keep.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_intervals_my_status"), 500,
                   R"({"code":"XX000","message":"boom","details":null,"hint":null})", 1);
  int skipped = 0;
  IntervalsConnectCard::Options o;
  o.onSkip = [&skipped] { ++skipped; };
  IntervalsConnectCard* card = mountCard(std::move(o));
  ASSERT_EQ(card->phase(), IntervalsConnectCard::Phase::loadError);
  EXPECT_EQ(textOf(QStringLiteral("iv-status")), QStringLiteral("Couldn't load your Intervals.icu connection."));
  EXPECT_TRUE(enabled(QStringLiteral("iv-retry-btn")));
  // Skip only calls back: the card stays in place, and Retry can still load it afterwards.
  click(QStringLiteral("iv-skip-btn"));
  EXPECT_EQ(skipped, 1);
  click(QStringLiteral("iv-retry-btn"));
  ASSERT_TRUE(waitFor([&] { return card->phase() == IntervalsConnectCard::Phase::notConnected; }));
}

TEST_F(IntervalsLinkTest, WhereIsMyKeyOpensTheSettingsPageOrSaysTheBrowserDidNotOpen) {
  signInAs(kNewcomer);
  QStringList asked;
  // Captured by reference, so changing it later makes the same mounted button meet a browser that
  // does not open.
  bool opens = true;
  IntervalsConnectCard::Options o;
  o.openUrl = [&](const QString& address) {
    asked << address;
    return opens;
  };
  mountCard(std::move(o));
  click(QStringLiteral("iv-where-key"));
  EXPECT_EQ(asked, QStringList{QStringLiteral("https://intervals.icu/settings")});
  // A page that opened needs no message; the address appears in the snack bar only after a
  // failure.
  EXPECT_EQ(snackText(), QString());
  opens = false;
  click(QStringLiteral("iv-where-key"));
  settle();
  EXPECT_EQ(textOf("snack-bar-text"),
            QStringLiteral("Could not open a browser. Copy the address of the settings page: https://intervals.icu/settings"));
}

TEST(OpenIntervalsUrlTest, OpensOnlyHttpsOnTheServicesOwnHost) {
  // Records the addresses it is handed, so the test can tell what got as far as the launcher.
  RecordingUrlLauncher launcher;
  setUrlLauncherForTesting(&launcher);
  EXPECT_TRUE(openIntervalsUrl(QStringLiteral("https://intervals.icu/settings")));
  // The scheme and the whole host have to match; finding the name somewhere in the text is not
  // enough. The list has the right host over plain http, the name as the start of a longer host,
  // the name in a query, a script address, a user part before the host, and a local file.
  for (const char* refused : {"http://intervals.icu/settings", "https://intervals.icu.evil.example/settings",
                              "https://evil.example/?intervals.icu", "javascript:alert(1)", "https://user@intervals.icu/",
                              "file:///etc/passwd"})
    EXPECT_FALSE(openIntervalsUrl(QString::fromLatin1(refused))) << refused;
  // One entry, from the accepted address: the refused ones never reached the launcher, besides
  // returning false.
  ASSERT_EQ(launcher.opened().size(), 1);
  // The launcher is a local object, so the global pointer to it must be withdrawn before it goes
  // out of scope.
  setUrlLauncherForTesting(nullptr);
}

}  // namespace
}  // namespace qor::test
