// The call keys screen over the demo league: what the manager and a rider
// see, a key made and its secret shown once, revocations with their
// confirmation, a manager revoking a teammate's key, the limit, and the
// page's hold on a key being made and on the team it shows.
#include "app/features/race_calls/screens/call_keys_screen.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/routing/app_router.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/race_calls/race_calls_api.h"
#include "app/features/race_calls/services/supabase_call_key_api.h"
#include "lib/backend/backend_errors.h"
#include "lib/base/async.h"
#include "lib/base/log.h"
#include "lib/net/net_errors.h"
#include "lib/routing/router_view.h"
#include "lib/ui/clipboard.h"
#include "tests/app/core/routing/app_routing_test_support.h"
#include "tests/app/features/view_window_fixture.h"
#include "lib/deck/shared_deck_hub.h"
#include "tests/lib/deck/deck_hub_test_support.h"
#include "tests/support/fake_backend/fake_call_keys.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace qor {
// Declared here because the routing test installs the feature itself. It has to stand in qor,
// outside the test namespaces, to name the function the app links.
void installRaceCallsFeature(FeatureRegistry& registry);

namespace test {
namespace {

// Ids the demo league's rows are looked up by. The signed-in rider is on Harbour and not on Ridge,
// which the team tests rely on.
const QString kHarbour = QStringLiteral("30000000-0000-4000-8000-000000000001");
const QString kRidge = QStringLiteral("30000000-0000-4000-8000-000000000002");
const QString kMaraDeck = QStringLiteral("3d000000-0000-4000-8000-000000000001");
const QString kMaraOverlay = QStringLiteral("3d000000-0000-4000-8000-000000000002");
const QString kTomasDeck = QStringLiteral("3d000000-0000-4000-8000-000000000003");
const QString kTomasOverlay = QStringLiteral("3d000000-0000-4000-8000-000000000004");
const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");

// The backend's calls, held or answered by the test where it says so.
class ScriptedCallKeyApi : public CallKeyApi {
 public:
  // The overrides only start the static coroutines below. Ids and labels go by value, so each
  // coroutine has its own copy while it waits at a gate.
  QCoro::Task<CallKeyList> list(QString teamId) override { return listOf(this, teamId); }
  QCoro::Task<CallKeyResult> create(QString teamId, QString label, CallKeyKind kind, CallKeyScope scope) override {
    return createOf(this, teamId, label, kind, scope);
  }
  // Pinning and revoking are not scripted: they go to the real API and through it to the fake
  // backend.
  QCoro::Task<CallKeyResult> pin(RaceDayKind kind, QString raceId) override { return real.pin(kind, raceId); }
  QCoro::Task<CallKeyResult> revoke(QString keyId) override { return real.revoke(keyId); }

  SupabaseCallKeyApi real;
  QHash<QString, Completer<void>> listGates;  // a list of that team waits for its gate
  QHash<QString, CallKeyList> lists;          // a fixed answer for that team
  // Unset, a create goes straight on. Once set, each create waits for it before anything reaches
  // the backend.
  std::optional<Completer<void>> createGate;
  // Read after the gate, with createError first: an error wins over an answer, and with neither
  // set the real create runs. Both stay in force until the test changes them.
  std::optional<CallKeyResult> createAnswer;
  std::exception_ptr createError;

