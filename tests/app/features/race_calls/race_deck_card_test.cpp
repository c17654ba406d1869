// The race deck card over the demo league's call keys: which of the user's
// keys a profile download revokes and when, a cancelled save dialog, a
// profile that cannot be built or written, one action at a time, a card
// closed while it works, "My decks follow this race", and the save dialog
// and the file writing every Stream Deck service shares.
#include "app/features/race_calls/views/race_deck_card.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/features/race_calls/race_calls_api.h"
#include "app/features/race_calls/services/supabase_call_key_api.h"
#include "lib/base/async.h"
#include "lib/base/log.h"
#include "lib/net/net_errors.h"
#include "lib/ui/file_dialogs.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/fake_backend/fake_call_keys.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>
#include <QTemporaryDir>

#include <stdexcept>

namespace qor::test {
namespace {

// The ids match rows of the demo league; a test that names a wrong one would check a row that is
// not there.
const QString kHarbour = QStringLiteral("30000000-0000-4000-8000-000000000001");
const QString kMara = QStringLiteral("60000000-0000-4000-8000-000000000001");
const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
// This key is used without being added, so it comes with the demo league. The next two exist only
// in the cases that add them. All three start with 3d, while madeKeys() counts ids that start with
// 3c, so a key set up by hand is not mistaken for one the download made.
const QString kMaraXl = QStringLiteral("3d000000-0000-4000-8000-000000000001");
const QString kMaraSecondXl = QStringLiteral("3d000000-0000-4000-8000-000000000801");
const QString kTomasXl = QStringLiteral("3d000000-0000-4000-8000-000000000802");
const QString kStage4 = QStringLiteral("40000000-0000-4000-8000-000000000004");
const QString kTeamName = QStringLiteral("Harbour Flyers");

// Holds the team's name as literal text, so it has to change together with kTeamName. Only the
// model's label comes from the code under test.
QString fileOf(StreamDeckModel model) {
  return QStringLiteral("QOR Race Calls - Harbour Flyers (") + streamDeckModelLabel(model) +
         QStringLiteral(").streamDeckProfile");
}

// The Stream Deck services as a test scripts them: the dialog's answer, a
// step held until the test lets it go, a build or a write that fails.
class DeckCardProfiles final : public StreamDeckProfiles {
 public:
  QCoro::Task<StreamDeckTeam> team(QString teamId) override {
    StreamDeckTeam t;
    t.teamId = teamId;
    t.name = kTeamName;
    co_return t;
  }
  // Records the call settings before the hook and before a scripted failure, so a set `calls`
  // means that the build was reached, whether or not it went well.
  QCoro::Task<StreamDeckProfile> build(StreamDeckTeam team, StreamDeckModel model, std::shared_ptr<DeckFaceCache> faces,
                                       StreamDeckCalls given) override {
    calls = given;
    // Writes through the pointer, so whoever asks for a build has to pass a cache and not null.
    faces->insert(streamDeckModelId(model), QByteArray("face"));
    // Runs when the new key has been made and nothing has been written yet. That is the moment at
    // which a test can see which keys went early.
    if (atBuild) atBuild();
    if (buildFailure) std::rethrow_exception(buildFailure);
    StreamDeckProfile profile;
    profile.fileName = StreamDeckProfile::raceFileName(team.name, model);
    profile.bytes = QByteArray("profile of ") + streamDeckModelId(model).toUtf8();
    co_return profile;
  }
  QCoro::Task<> loadKeyArtFonts() override {
    ++fontLoads;
    co_return;
  }
  // The name is noted before the wait, so a test can see the question while the dialog is still
  // open. `choose` is read after the wait, so a test can decide the answer while it holds the
  // dialog.
  QCoro::Task<std::optional<QString>> askProfilePath(QWidget*, QString fileName) override {
    asked << fileName;
    if (askHeld) {
      // The coroutine waits on its own copy, which shares its state with the member: completing
      // the member wakes it, and a later reset of the member takes nothing away from it.
      Completer<> held = *askHeld;
      co_await held;
    }
    std::optional<QString> answer;
    if (choose) answer = QStringLiteral("/decks/") + fileName;
    co_return answer;
  }
  // The order is wait, fail, record. `written` therefore lists only the paths of writes that went
  // through, and a held write is not in it yet.
  QCoro::Task<> writeProfileFile(QString path, QByteArray /*bytes*/) override {
    if (writeHeld) {
      Completer<> held = *writeHeld;
      co_await held;
    }
    if (writeFailure) std::rethrow_exception(writeFailure);
    written << path;
  }