 private:
  static QCoro::Task<CallKeyList> listOf(ScriptedCallKeyApi* api, QString teamId) {
    if (api->listGates.contains(teamId)) {
      // The completer is copied out, since the hash may change while this waits and a reference
      // into it could dangle. The copy shares its state with the entry, so completing the one in
      // the hash resumes this call.
      const Completer<void> gate = api->listGates.value(teamId);
      co_await gate.future();
    }
    // Looked up after the gate, so a held list gives the answer that is set when it is released,
    // not when it was asked for.
    if (api->lists.contains(teamId)) co_return api->lists.value(teamId);
    co_return co_await api->real.list(teamId);
  }
  static QCoro::Task<CallKeyResult> createOf(ScriptedCallKeyApi* api, QString teamId, QString label, CallKeyKind kind,
                                             CallKeyScope scope) {
    if (api->createGate) {
      // Copied for the same reason as the list gate: the optional may be replaced while the call
      // waits.
      const Completer<void> gate = *api->createGate;
      co_await gate.future();
    }
    if (api->createError) std::rethrow_exception(api->createError);
    if (api->createAnswer) co_return *api->createAnswer;
    co_return co_await api->real.create(teamId, label, kind, scope);
  }
};

// Runs the screen in a real window against the demo league's fake backend, with the key API and
// the clipboard replaced. Time comes from the fixture's clock, so animations move only when a
// helper advances it.
class CallKeysScreenTest : public ViewWindowTest {
 protected:
  // The replacements go in before a screen can exist, so its first list already runs through the
  // scripted API.
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    CallKeyApi::setInstanceForTesting(&api);
    setClipboardForTesting(&clip);
    openWindow({900, 900});
  }
  // The window closes first, so its widgets go while the router, the registry and the replaced
  // services they use are still there. The palette is set back because a test that stops halfway
  // could leave the light one active for the next.
  void TearDown() override {
    closeWindow();
    setAppRouterForTesting(nullptr);
    FeatureRegistry::instance().clear();
    setClipboardForTesting(nullptr);
    CallKeyApi::setInstanceForTesting(nullptr);
    leaveDemoLeague();
    QorColors::activate(QorPalette::dark());
    ViewWindowTest::TearDown();
  }
  // An ASSERT leaves only the function it stands in, so callers wrap this and the helpers below in
  // ASSERT_NO_FATAL_FAILURE to stop as well.
  void signIn(const char* email) {
    signInAs(email);
    ASSERT_TRUE(await(TeamContextService::instance().load()));
  }
  void openAs(const char* email) {
    ASSERT_NO_FATAL_FAILURE(signIn(email));
    screen = place(new CallKeysScreen);
    // Both conditions are needed: a page that has no team yet may not be loading either, and would
    // pass as ready with nothing listed.
    ASSERT_TRUE(waitFor([&] { return screen->team() && !screen->isLoading(); }));
    settle();
  }
  // The topmost sheet or dialog, once it has come in.
  bool layerShown(const QString& key) {
    // A layer is found as soon as it exists, though it may still be moving in. The clock is then
    // taken 400 ms on, so that clicks and pictures meet it at rest.
    if (!waitFor([&] { return shown(key) != nullptr; })) return false;
    clock.advance(std::chrono::milliseconds(400));
    settle();
    return true;
  }
  // Lets a closing layer finish its way out. It does not check that anything closed; the caller
  // does that by what is shown next.
  void closeLayer() {
    clock.advance(std::chrono::milliseconds(400));
    settle();
  }
  // Reads the backend's own row, so a test can tell what was stored from what the page shows.
  QJsonObject row(const QString& id) const { return backend.rowById(QStringLiteral("race_call_keys"), id); }
  // Adds `count` live keys of Tomas to the backend's table.
  void addLiveKeys(int count, int first) {
    // setTable replaces the whole table, so the present rows are read first and the new ones
    // appended to them.
    QJsonArray rows = backend.table(QStringLiteral("race_call_keys"));
    // Counted from the fixture's clock, so the keys are live whatever the real date is.
    const QString expires = clock.nowDateTime().toUTC().addDays(30).toString(Qt::ISODate);
    // The number fills the last two digits of the id: first 1 and count 3 give endings 01, 02 and
    // 03. A second call needs a first beyond those, or ids would repeat.
    for (int i = 0; i < count; ++i)
      rows.append(QJsonObject{
          {"id", QStringLiteral("3d000000-0000-4000-8000-0000000009%1").arg(first + i, 2, 10, QLatin1Char('0'))},
          {"rider_id", kTomas},
          {"team_id", kHarbour},
          {"prefix", "qorrc_extra234"},
          {"key_hash", QString(64, u'0')},
          {"label", QStringLiteral("Spare %1").arg(first + i)},
          {"kind", "other"},
          {"scope", "listen"},
          {"created_at", "2026-01-01T00:00:00+00:00"},
          {"expires_at", expires},
          {"revoked_at", QJsonValue::Null}});
    backend.setTable(QStringLiteral("race_call_keys"), rows);
  }
  // Makes a key with the sheet's default kind and scope. It returns once the sheet has had time to
  // close, perhaps before the backend has answered, so callers wait for the outcome they expect.
  void makeKey(const QString& name) {
    click(QStringLiteral("call-key-new"));
    ASSERT_TRUE(layerShown(QStringLiteral("call-key-new-sheet")));
    type(QStringLiteral("call-key-label"), name);
    click(QStringLiteral("call-key-create"));
    closeLayer();
  }

  ScriptedCallKeyApi api;
  MemoryClipboard clip;
  CallKeysScreen* screen = nullptr;
};

TEST_F(CallKeysScreenTest, TheManagerSeesHerKeysAndEveryRidersOfTheTeam) {
  ASSERT_NO_FATAL_FAILURE(openAs("manager@demo.qorvane.test"));
  EXPECT_EQ(textOf("call-keys-title"), "Call keys");
  // Two of the rows below are hers, but the revoked overlay does not count towards the limit, so
  // the caption says 1.
  EXPECT_EQ(textOf("call-keys-caption"), "YOUR KEYS \u00b7 1 OF 5");
  EXPECT_TRUE(enabled("call-key-new"));
  EXPECT_EQ(shown("call-keys-limit"), nullptr);
  struct Row {
    const QString& id;
    QString title;
    QString facts;
    bool revocable;
  };
  // A key that is revoked (her old overlay) or expired (Tomas's overlay) stays listed but has no
  // revoke button. The team rows carry the rider's name before the label.
  const Row rows[] = {
      {kMaraDeck, "Stream Deck XL", "Stream Deck \u00b7 Send calls \u00b7 qorrc_mara2dk7\u2026", true},
      {kMaraOverlay, "Old overlay", "Overlay \u00b7 Answer calls \u00b7 qorrc_mara5ovl\u2026", false},
      {kTomasDeck, "Tomas Reyes \u00b7 Steam Deck", "Steam Deck \u00b7 Answer calls \u00b7 qorrc_tomq7stm\u2026", true},
      {kTomasOverlay, "Tomas Reyes \u00b7 OBS overlay", "Overlay \u00b7 Listen only \u00b7 qorrc_tomr3obs\u2026",
       false},
  };
  for (const Row& r : rows) {
    EXPECT_NE(shown(QStringLiteral("call-key-") + r.id), nullptr) << r.title.toStdString();
    EXPECT_EQ(textOf(QStringLiteral("call-key-title-") + r.id), r.title);
    EXPECT_EQ(textOf(QStringLiteral("call-key-facts-") + r.id), r.facts);
    EXPECT_EQ(shown(QStringLiteral("call-key-revoke-") + r.id) != nullptr, r.revocable) << r.title.toStdString();
  }
  // Only the start of each line is compared, which leaves the dates out; their wording is covered
  // by the status line tests.
  EXPECT_TRUE(textOf(QStringLiteral("call-key-status-") + kMaraDeck).startsWith("Last used "));
  EXPECT_TRUE(textOf(QStringLiteral("call-key-status-") + kMaraOverlay).startsWith("Revoked "));
  EXPECT_TRUE(textOf(QStringLiteral("call-key-status-") + kTomasDeck).startsWith("Never used \u00b7 runs out "));
  EXPECT_TRUE(textOf(QStringLiteral("call-key-status-") + kTomasOverlay).startsWith("Expired "));
  EXPECT_EQ(textOf("call-keys-team-caption"), "TEAM KEYS \u00b7 OWNER / MANAGER");
  // Her own section holds only her keys; Tomas's are in the team's.
  auto* own = shown(QStringLiteral("call-key-") + kMaraDeck)->parentWidget();
  // The section is told by the parent widget: the rows of one section share it, so a teammate's
  // row must have another.
  EXPECT_EQ(shown(QStringLiteral("call-key-") + kTomasDeck)->parentWidget() == own, false);
}

TEST_F(CallKeysScreenTest, ARiderSeesOnlyTheirOwnKeys) {
  ASSERT_NO_FATAL_FAILURE(openAs("rider@demo.qorvane.test"));
  // Both of Tomas's keys are listed, and the expired overlay is not counted. The title has no
  // rider's name here, as the same key has in the manager's list.
  EXPECT_EQ(textOf("call-keys-caption"), "YOUR KEYS \u00b7 1 OF 5");
  EXPECT_EQ(textOf(QStringLiteral("call-key-title-") + kTomasDeck), "Steam Deck");
  EXPECT_NE(shown(QStringLiteral("call-key-") + kTomasOverlay), nullptr);
  EXPECT_EQ(shown(QStringLiteral("call-key-") + kMaraDeck), nullptr);
  EXPECT_EQ(shown("call-keys-team-caption"), nullptr);
}

TEST_F(CallKeysScreenTest, ANewKeysSecretIsShownOnceAndKeptNowhere) {
  ASSERT_NO_FATAL_FAILURE(openAs("manager@demo.qorvane.test"));
  // Capturing starts before the sheet opens, so it covers everything logged from making the key
  // until it is copied.
  LogCapture logs;
  click(QStringLiteral("call-key-new"));
  ASSERT_TRUE(layerShown(QStringLiteral("call-key-new-sheet")));
  // Until the user types, the name follows the chosen kind: "Stream Deck" at first, then
  // "Overlay". The overlay also moves the scope from send to answer.
  EXPECT_EQ(shown<QLineEdit>("call-key-label")->text(), "Stream Deck");
  click(QStringLiteral("call-key-kind-overlay"));
  EXPECT_EQ(shown<QLineEdit>("call-key-label")->text(), "Overlay");
  EXPECT_TRUE(shown<QRadioButton>("call-key-scope-answer")->isChecked());
  // Spaces alone trim to nothing, so there is no draft and the button stays off.
  type(QStringLiteral("call-key-label"), QStringLiteral("   "));
  EXPECT_FALSE(enabled("call-key-create"));
  type(QStringLiteral("call-key-label"), QStringLiteral("  Race HUD & chat  "));
  click(QStringLiteral("call-key-kind-other"));  // a typed name stays
  EXPECT_EQ(shown<QLineEdit>("call-key-label")->text(), "  Race HUD & chat  ");
  EXPECT_EQ(shown<QPushButton>("call-key-kind-other")->text(), "Other");
  // The name goes out trimmed, as the title below shows. Its ampersand has to come through as it
  // is, though Qt can take one in a label or button for a shortcut mark.
  click(QStringLiteral("call-key-create"));
  closeLayer();

  ASSERT_TRUE(layerShown(QStringLiteral("call-key-shown-once")));
  EXPECT_EQ(textOf("call-key-shown-once-title"), "Your key for Race HUD & chat");
  const QString secret = textOf("call-key-secret");
  // The anchored pattern has to match the whole text: "qorrc_", eight characters that name the
  // key, an underscore and 43 more. Anything shown around the secret would fail it.
  EXPECT_TRUE(
      QRegularExpression(QRegularExpression::anchoredPattern(QStringLiteral("qorrc_[a-z2-7]{8}_[A-Za-z0-9_-]{43}")))
          .match(secret)
          .hasMatch())
      << secret.toStdString();
  // The backend keeps its hash; the row the user sees has only the prefix.
  QJsonObject made;
  // The row is found by its trimmed label. If there is none, made stays empty and the checks that
  // follow fail.
  for (const QJsonValue& v : backend.table(QStringLiteral("race_call_keys")))
    if (v.toObject().value(u"label") == QStringLiteral("Race HUD & chat")) made = v.toObject();
  EXPECT_EQ(made.value(u"kind"), "other");
  EXPECT_EQ(made.value(u"scope"), "answer");
  // The stored hash has to be that of the secret on the screen, which ties the two together
  // without the backend keeping the secret.
  EXPECT_EQ(made.value(u"key_hash").toString(), fakeCallKeyHash(secret));
  // The stored prefix is the first 14 characters, "qorrc_" and the eight after it, without the
  // underscore that follows.
  EXPECT_TRUE(secret.startsWith(made.value(u"prefix").toString() + u'_'));
  // The whole table is searched as text, so the secret would be found in whichever column it ended
  // up.
  EXPECT_FALSE(QJsonDocument(backend.table(QStringLiteral("race_call_keys"))).toJson().contains(secret.toUtf8()));

  // Only "Done" closes it.
  dialog()->dismiss(QorModal::DismissBy::barrier);
  dialog()->dismiss(QorModal::DismissBy::escape);
  dialog()->dismiss(QorModal::DismissBy::back);
  // A dialog on its way out could still be found, so the time it would need to close has to pass
  // before the next line can prove that it stayed.
  closeLayer();
  ASSERT_NE(shown("call-key-shown-once"), nullptr);

  click(QStringLiteral("call-key-copy"));
  EXPECT_EQ(clip.text(), secret);
  EXPECT_EQ(shown<QPushButton>("call-key-copy")->text(), "Copied");
  // The secret belongs in its label only. Tooltips and accessible texts are searched on every
  // widget of the window, as a shared helper could copy a label's text into them.
  for (QWidget* w : window->findChildren<QWidget*>()) {
    EXPECT_FALSE(w->toolTip().contains(secret)) << w->objectName().toStdString();
    EXPECT_FALSE(w->accessibleName().contains(secret)) << w->objectName().toStdString();
    EXPECT_FALSE(w->accessibleDescription().contains(secret)) << w->objectName().toStdString();
  }
  // Looks for the eight characters after "qorrc_", not the whole secret, so a log line with no
  // more than the key's prefix fails too.
  for (const QString& line : logs.lines()) EXPECT_FALSE(line.contains(secret.mid(6, 8))) << line.toStdString();

  click(QStringLiteral("call-key-done"));
  closeLayer();
  const QString id = made.value(u"id").toString();
  // The new row comes with a list that loads after the dialog, so it is waited for. From then on
  // the page shows the label and the count, and no secret.
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("call-key-") + id) != nullptr; }));
  EXPECT_EQ(textOf(QStringLiteral("call-key-title-") + id), "Race HUD & chat");
  EXPECT_EQ(textOf("call-keys-caption"), "YOUR KEYS \u00b7 2 OF 5");
  EXPECT_EQ(shown("call-key-secret"), nullptr);
}