  bool choose = true;  // the user picks the proposed name; false: cancels
  std::optional<Completer<>> askHeld;
  std::optional<Completer<>> writeHeld;
  std::exception_ptr buildFailure;
  std::exception_ptr writeFailure;
  std::function<void()> atBuild;
  QStringList asked;
  QStringList written;
  // Empty until build() runs, which is how the cancelled dialog's test knows that no profile was
  // started.
  std::optional<StreamDeckCalls> calls;
  int fontLoads = 0;
};

// The backend's call keys, with a pin the test can hold or break.
class DeckCardKeyApi final : public CallKeyApi {
 public:
  // List, create and revoke go to the real client, so they change the fake backend's
  // race_call_keys table and the tests can read the outcome from its rows.
  QCoro::Task<CallKeyList> list(QString teamId) override { return real.list(teamId); }
  QCoro::Task<CallKeyResult> create(QString teamId, QString label, CallKeyKind kind, CallKeyScope scope) override {
    return real.create(teamId, label, kind, scope);
  }
  QCoro::Task<CallKeyResult> pin(RaceDayKind kind, QString raceId) override { return pinOf(this, kind, raceId); }
  QCoro::Task<CallKeyResult> revoke(QString keyId) override { return real.revoke(keyId); }

  SupabaseCallKeyApi real;
  std::optional<Completer<>> pinHeld;
  bool pinLost = false;  // the connection goes

 private:
  // The race id is taken by value, so the coroutine's frame owns it while a held pin waits.
  static QCoro::Task<CallKeyResult> pinOf(DeckCardKeyApi* api, RaceDayKind kind, QString raceId) {
    if (api->pinHeld) {
      Completer<> held = *api->pinHeld;
      co_await held;
    }
    // Thrown before the real client is called, so a lost connection leaves the pins in the table
    // as they were.
    if (api->pinLost)
      throw net::SocketError(net::SocketError::Reason::ConnectionReset, QStringLiteral("connection reset"));
    co_return co_await api->real.pin(kind, raceId);
  }
};

class RaceDeckCardTest : public ViewWindowTest {
 protected:
  // The seams carry plain pointers to the fixture's own fakes and a callback that captures the
  // fixture. Work started by a card must therefore end before the fixture goes, which TearDown
  // sees to.
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    signInAs("manager@demo.qorvane.test");
    openWindow({900, 700});
    seams.callKeys = &api;
    seams.profiles = &profiles;
    seams.message = [this](QWidget*, const QString& text) { messages << text; };
  }
  void TearDown() override {
    // Lets every step that is still held run to its end while the window, the league and the fakes
    // exist. A test may have completed its gate already and left it set, so complete() has to bear
    // a second call.
    for (std::optional<Completer<>>* held : {&profiles.askHeld, &profiles.writeHeld, &api.pinHeld})
      if (*held) held->value().complete();
    settle();
    closeWindow();
    leaveDemoLeague();
    // The pictures test switches palettes and can stop early on a failed assertion while the light
    // one is active; the tests after it expect the dark one.
    QorColors::activate(QorPalette::dark());
    ViewWindowTest::TearDown();
  }