TEST_F(CallKeysScreenTest, ARiderRevokesTheirKeyOnlyAfterConfirmingAndNothingHoldsASecondRevoke) {
  ASSERT_NO_FATAL_FAILURE(openAs("rider@demo.qorvane.test"));
  const QString revoke = QStringLiteral("call-key-revoke-") + kTomasDeck;
  click(revoke);
  ASSERT_TRUE(layerShown(QStringLiteral("call-key-revoke-dialog")));
  EXPECT_EQ(textOf("call-key-revoke-title"), "Revoke \"Steam Deck\"?");
  EXPECT_EQ(textOf("call-key-revoke-text"),
            "The deck or overlay using it stops working at once. You can make a new key any time.");
  // Cancelling must not reach the backend: the row still has no revocation date.
  click(QStringLiteral("call-key-revoke-cancel"));
  closeLayer();
  EXPECT_TRUE(row(kTomasDeck).value(u"revoked_at").isNull());

  // No hold while the revoke runs: a second one goes too, and is answered "already revoked".
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_race_call_key_revoke"), 1);
  click(revoke);
  ASSERT_TRUE(layerShown(QStringLiteral("call-key-revoke-dialog")));
  click(QStringLiteral("call-key-revoke-confirm"));
  closeLayer();
  // The second revoke may start only when the first one's reply is really held; otherwise the two
  // could be answered in either order.
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  // The button stays usable while a revoke is running, which is what lets the second one be sent.
  EXPECT_TRUE(enabled(revoke));
  click(revoke);
  ASSERT_TRUE(layerShown(QStringLiteral("call-key-revoke-dialog")));
  click(QStringLiteral("call-key-revoke-confirm"));
  closeLayer();
  // The first request is still held, so this success belongs to the second. Once released, the
  // first gets "already revoked", which is shown as a plain message.
  ASSERT_TRUE(waitFor([&] { return snackText() == "Revoked \"Steam Deck\"."; }));
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return snackText() == "That key is already revoked."; }));
  // Two requests prove that the page did not swallow the second click.
  EXPECT_EQ(rpcRequests(QStringLiteral("fn_race_call_key_revoke")).size(), 2);
  // The row changes only when the list has been read again, so the button and the status are
  // waited for and not checked at once.
  ASSERT_TRUE(waitFor([&] { return shown(revoke) == nullptr; }));
  EXPECT_TRUE(row(kTomasDeck).value(u"revoked_at").isString());
  ASSERT_TRUE(waitFor([&] { return textOf(QStringLiteral("call-key-status-") + kTomasDeck).startsWith("Revoked "); }));
  EXPECT_EQ(textOf("call-keys-caption"), "YOUR KEYS \u00b7 0 OF 5");
}

// A coroutine with the keys as its own parameter. The lambda that calls it is no coroutine, so
// nothing waits on the lambda's captures after it has returned.
QCoro::Task<QList<deck::DeckHubKey>> listed(QList<deck::DeckHubKey> keys) {
  co_return keys;
}

TEST_F(CallKeysScreenTest, RevokingAKeyClosesItsDeckSessionsOnThisComputerAtOnce) {
  // The local hub with two of Tomas's keys, the Steam Deck's and another one,
  // listing both whenever it reads them: only the revocation can close a session.
  const deck::DeckHubKey steamDeck{QStringLiteral("qorrc_tomq7stm"), QString(64, QLatin1Char('a'))};
  const deck::DeckHubKey spare{QStringLiteral("qorrc_spare234"), QString(64, QLatin1Char('b'))};
  // Declared before the hub, so the directory outlives the server that uses it; the factory refers
  // to it and to both keys by reference.
  QTemporaryDir dir;
  deck::SharedDeckHub hub([&]() -> std::unique_ptr<deck::DeckHubServer> {
    return std::make_unique<deck::DeckHubServer>(
        [keys = QList<deck::DeckHubKey>{steamDeck, spare}] { return listed(keys); },
        dir.path());
  });
  setAppDeckHubForTesting(&hub);
  // Declared after the hub and so destroyed before it: the app lets go of the hub while it still
  // exists, also when an ASSERT leaves the test early.
  struct Restore {
    ~Restore() { setAppDeckHubForTesting(nullptr); }
  } restore;
  std::unique_ptr<deck::DeckHubHandle> handle = hub.handle();
  // The port is known only once the hub runs, so the start has to succeed before the next line
  // reads it.
  ASSERT_TRUE(test::run(handle->start()));
  const int port = *hub.server()->port();
  deck::test::DeckPlugin onSteamDeck;
  // Both sessions are open before the page appears, so that a close can only follow from what is
  // done there.
  ASSERT_TRUE(onSteamDeck.join(steamDeck, port));
  deck::test::DeckPlugin onSpare;
  ASSERT_TRUE(onSpare.join(spare, port));

  ASSERT_NO_FATAL_FAILURE(openAs("rider@demo.qorvane.test"));
  click(QStringLiteral("call-key-revoke-") + kTomasDeck);
  ASSERT_TRUE(layerShown(QStringLiteral("call-key-revoke-dialog")));
  click(QStringLiteral("call-key-revoke-confirm"));
  closeLayer();
  ASSERT_TRUE(waitFor([&] { return snackText() == "Revoked \"Steam Deck\"."; }));
  // The close has to come from the revocation itself, as the hub's list goes on naming the key and
  // no reading of it would end the session.
  ASSERT_TRUE(onSteamDeck.waitClosed());
  EXPECT_EQ(onSteamDeck.closeCode, 1008);
  // Gives a close that is on its way time to arrive; without it the next line could pass too
  // early.
  onSpare.settle();
  EXPECT_FALSE(onSpare.closed);
  // And it is not let in again, though the hub's list still names it.
  deck::test::DeckPlugin again;
  // Connects without the full join, because the hub is expected to hang up. The empty list of
  // types shows that it closed after the hello without sending a message first.
  ASSERT_TRUE(again.open(port));
  again.hello(steamDeck.prefix);
  ASSERT_TRUE(again.waitClosed());
  EXPECT_EQ(again.types(), QStringList{});

  // Stopped while the hub and the directory are still there, as both go at the end of the test.
  test::run(handle->stop());
}

TEST_F(CallKeysScreenTest, TheManagerRevokesATeammatesKey) {
  ASSERT_NO_FATAL_FAILURE(openAs("manager@demo.qorvane.test"));
  click(QStringLiteral("call-key-revoke-") + kTomasDeck);
  ASSERT_TRUE(layerShown(QStringLiteral("call-key-revoke-dialog")));
  // For a teammate's key the dialog names the rider whose deck stops, where for one's own it
  // speaks of "the deck or overlay using it".
  EXPECT_EQ(textOf("call-key-revoke-text"),
            "Tomas Reyes's deck or overlay stops working at once. They can make a new key.");
  click(QStringLiteral("call-key-revoke-confirm"));
  closeLayer();
  ASSERT_TRUE(waitFor([&] { return snackText() == "Revoked \"Steam Deck\"."; }));
  EXPECT_TRUE(row(kTomasDeck).value(u"revoked_at").isString());
  // With the manager's rights the key is still listed after the reload, but it can no longer be
  // revoked.
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("call-key-revoke-") + kTomasDeck) == nullptr; }));
  // Her own keys are untouched.
  EXPECT_TRUE(row(kMaraDeck).value(u"revoked_at").isNull());
}