  // Stage 4 with two starters and a reserve.
  static RaceCallContext contextOf(const QJsonObject& overrides = {}) {
    // The reserve stands between the two starters on purpose of the check on names: only the slots
    // count, so the expected map is 1 to Ana Ruiz and 2 to Ben Ode, without Kai Reserve.
    QJsonObject json{
        {"kind", "stage"},
        {"race_id", kStage4},
        {"topic", "race-calls:stage4"},
        {"sender", true},
        {"targets", QJsonArray{QJsonObject{{"name", "Ana Ruiz"}, {"rk", "r1"}, {"slot", 1}},
                               QJsonObject{{"name", "Kai Reserve"}, {"rk", "r9"}, {"reserve", true}, {"rank", 1}},
                               QJsonObject{{"name", "Ben Ode"}, {"rk", "r2"}, {"slot", 2}}}}};
    // insert() replaces the value under a key that is already there, so overrides win. A null
    // override stays in the object as null and does not remove the key.
    for (auto it = overrides.begin(); it != overrides.end(); ++it) json.insert(it.key(), it.value());
    const std::optional<RaceCallContext> context = RaceCallContext::fromJson(json);
    // A function that returns a value cannot use ASSERT, so a context that does not parse is
    // reported here and the test goes on with an empty one.
    EXPECT_TRUE(context);
    return context.value_or(RaceCallContext{});
  }
  RadeVaziCard* open(const RaceCallContext& context) {
    card = place(new RadeVaziCard(context, kHarbour, seams));
    return card;
  }
  // Adds a live key: it is not revoked or suspended and expires in 30 days, so it counts towards
  // the user's maximum. `daysAgo` sets its age, so 1 is newer than 5.
  void addKey(const QString& id, const QString& rider, const QString& label, const char* kind, int daysAgo) {
    QJsonArray rows = backend.table(QStringLiteral("race_call_keys"));
    const QDateTime now = clock.nowDateTime().toUTC();
    rows.append(QJsonObject{{"id", id},
                            {"rider_id", rider},
                            {"team_id", kHarbour},
                            {"prefix", "qorrc_spare234"},
                            {"key_hash", QString(64, u'0')},
                            {"label", label},
                            {"kind", kind},
                            {"scope", "send"},
                            {"created_at", now.addDays(-daysAgo).toString(Qt::ISODateWithMs)},
                            {"expires_at", now.addDays(30).toString(Qt::ISODateWithMs)},
                            {"last_used_at", QJsonValue::Null},
                            {"revoked_at", QJsonValue::Null},
                            {"suspended_until", QJsonValue::Null},
                            {"pinned", QJsonValue::Null}});
    // The array above is a local copy; the new row reaches the backend only through this call.
    backend.setTable(QStringLiteral("race_call_keys"), rows);
  }
  QJsonObject row(const QString& id) const { return backend.rowById(QStringLiteral("race_call_keys"), id); }
  // A live key holds null here and a revoked one a time as text, so the type alone tells them
  // apart.
  bool revoked(const QString& id) const { return row(id).value(u"revoked_at").isString(); }
  // The keys the download made.
  QList<QJsonObject> madeKeys() const {
    QList<QJsonObject> out;
    for (const QJsonValue& v : backend.table(QStringLiteral("race_call_keys")))
      if (v.toObject().value(u"id").toString().startsWith(u"3c")) out << v.toObject();
    return out;
  }
  // ASSERT leaves only this helper and not the test that called it. Callers wrap it in
  // ASSERT_NO_FATAL_FAILURE, or they would go on with a card that is still working.
  void download(StreamDeckModel model) {
    click(QStringLiteral("race-deck-profile-") + streamDeckModelId(model));
    ASSERT_TRUE(waitFor([&] { return !card->busy(); }));
    settle();
  }
  static QPushButton* buttonOf(QWidget* root, const QString& key) { return root->findChild<QPushButton*>(key); }
  // The spinner is found by the button's own name with "-busy" after it. A button without one
  // counts as not spinning, and so does a spinner that exists but is hidden.
  static bool spins(QPushButton* button) {
    auto* spinner = button->findChild<QorSpinner*>(button->objectName() + QStringLiteral("-busy"));
    return spinner && spinner->isVisible();
  }
  QStringList buttonKeys() const {
    return {"race-deck-profile-plus", "race-deck-profile-mk2", "race-deck-profile-xl", "race-deck-pin"};
  }
  // Every text the card shows, names or describes.
  QString everyText() const {
    QStringList out;
    // findChildren goes down through all levels. Tool tips and accessible texts are gathered too,
    // since a secret could show up there without being drawn on the card.
    for (QWidget* w : card->findChildren<QWidget*>()) {
      out << textOfView(w) << w->toolTip() << w->accessibleName() << w->accessibleDescription();
      if (auto* b = qobject_cast<QAbstractButton*>(w)) out << b->text();
    }
    return out.join(u'\n');
  }