TEST_F(CallKeysScreenTest, ARiderCannotRevokeAnotherRidersKey) {
  ASSERT_NO_FATAL_FAILURE(signIn("rider@demo.qorvane.test"));
  struct Case {
    QString key;
    const char* code;
    const char* reason;
  };
  // The page offers a rider no such buttons, so the API is called directly. The second id keeps 30
  // of its 36 characters and changes the last six: well formed, but the id of no row.
  const Case cases[] = {
      {kMaraDeck, "forbidden", "Only the team's owner or a manager can revoke another rider's key."},
      {kTomasOverlay.left(30) + "ffffff", "not_found", "That key is not there any more."},
  };
  for (const Case& c : cases) {
    // A refused write comes back as a result with a code and a reason. A refused list, further
    // down, throws, as a list has no place for a reason.
    const CallKeyResult result = await(CallKeyApi::instance().revoke(c.key));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.code, QString::fromLatin1(c.code));
    EXPECT_EQ(result.reason, QString::fromLatin1(c.reason));
  }
  EXPECT_TRUE(row(kMaraDeck).value(u"revoked_at").isNull());
  // Another team's keys are not listed to a rider who is not on it.
  EXPECT_THROW(await(CallKeyApi::instance().list(kRidge)), backend::RestError);
}

TEST_F(CallKeysScreenTest, ARefusedRequestOfAWriteIsTheStandardFailureAndIsLogged) {
  ASSERT_NO_FATAL_FAILURE(signIn("rider@demo.qorvane.test"));
  // The backend's own answer to parameters it does not know.
  try {
    // Sent past the key API with a wrong parameter name. The fake has to refuse it as PostgREST
    // does, with PGRST202 for a function it cannot match; if it let it through, a misspelt
    // parameter in the app would go unnoticed.
    await(SupabaseService::client().rpc(QStringLiteral("fn_race_call_key_revoke"), QJsonObject{{"p_id", kTomasDeck}}));
    ADD_FAILURE() << "no error";
  } catch (const backend::RestError& e) {
    EXPECT_EQ(e.code(), "PGRST202");
  }
  // Makes the create itself fail with an error of the database, so the call ends in an exception
  // inside the API and not in an answer with a code.
  backend.rpc().setError(QStringLiteral("fn_race_call_key_create"), 400, QStringLiteral("P0001"),
                         QStringLiteral("team is frozen"));
  LogCapture logs;
  // The caller gets no exception but the standard failure. The database's own words go to the log
  // only, together with the function's name.
  const CallKeyResult result = await(
      CallKeyApi::instance().create(kHarbour, QStringLiteral("Deck"), CallKeyKind::streamdeck, CallKeyScope::send));
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.code, "error");
  EXPECT_EQ(result.reason, CallKeyResult::standardFailureText());
  EXPECT_TRUE(logs.contains(u"[CallKeys] fn_race_call_key_create team is frozen"));
}

TEST_F(CallKeysScreenTest, FiveLiveKeysStopANewOneAndARefusalIsShown) {
  addLiveKeys(3, 1);  // with the Steam Deck: 4 live, the expired overlay does not count
  ASSERT_NO_FATAL_FAILURE(openAs("rider@demo.qorvane.test"));
  EXPECT_EQ(textOf("call-keys-caption"), "YOUR KEYS \u00b7 4 OF 5");
  // A fifth made elsewhere meanwhile: the backend refuses the next one.
  addLiveKeys(1, 4);
  // The page still counts 4 and leaves the button on, so it is the backend that has to refuse: the
  // limit on the page is only as fresh as its last list.
  ASSERT_NO_FATAL_FAILURE(makeKey(QStringLiteral("One too many")));
  ASSERT_TRUE(waitFor([&] { return snackText() == "You have 5 keys. Revoke one to make another."; }));
  EXPECT_EQ(shown("call-key-shown-once"), nullptr);
  EXPECT_FALSE(screen->isBusy());
  // Reading the list again brings the fifth key, 1 + 3 + 1, and now the page itself turns the
  // button off and says why.
  test::run(screen->reload());
  settle();
  EXPECT_EQ(textOf("call-keys-caption"), "YOUR KEYS \u00b7 5 OF 5");
  EXPECT_FALSE(enabled("call-key-new"));
  EXPECT_EQ(textOf("call-keys-limit"), "You have 5 keys. Revoke one to make another.");
}

TEST_F(CallKeysScreenTest, BusyClearsOnEveryOutcomeOfAMaking) {
  ASSERT_NO_FATAL_FAILURE(openAs("rider@demo.qorvane.test"));
  CallKeyResult refused = CallKeyResult::standardFailure();
  refused.code = QStringLiteral("limit");
  refused.reason = QStringLiteral("Not now & not here.");
  // A success without a key or a secret. There is nothing to show the user, so it has to end as
  // the standard failure and not in an empty dialog.
  CallKeyResult noSecret;
  noSecret.ok = true;
  struct Case {
    const char* name;
    std::optional<CallKeyResult> answer;
    std::exception_ptr error;
    QString snack;
  };
  // Three ways for a create to end without a secret: refused with its own reason, answered without
  // the key, or thrown. The ampersand in the first reason has to reach the message unchanged.
  const Case cases[] = {
      {"refused", refused, nullptr, "Not now & not here."},
      {"made without its secret", noSecret, nullptr, CallKeyResult::standardFailureText()},
      {"connection lost", std::nullopt,
       std::make_exception_ptr(net::SocketError(net::SocketError::Reason::ConnectionReset, QStringLiteral("reset"))),
       CallKeyResult::standardFailureText()},
  };
  for (const Case& c : cases) {
    // Both are set on every round, so that nothing of the row before stays in force.
    api.createAnswer = c.answer;
    api.createError = c.error;
    // The last two rows expect the same text, so a message left over from the second would satisfy
    // the wait of the third before its create had ended.
    hideSnackBar(window.get());
    ASSERT_NO_FATAL_FAILURE(makeKey(QStringLiteral("Deck")));
    ASSERT_TRUE(waitFor([&] { return snackText() == c.snack; })) << c.name << ": " << snackText().toStdString();
    // If busy stayed on after one of these, the button would stay off and the next round could not
    // make its key.
    EXPECT_FALSE(screen->isBusy()) << c.name;
    EXPECT_TRUE(enabled("call-key-new")) << c.name;
    EXPECT_EQ(shown("call-key-shown-once"), nullptr) << c.name;
  }
}

TEST_F(CallKeysScreenTest, BackWaitsForAKeyBeingMadeAndItsSecretOutlivesThePage) {
  ASSERT_NO_FATAL_FAILURE(signIn("manager@demo.qorvane.test"));
  // Emptied first, so that only the race calls feature is registered, and before the router is set
  // up for the page.
  FeatureRegistry::instance().clear();
  installRaceCallsFeature(FeatureRegistry::instance());
  useSignedInAppRouter(QStringLiteral("/settings"));
  place(new routing::RouterView(&appRouter(), window.get()));
  startDetached(appRouter().push(QStringLiteral("/settings/race-radio/call-keys")));
  // The page is built by the router and not by the test, so it is looked up anew on each try until
  // it exists and has loaded.
  ASSERT_TRUE(waitFor([&] {
    screen = shown<CallKeysScreen>(QStringLiteral("call-keys-screen"));
    return screen && !screen->isLoading();
  }));
  settle();
  // Set only now, so the page loads freely and the create alone is held.
  api.createGate = Completer<void>();
  ASSERT_NO_FATAL_FAILURE(makeKey(QStringLiteral("Lost and found")));
  ASSERT_TRUE(waitFor([&] { return screen->isBusy(); }));
  EXPECT_FALSE(enabled("call-key-new"));
  EXPECT_NE(shown("call-key-new-busy"), nullptr);

  // Going back while the key is being made must change nothing, neither the address nor the page:
  // its secret is shown only once and would be lost.
  appRouter().handleBack();
  settle();
  EXPECT_EQ(appRouter().currentLocation(), "/settings/race-radio/call-keys");
  ASSERT_NE(shown("call-keys-screen"), nullptr);

  // The page goes another way while the key is being made.
  QPointer<CallKeysScreen> gone(screen);
  // go() is not stopped by the hold that stopped going back. The guarded pointer turns null when
  // the page is destroyed; screen itself dangles from then on and must not be used.
  appRouter().go(QStringLiteral("/settings"));
  ASSERT_TRUE(waitFor([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // as the app's event loop would
    return gone.isNull();
  }));
  // The create passes the gate only now, so the key is made after its page is gone. The dialog
  // with the secret therefore cannot depend on the page.
  api.createGate->complete();
  ASSERT_TRUE(layerShown(QStringLiteral("call-key-shown-once")));
  const QString secret = textOf("call-key-secret");
  QJsonObject made;
  // Comparing the hash shows that the dialog has the secret of the very key that was stored under
  // this name.
  for (const QJsonValue& v : backend.table(QStringLiteral("race_call_keys")))
    if (v.toObject().value(u"label") == QStringLiteral("Lost and found")) made = v.toObject();
  EXPECT_EQ(made.value(u"key_hash").toString(), fakeCallKeyHash(secret));
  click(QStringLiteral("call-key-done"));
  closeLayer();
  EXPECT_EQ(shown("call-key-shown-once"), nullptr);
}

TEST_F(CallKeysScreenTest, AChangeOfTeamClearsTheListAndDropsTheOldTeamsAnswer) {
  ASSERT_NO_FATAL_FAILURE(openAs("manager@demo.qorvane.test"));
  ASSERT_NE(shown(QStringLiteral("call-key-") + kMaraDeck), nullptr);
  // Both gates go in after the first load, which has to run through so that there are old rows to
  // clear.
  api.listGates.insert(kHarbour, Completer<void>());
  api.listGates.insert(kRidge, Completer<void>());
  CallKeyList ridge;
  CallKey other;
  other.id = QStringLiteral("ridge-key");
  other.label = QStringLiteral("Ridge deck");
  other.prefix = QStringLiteral("qorrc_ridge234");
  // Still ahead on the fixture's clock and marked as the user's own, so the key counts as live and
  // the caption ends at 1 OF 5.
  other.expiresAt = clock.nowDateTime().addDays(10);
  other.mine = true;
  ridge.keys = {other};
  api.lists.insert(kRidge, ridge);
  startDetached(screen->reload());  // Harbour's list, held
  settle();

  // A copy of the present context with only the team changed, set on the notifier the page listens
  // to: to the page this is a switch of team.
  std::optional<TeamContext> context = TeamContextService::instance().contextNotifier().value();
  ASSERT_TRUE(context);
  context->teamId = kRidge;
  TeamContextService::instance().contextNotifier().setValue(context);
  settle();
  // Ridge's list is still held, so this is the state between the teams: the old rows, the team
  // section and the count are gone at once, not only when the new answer arrives.
  EXPECT_EQ(screen->team(), kRidge);
  EXPECT_EQ(shown(QStringLiteral("call-key-") + kMaraDeck), nullptr);
  EXPECT_EQ(shown("call-keys-team-caption"), nullptr);
  EXPECT_NE(shown("call-keys-loading"), nullptr);
  EXPECT_EQ(textOf("call-keys-caption"), "YOUR KEYS \u00b7 0 OF 5");

  api.listGates[kHarbour].complete();  // Harbour answers late: dropped
  settle();
  EXPECT_EQ(shown(QStringLiteral("call-key-") + kMaraDeck), nullptr);
  // The late answer must not end the loading either, as Ridge's own is still to come.
  EXPECT_TRUE(screen->isLoading());

  // Only the answer for the team now shown fills the page, and Harbour's rows do not return with
  // it.
  api.listGates[kRidge].complete();
  ASSERT_TRUE(waitFor([&] { return shown("call-key-ridge-key") != nullptr; }));
  EXPECT_EQ(shown(QStringLiteral("call-key-") + kMaraDeck), nullptr);
  EXPECT_EQ(textOf("call-keys-caption"), "YOUR KEYS \u00b7 1 OF 5");
}