  DeckCardKeyApi api;
  DeckCardProfiles profiles;
  RadeVaziSeams seams;
  QStringList messages;
  RadeVaziCard* card = nullptr;
};

// One row of the download table: the two flags say which keys are added to the league's own, and
// the lists say which must be gone at the build, gone at the end, or still live.
struct DownloadCase {
  const char* name;
  StreamDeckModel model;
  bool atTheMaximum;        // three more live keys of Mara and a second, newer XL key
  bool tomasXl;             // Tomas has a live XL key the manager's list shows
  QStringList goneAtBuild;  // revoked already when the profile is built
  QStringList goneAfter;
  QStringList kept;
  // Chooses 1 or 0 as the count given to savedText(). It is 1 in the first case too, although two
  // older keys end up revoked there.
  bool revokedSentence;
};

// GoogleTest finds this by the argument's type and prints the case's name where it would otherwise
// dump the struct's bytes.
void PrintTo(const DownloadCase& c, std::ostream* os) {
  *os << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring a second testing::Test
// base beside the one the fixture already has.
class RaceDeckDownloadTest : public RaceDeckCardTest, public ::testing::WithParamInterface<DownloadCase> {};

// Follows one download from click to saved text and looks at the keys twice: inside the build,
// through the hook, and after the file is written. A key revoked too early shows up in the first
// look even when the end state is right.
TEST_P(RaceDeckDownloadTest, RevokesOnlyThisDecksOlderKeysAndOnlyAfterTheFileIsWritten) {
  const DownloadCase c = GetParam();
  if (c.atTheMaximum) {
    addKey(kMaraSecondXl, kMara, QStringLiteral("Stream Deck XL"), "streamdeck", 1);
    // The ids end in 900, 901 and 902. With the league's own key and the second XL key this makes
    // 1 + 1 + 3 = 5 live keys, the most a user may have.
    for (int i = 0; i < 3; ++i)
      addKey(QStringLiteral("3d000000-0000-4000-8000-00000000090%1").arg(i), kMara, QStringLiteral("Spare %1").arg(i),
             "other", 5);
  }
  if (c.tomasXl) addKey(kTomasXl, kTomas, QStringLiteral("Stream Deck XL"), "streamdeck", 1);
  QStringList goneAtBuild;
  // The hook refers to locals of this test, so no build may start after the body returns;
  // download() waits until the card is idle.
  profiles.atBuild = [&] {
    // The ids are collected in this order and compared as a list, so an expected list with several
    // ids has to keep it.
    for (const QString& id : {kMaraXl, kMaraSecondXl, kTomasXl})
      if (revoked(id)) goneAtBuild << id;
  };
  // Starts before the card is opened, so the check for the secret covers whatever the card logs
  // from its first moment.
  LogCapture logs;
  open(contextOf());
  ASSERT_NO_FATAL_FAILURE(download(c.model));

  EXPECT_EQ(profiles.asked, QStringList{fileOf(c.model)});
  EXPECT_EQ(goneAtBuild, c.goneAtBuild);
  for (const QString& id : c.goneAfter) EXPECT_TRUE(revoked(id)) << id.toStdString();
  for (const QString& id : c.kept) EXPECT_FALSE(revoked(id)) << id.toStdString();
  const QList<QJsonObject> made = madeKeys();
  // Stops the test here when there is no key or more than one, since the lines below read the
  // first element.
  ASSERT_EQ(made.size(), 1);
  EXPECT_EQ(made[0].value(u"label").toString(), streamDeckModelLabel(c.model));
  EXPECT_EQ(made[0].value(u"kind").toString(), "streamdeck");
  EXPECT_EQ(made[0].value(u"scope").toString(), "send");
  EXPECT_TRUE(made[0].value(u"revoked_at").isNull());
  ASSERT_TRUE(profiles.calls);
  // The table keeps a hash and not the key. Hashing what the builder was given proves that the
  // profile carries the secret of the very row the download made.
  EXPECT_EQ(made[0].value(u"key_hash").toString(), fakeCallKeyHash(profiles.calls->key));
  EXPECT_EQ(profiles.calls->backend, backend.url());
  EXPECT_EQ(profiles.calls->names, (QMap<int, QString>{{1, "Ana Ruiz"}, {2, "Ben Ode"}}));
  EXPECT_EQ(profiles.written, QStringList{QStringLiteral("/decks/") + fileOf(c.model)});

  EXPECT_EQ(textOf("race-deck-done"), RadeVaziCard::savedText(fileOf(c.model), c.revokedSentence ? 1 : 0));
  // The line above takes its text from the card's own function. This one spells the words out, so
  // a change of that function's wording is noticed.
  EXPECT_EQ(textOf("race-deck-done").contains(u"the older key of this deck was revoked"), c.revokedSentence);
  EXPECT_EQ(shown("race-deck-error"), nullptr);
  // The secret went into the profile only.
  EXPECT_FALSE(everyText().contains(profiles.calls->key));
  EXPECT_FALSE(logs.lines().join(u'\n').contains(profiles.calls->key));
}

// First case in numbers: five live keys leave no room, so the newer XL key goes before the build
// and the new key becomes the fifth. The league's XL key goes only after the write. In the second
// case Mara has one key, so nothing has to go early. The cases' names become test names, so they
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaceDeckDownloadTest,
    ::testing::Values(
        // The newer XL key comes first in the list: it makes room, the seed's goes once the file is on disk.
        DownloadCase{"TwoXlKeysAtTheMaximum",
                     StreamDeckModel::xl,
                     true,
                     false,
                     {kMaraSecondXl},
                     {kMaraSecondXl, kMaraXl},
                     {},
                     true},
        DownloadCase{"OneXlKeyBelowTheMaximum", StreamDeckModel::xl, false, false, {}, {kMaraXl}, {}, true},
        DownloadCase{"APlusDownloadLeavesXlKeys", StreamDeckModel::plus, false, false, {}, {}, {kMaraXl}, false},
        DownloadCase{
            "ATeammatesXlKeyIsNeverRevoked", StreamDeckModel::xl, false, true, {}, {kMaraXl}, {kTomasXl}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Sets up five live keys, the case where a download has to revoke one to make room. If that step
// ran before the dialog was answered, the table would differ from the copy taken below.
TEST_F(RaceDeckCardTest, ACancelledSaveDialogMakesNoKeyAndRevokesNothing) {
  addKey(kMaraSecondXl, kMara, QStringLiteral("Stream Deck XL"), "streamdeck", 1);
  for (int i = 0; i < 3; ++i)
    addKey(QStringLiteral("3d000000-0000-4000-8000-00000000090%1").arg(i), kMara, QStringLiteral("Spare %1").arg(i),
           "other", 5);
  const QJsonArray before = backend.table(QStringLiteral("race_call_keys"));
  profiles.choose = false;
  open(contextOf());
  ASSERT_NO_FATAL_FAILURE(download(StreamDeckModel::xl));
  EXPECT_EQ(profiles.asked, QStringList{fileOf(StreamDeckModel::xl)});
  EXPECT_EQ(backend.table(QStringLiteral("race_call_keys")), before);
  // No call settings were handed over, so the builder was not reached.
  EXPECT_FALSE(profiles.calls);
  EXPECT_FALSE(card->doneText());
  EXPECT_FALSE(card->errorText());
  for (const QString& key : buttonKeys()) EXPECT_TRUE(enabled(key)) << key.toStdString();
}

// The two flags are independent, so the four cases cover each kind of failure at each of the two
// steps.
struct FailureCase {
  const char* name;
  bool buildFails;
  bool unexpected;  // not a StreamDeckProfileError
  const char* error;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

class RaceDeckFailureTest : public RaceDeckCardTest, public ::testing::WithParamInterface<FailureCase> {};

// The new key is made before the build, so a failure at either step leaves it in the table. The
// older XL key must survive, because the deck in use still depends on it when no new file was
// saved.
TEST_P(RaceDeckFailureTest, AProfileThatIsNotSavedLeavesItsNewKeyLive) {
  const FailureCase c = GetParam();
  // The exception's type decides what the user reads. The message of a StreamDeckProfileError is
  // shown as it is and not logged; another exception gives the general sentence and a log line.
  const std::exception_ptr failure =
      c.unexpected ? std::make_exception_ptr(std::runtime_error("archive"))
                   : std::make_exception_ptr(StreamDeckProfileError(QStringLiteral("The deck is out of sorts.")));
  (c.buildFails ? profiles.buildFailure : profiles.writeFailure) = failure;
  LogCapture logs;
  open(contextOf());
  ASSERT_NO_FATAL_FAILURE(download(StreamDeckModel::xl));
  EXPECT_EQ(textOf("race-deck-error"), QString::fromUtf8(c.error));
  EXPECT_EQ(shown("race-deck-done"), nullptr);
  EXPECT_TRUE(profiles.written.isEmpty());
  // The deck the user has keeps working, and the new key stands.
  EXPECT_FALSE(revoked(kMaraXl));
  const QList<QJsonObject> made = madeKeys();
  ASSERT_EQ(made.size(), 1);
  EXPECT_FALSE(made[0].value(u"revoked_at").isString());
  // Stronger than looking at the rows: no revoke was even asked for, neither for the old key nor
  // for the new one.
  EXPECT_TRUE(rpcRequests(QStringLiteral("fn_race_call_key_revoke")).isEmpty());
  EXPECT_EQ(logs.contains(u"[RadeVazi] profile failed"), c.unexpected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RaceDeckFailureTest,
    ::testing::Values(FailureCase{"BuildRefused", true, false, "The deck is out of sorts."},
                      FailureCase{"WriteRefused", false, false, "The deck is out of sorts."},
                      FailureCase{"BuildBroke", true, true,
                                  "Could not make the race profile. Check your connection and try again."},
                      FailureCase{"WriteBroke", false, true,
                                  "Could not make the race profile. Check your connection and try again."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RaceDeckCardTest, ARefusedKeyIsTheErrorAndNothingIsWritten) {
  // Four spares and the league's XL key make five, so the backend refuses a sixth. An XL key may
  // not make room for a Stream Deck + download.
  for (int i = 0; i < 4; ++i)
    addKey(QStringLiteral("3d000000-0000-4000-8000-00000000090%1").arg(i), kMara, QStringLiteral("Spare %1").arg(i),
           "other", 5);
  open(contextOf());
  // Five live keys, none of them a Stream Deck +: nothing may make room.
  ASSERT_NO_FATAL_FAILURE(download(StreamDeckModel::plus));
  EXPECT_EQ(textOf("race-deck-error"), "You have 5 keys. Revoke one to make another.");
  EXPECT_TRUE(madeKeys().isEmpty());
  EXPECT_FALSE(revoked(kMaraXl));
  EXPECT_TRUE(profiles.written.isEmpty());
}

// Holds a download at its dialog and then a pin at its request, and looks at all four buttons each
// time: all are disabled and only the one that was clicked spins.
TEST_F(RaceDeckCardTest, OneActionAtATimeAndOnlyTheRunningOneSpins) {
  open(contextOf());
  profiles.askHeld = Completer<>();
  click("race-deck-profile-mk2");
  settle();
  // busy() holds the running action's id and is empty when the card is idle.
  EXPECT_EQ(card->busy(), std::optional<QString>("mk2"));
  for (const QString& key : buttonKeys()) {
    EXPECT_FALSE(enabled(key)) << key.toStdString();
    EXPECT_EQ(spins(buttonOf(card, key)), key == u"race-deck-profile-mk2") << key.toStdString();
  }
  // Works because the fake reads `choose` after the wait. The held dialog ends as cancelled, so no
  // key is made before the second half.
  profiles.choose = false;
  profiles.askHeld->complete();
  ASSERT_TRUE(waitFor([&] { return !card->busy(); }));
  settle();
  for (const QString& key : buttonKeys()) {
    EXPECT_TRUE(enabled(key)) << key.toStdString();
    EXPECT_FALSE(spins(buttonOf(card, key))) << key.toStdString();
  }

  api.pinHeld = Completer<>();
  click("race-deck-pin");
  settle();
  for (const QString& key : buttonKeys()) {
    EXPECT_FALSE(enabled(key)) << key.toStdString();
    EXPECT_EQ(spins(buttonOf(card, key)), key == u"race-deck-pin") << key.toStdString();
  }
  // A second action while one runs is not taken.
  test::run(card->_download(StreamDeckModel::xl));
  // The one name is from the first download. The call above goes past the disabled button, so the
  // card itself has to turn it away.
  EXPECT_TRUE(profiles.asked.size() == 1);
  api.pinHeld->complete();
  ASSERT_TRUE(waitFor([&] { return !card->busy(); }));
  EXPECT_EQ(messages, QStringList{"Your decks now follow this race."});
}

// The download must be able to finish without the card: the file is written and the old key
// revoked after the widget is gone.
TEST_F(RaceDeckCardTest, ACardClosedDuringADownloadChangesNothingButTheSaveCompletes) {
  open(contextOf());
  profiles.writeHeld = Completer<>();
  click("race-deck-profile-xl");
  // The settings are recorded at the start of the build, so by now the key exists. The download
  // then stops at the held write.
  ASSERT_TRUE(waitFor([&] { return profiles.calls.has_value(); }));
  // Deleted at once and not by deleteLater(), so the work that resumes below meets a card that no
  // longer exists.
  delete card;
  card = nullptr;
  settle();
  profiles.writeHeld->complete();
  settle();
  EXPECT_EQ(profiles.written, QStringList{QStringLiteral("/decks/") + fileOf(StreamDeckModel::xl)});
  // The old key goes after the file is written, by a request of its own.
  EXPECT_TRUE(waitFor([&] { return revoked(kMaraXl); }));
  ASSERT_EQ(madeKeys().size(), 1);
  EXPECT_TRUE(madeKeys()[0].value(u"revoked_at").isNull());
}

// One row of the pin table: what the context names, how the request goes wrong if it does, and
// what is said and stored afterwards.
struct PinCase {
  const char* name;
  QJsonValue kind;  // null: the context has none
  QString raceId;
  bool backendDown;  // the backend refuses the request
  bool connectionLost;
  const char* said;
  const char* pinnedKind;  // the kind Mara's deck now follows; null: unchanged
};

void PrintTo(const PinCase& c, std::ostream* os) {
  *os << c.name;
}

class RaceDeckPinTest : public RaceDeckCardTest, public ::testing::WithParamInterface<PinCase> {};

TEST_P(RaceDeckPinTest, SaysWhatTheBackendAnswered) {
  const PinCase c = GetParam();
  // Mara's deck follows nothing yet.
  QJsonArray rows = backend.table(QStringLiteral("race_call_keys"));
  // Elements of a QJsonArray are read as copies, so each changed row has to be put back, and the
  // whole array handed to the backend after the loop.
  for (qsizetype i = 0; i < rows.size(); ++i) {
    QJsonObject r = rows[i].toObject();
    r.insert("pinned", QJsonValue::Null);
    rows[i] = r;
  }
  backend.setTable(QStringLiteral("race_call_keys"), rows);
  // Read after the reset, so a refused pin is compared with the cleared state and not with what
  // the league came with.
  const QJsonValue before = row(kMaraXl).value(u"pinned");
  if (c.backendDown)
    backend.rpc().setError(QStringLiteral("fn_race_call_key_pin"), 500, QStringLiteral("XX000"),
                           QStringLiteral("down"));
  // Unlike the backend's error 500 above, this breaks the call before a request is made. Both have
  // to end in the same sentence for the user.
  api.pinLost = c.connectionLost;
  LogCapture logs;
  open(contextOf(QJsonObject{{"kind", c.kind}, {"race_id", c.raceId}}));
  click("race-deck-pin");
  ASSERT_TRUE(waitFor([&] { return !card->busy(); }));
  EXPECT_EQ(messages, QStringList{QString::fromUtf8(c.said)});
  EXPECT_FALSE(logs.contains(u"[RadeVazi]")) << "a failed request is an answer without a reason";
  EXPECT_TRUE(enabled("race-deck-pin"));
  const QJsonValue pinned = row(kMaraXl).value(u"pinned");
  // The stored kind can differ from the one in the context: null and "sprint" are both pinned as
  // "zrl", with the race id unchanged.
  if (c.pinnedKind)
    EXPECT_EQ(pinned, QJsonValue(QJsonObject{{"kind", c.pinnedKind}, {"id", c.raceId}}));
  else
    EXPECT_EQ(pinned, before);
}

// The fourth case names a stage id that the league does not have, so the backend's answer is a
// refusal with its own sentence. The last two get no proper answer and share the general one.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaceDeckPinTest,
    ::testing::Values(PinCase{"AStage", "stage", kStage4, false, false, "Your decks now follow this race.", "stage"},
                      PinCase{"NoKindPinsAsZrl", QJsonValue::Null, "zrl-week-3", false, false,
                              "Your decks now follow this race.", "zrl"},
                      PinCase{"AnUnknownKindPinsAsZrl", "sprint", "zrl-week-3", false, false,
                              "Your decks now follow this race.", "zrl"},
                      PinCase{"AStageThatIsNotThere", "stage", "40000000-0000-4000-8000-000000000999", false, false,
                              "That race is not there any more.", nullptr},
                      PinCase{"TheBackendRefusesTheRequest", "stage", kStage4, true, false,
                              "That did not work. Check your connection and try again.", nullptr},
                      PinCase{"TheConnectionIsLost", "stage", kStage4, false, true,
                              "That did not work. Check your connection and try again.", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The backend pins what it is asked to and refuses what names nothing of the caller's.
TEST_F(RaceDeckCardTest, TheBackendPinsOnlyARaceThereIsAndOnlyTheCallersKeys) {
  const QString tomasDeck = QStringLiteral("3d000000-0000-4000-8000-000000000003");
  // All cases run against the same table, so a pin stays for those that follow. The one that
  // succeeds is therefore last, and the earlier ones can expect no key to follow the race.
  const struct {
    QJsonValue key;
    QJsonValue race;
    const char* code;
    QStringList pinnedNow;  // Mara's and Tomas's keys that follow "zrl-week-3" afterwards
  } cases[] = {
      {QJsonValue::Null, 7, "not_found", {}},
      {QJsonValue::Null, QJsonValue::Null, "not_found", {}},
      {tomasDeck, "zrl-week-3", "not_found", {}},
      {"3d000000-0000-4000-8000-000000000999", "zrl-week-3", "not_found", {}},
      {kMaraXl, "zrl-week-3", "pinned", {kMaraXl}},
  };
  for (const auto& c : cases) {
    const QJsonObject args{{"p_key", c.key}, {"p_kind", "zrl"}, {"p_race", c.race}};
    // Calls the backend function directly. The card's interface takes the race id as text and
    // could not send the number 7 or a null.
    const QJsonValue answer = await(SupabaseService::client().rpc(QStringLiteral("fn_race_call_key_pin"), args));
    EXPECT_EQ(answer.toObject().value(u"code").toString(), c.code) << QJsonDocument(args).toJson().constData();
    QStringList pinned;
    for (const QString& id : {kMaraXl, tomasDeck})
      if (row(id).value(u"pinned").toObject().value(u"id").toString() == u"zrl-week-3") pinned << id;
    EXPECT_EQ(pinned, c.pinnedNow) << QJsonDocument(args).toJson().constData();
  }
  // Every key still reads: no pin left an id that is not a text.
  EXPECT_NO_THROW(await(SupabaseCallKeyApi().list(kHarbour)));
}

// The title stays, but the text and all four buttons must not be shown when the context says that
// the user is no sender.
TEST_F(RaceDeckCardTest, AUserWhoMayNotSendSeesOnlyTheTitle) {
  open(contextOf(QJsonObject{{"sender", false}}));
  EXPECT_NE(shown("race-deck-title"), nullptr);
  EXPECT_EQ(textOf("race-deck-title"), "STREAM DECK");
  for (const QString& key : buttonKeys()) EXPECT_EQ(shown(key), nullptr) << key.toStdString();
  EXPECT_EQ(shown("race-deck-text"), nullptr);
}

// The save dialog and the whole-file write every Stream Deck service shares.
class FilesOnlyProfiles final : public StreamDeckProfiles {
 public:
  // These three give empty answers. The dialog and the write are not overridden, so the test below
  // runs them as StreamDeckProfiles has them.
  QCoro::Task<StreamDeckTeam> team(QString) override { co_return StreamDeckTeam{}; }
  QCoro::Task<StreamDeckProfile> build(StreamDeckTeam, StreamDeckModel, std::shared_ptr<DeckFaceCache>,
                                       StreamDeckCalls) override {
    co_return StreamDeckProfile{};
  }
  QCoro::Task<> loadKeyArtFonts() override { co_return; }
};

TEST_F(RaceDeckCardTest, TheServicesAskForThePathAndWriteTheFileWhole) {
  FilesOnlyProfiles pending;
  ScriptedFileDialogs dialogs;
  // Replaces the dialogs for the whole process with an object on this test's stack, so it has to
  // be undone before the test ends.
  setFileDialogsForTesting(&dialogs);
  QTemporaryDir dir;
  const QString path = dir.filePath(fileOf(StreamDeckModel::mk2));
  // One answer for two questions: the first gets the path, and the second finds nothing queued,
  // which reads as a cancelled dialog and gives nullopt.
  dialogs.enqueue(path);
  EXPECT_EQ(await(pending.askProfilePath(window.get(), fileOf(StreamDeckModel::mk2))), path);
  EXPECT_EQ(await(pending.askProfilePath(window.get(), fileOf(StreamDeckModel::mk2))), std::nullopt);
  setFileDialogsForTesting(nullptr);
  ASSERT_EQ(dialogs.requests().size(), 2);
  EXPECT_EQ(dialogs.requests()[0].kind, ScriptedFileDialogs::Kind::save);
  EXPECT_EQ(dialogs.requests()[0].options.title, "Save the Stream Deck profile");
  EXPECT_EQ(dialogs.requests()[0].options.suggestedName, fileOf(StreamDeckModel::mk2));
  // Together with the empty suffix below this keeps the proposed name as it is, with its own
  // .streamDeckProfile ending.
  EXPECT_TRUE(dialogs.requests()[0].options.nameFilters.isEmpty()) << "no type filter";
  EXPECT_TRUE(dialogs.requests()[0].options.defaultSuffix.isEmpty());

  run(pending.writeProfileFile(path, QByteArray("archive")));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "archive");
  // A failed write is no profile refusal: the card says its own line for it.
  try {
    // The folder "missing" was not created, so the file cannot be opened for writing. Handlers are
    // tried in order, so the one for a profile refusal stands before the one for Error in general.
    run(pending.writeProfileFile(dir.filePath("missing/x.streamDeckProfile"), "archive"));
    ADD_FAILURE() << "the write did not fail";
  } catch (const StreamDeckProfileError&) {
    ADD_FAILURE() << "a failed write read as a profile refusal";
  } catch (const Error&) {
  }
}

// A secure web origin is https or the loopback. The call settings are made
// for any backend: the profile builder's one check says what is refused.
TEST(StreamDeckCallsTest, TellsASecureOriginAndLeavesTheRefusalToTheBuildersCheck) {
  // The host has to match as a whole: 127.0.0.1.example.co only begins like the loopback address
  // and is refused. The scheme counts too, so ws is not accepted even on the loopback, while [::1]
  // is its IPv6 form and passes with http.
  const struct {
    const char* url;
    bool secure;
  } cases[] = {{"https://abc.example.co", true}, {"http://127.0.0.1:54321", true},
               {"http://localhost:8000", true},  {"http://[::1]:8000", true},
               {"http://abc.example.co", false}, {"http://127.0.0.1.example.co", false},
               {"ws://127.0.0.1:8000", false},   {"", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(StreamDeckCalls::isSecureOrigin(QUrl(QString::fromLatin1(c.url))), c.secure) << c.url;
    // make() has to accept the insecure and the empty address as well, so a caller cannot take a
    // result from it as proof that the address is secure.
    EXPECT_NO_THROW(StreamDeckCalls::make("k", QUrl(QString::fromLatin1(c.url)), {})) << c.url;
  }
}

// The card at three widths in both palettes: after a download, and with a
// download running; written under QOR_TEST_OUTPUT to look at.
TEST_F(RaceDeckCardTest, Pictures) {
  // Two palettes at three widths give six rounds with two pictures each. The backend is not reset
  // between them, so each XL download replaces the key of the round before.
  for (const bool dark : {false, true}) {
    QorColors::activate(dark ? QorPalette::dark() : QorPalette::light());
    for (const int width : {600, 900, 1400}) {
      window->resize(width, 500);
      open(contextOf());
      // Takes up the spare height, so the card is drawn at its own height at the top of the
      // window.
      layout->addStretch();
      ASSERT_NO_FATAL_FAILURE(download(StreamDeckModel::xl));
      const QString name = QStringLiteral("race_deck_%1_%2").arg(width).arg(dark ? "dark" : "light");
      grabAsShown(name);
      profiles.askHeld = Completer<>();
      click("race-deck-profile-mk2");
      // Moves the test's clock and does not really wait; without it the busy picture would be
      // taken before the circle appears.
      clock.advance(std::chrono::milliseconds(700));  // the progress circle shows after a moment
      settle();
      grabAsShown(name + QStringLiteral("_busy"));
      // Cancels the held download, so no mk2 keys pile up over the six rounds. It is set back
      // below, or the next round's XL download would be cancelled too.
      profiles.choose = false;
      profiles.askHeld->complete();
      // Without this the next round's first download would meet a gate left over from this one.
      profiles.askHeld.reset();
      ASSERT_TRUE(waitFor([&] { return !card->busy(); }));
      profiles.choose = true;
      delete card;
      // Deleting the card took its item out of the layout, so item 0 is now the stretch. takeAt()
      // hands the item over, and the caller has to delete it.
      delete layout->takeAt(0);
      settle();
    }
  }
}

}  // namespace
}  // namespace qor::test