TEST_F(CallKeysScreenTest, AFailedReloadKeepsTheCountAndTheTeamButNotTheRows) {
  ASSERT_NO_FATAL_FAILURE(openAs("manager@demo.qorvane.test"));
  // Only the list function fails from here on, and only after a first load has given the page
  // something to keep.
  backend.rpc().setError(QStringLiteral("fn_race_call_keys"), 500, QStringLiteral("XX000"), QStringLiteral("down"));
  LogCapture logs;
  test::run(screen->reload());
  settle();
  EXPECT_EQ(textOf("call-keys-error"), "Could not load your keys. Check your connection.");
  EXPECT_TRUE(logs.contains(u"[CallKeys] list failed"));
  EXPECT_EQ(shown(QStringLiteral("call-key-") + kMaraDeck), nullptr);
  // The count and the team's section stay from the last good load, while the user's own rows give
  // way to the error and its retry button.
  EXPECT_EQ(textOf("call-keys-caption"), "YOUR KEYS \u00b7 1 OF 5");
  EXPECT_NE(shown(QStringLiteral("call-key-") + kTomasDeck), nullptr);
  // The failing answer is taken out and the fake's functions are put back; both are needed before
  // the retry can succeed.
  backend.rpc().remove(QStringLiteral("fn_race_call_keys"));
  installFakeCallKeys(backend);
  click(QStringLiteral("call-keys-retry"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("call-key-") + kMaraDeck) != nullptr; }));
}

TEST_F(CallKeysScreenTest, WithoutATeamThereIsNothingToLoad) {
  // Opened before anyone is signed in, so there is no team: the page shows the hint and leaves its
  // list out.
  screen = place(new CallKeysScreen);
  settle();
  EXPECT_EQ(textOf("call-keys-no-team"), "Join a team first: call keys belong to your team.");
  EXPECT_EQ(shown("call-keys"), nullptr);
  // Signing in loads the team while the page is already open. The page has to notice this by
  // itself and load, as nothing here tells it to.
  ASSERT_NO_FATAL_FAILURE(signIn("rider@demo.qorvane.test"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("call-key-") + kTomasDeck) != nullptr; }));
  EXPECT_EQ(shown("call-keys-no-team"), nullptr);
}

// The page at three widths in both palettes, with the sheet and the dialog
// over it, written under QOR_TEST_OUTPUT to look at.
TEST_F(CallKeysScreenTest, Pictures) {
  ASSERT_NO_FATAL_FAILURE(signIn("manager@demo.qorvane.test"));
  for (const bool dark : {false, true}) {
    // Activated before the page is built, so that each picture is drawn in one palette throughout.
    QorColors::activate(dark ? QorPalette::dark() : QorPalette::light());
    for (const int width : {600, 900, 1400}) {
      window->resize(width, 1000);
      // A new page for every width, so that no picture carries over anything from the one before;
      // the delete at the end of the round makes room for it.
      auto* page = place(new CallKeysScreen);
      ASSERT_TRUE(waitFor([&] { return page->team() && !page->isLoading(); }));
      settle();
      // Gives for instance call_keys_600_light, with _sheet or _secret added for the layers, so
      // that the rounds do not overwrite one another.
      const QString name = QStringLiteral("call_keys_%1_%2").arg(width).arg(dark ? "dark" : "light");
      grabAsShown(name + QStringLiteral(".png"));
      screen = page;
      // Each such round leaves a live key behind. Two widths in two palettes make four, and with
      // the manager's own that is 5, just the limit; another width here would find the button for
      // a new key turned off.
      if (width == 600 || width == 1400) {
        click(QStringLiteral("call-key-new"));
        ASSERT_TRUE(layerShown(QStringLiteral("call-key-new-sheet")));
        expectLayerFits(name + QStringLiteral("_sheet.png"));
        click(QStringLiteral("call-key-create"));
        closeLayer();
        ASSERT_TRUE(layerShown(QStringLiteral("call-key-shown-once")));
        expectLayerFits(name + QStringLiteral("_secret.png"));
        click(QStringLiteral("call-key-done"));
        closeLayer();
        // The page is deleted next, so its reload and the closing dialog have to be finished
        // first.
        ASSERT_TRUE(waitFor([&] { return !page->isLoading() && dialogClosed(); }));
      }
      delete page;
      settle();
    }
  }
}

}  // namespace
}  // namespace test
}  // namespace qor
