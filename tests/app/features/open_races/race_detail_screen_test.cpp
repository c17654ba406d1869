// The race page over the demo league's weekday races and the fake's entry
// procedures, opened at its route in windows 600 and 1280 px wide.
#include "app/core/feature/feature_registry.h"
#include "app/core/routing/app_router.h"
#include "app/features/open_races/screens/race_detail_screen.h"
#include "lib/routing/router_view.h"
#include "tests/app/core/routing/app_routing_test_support.h"
#include "tests/app/features/economy/economy_view_fixture.h"
#include "tests/support/fake_backend/fake_procedures.h"
#include "tests/support/fake_backend/fake_seed.h"

#include <QDir>
#include <QPushButton>

namespace qor {
// Declared by hand, so the signature and the enclosing namespace qor must match the definition, or
// the test does not link.
void installOpenRacesFeature(FeatureRegistry& registry);

namespace {

// Writes n as three zero-padded hex digits after nine zeros, which fills the last group of the
// uuid: 0x9a1 gives an id ending in 0000000009a1. A value above 0xfff would need a fourth digit
// and make the id too long.
QString race(int n) {
  return QStringLiteral("71000000-0000-4000-8000-000000000%1").arg(n, 3, 16, QLatin1Char('0'));
}
const QString kTempoA = race(0x9a1);      // open, 100 LC, two club entries
const QString kTempoB = race(0x9a2);      // open, 100 LC, free agents
const QString kFreeRide = race(0x9a3);    // open, free
const QString kBoxingDay = race(0x9a6);   // started
const QString kWinterHills = race(0x9a7); // results in
const QString kSolstice = race(0x9a8);    // settled
const QString kFrosty = race(0x9aa);      // cancelled
const QString kManager = QStringLiteral("manager@demo.qorvane.test");
const QString kRider = QStringLiteral("rider@demo.qorvane.test");
const QString kNewcomer = QStringLiteral("newcomer@demo.qorvane.test");

// The int parameter is the window width. SetUp resizes with it, a window rebuilt inside a test
// must be resized with it again, and snapshots carry it in their file name.
class RaceDetailScreenTest : public test::EconomyViewTest, public ::testing::WithParamInterface<int> {
 protected:
  // The base fixture goes first, because the clock, backend and window used below are its members.
  // The seed is loaded before the procedures that work on it, and the registry is emptied so that
  // this feature is the one installed in it.
  void SetUp() override {
    EconomyViewTest::SetUp();
    // Race states depend on the time, so this instant belongs with the seed: moving it can turn an
    // open race into a started one and break the expected sections.
    clock.setNow(fromDateTime(QDateTime(QDate(2026, 12, 27), QTime(12, 0), Qt::UTC)));
    backend.useStandaloneDefaults();
    const test::FakeSeedResult seeded = test::loadFakeSeedFile(test::fakeDemoLeagueSeedPath(), backend);
    // A fatal failure here makes GoogleTest skip the test body, so no test runs against a
    // half-loaded league. TearDown still runs.
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
    test::installFakeProcedures(backend);
    FeatureRegistry::instance().clear();
    installOpenRacesFeature(FeatureRegistry::instance());
    window->resize(GetParam(), 1000);
  }
  // The window goes first because its RouterView was built on the app router. The router, the
  // registry and the base fixture follow.
  void TearDown() override {
    window.reset();
    setAppRouterForTesting(nullptr);
    FeatureRegistry::instance().clear();
    EconomyViewTest::TearDown();
  }
  void signInAs(const QString& email) {
    test::run(SupabaseService::client().auth().signInWithPassword(email, QStringLiteral("demo-league")));
  }
  // Signs in before building the router, since the router is made for a signed-in user, then hosts
  // the route in the window. The widget tree owns the returned screen. The wait is an EXPECT, so
  // on a timeout the result may be null, or a screen that has not reached content; callers that
  // use the pointer check it for null first.
  RaceDetailScreen* open(const QString& email, const QString& raceId) {
    signInAs(email);
    test::useSignedInAppRouter(QStringLiteral("/race/") + raceId);
    place(new routing::RouterView(&appRouter(), window.get()));
    RaceDetailScreen* screen = nullptr;
    // A page for an unknown race also ends in the content state, with a note in place of the race,
    // so this wait serves that test as well.
    EXPECT_TRUE(waitFor([&] {
      screen = window->findChild<RaceDetailScreen*>();
      return screen && screen->state() == QorScreen::State::content;
    }));
    settle();
    return screen;
  }
  // The content state alone does not mean the page is at rest: this also waits out a running
  // action and a reload.
  bool waitContent(RaceDetailScreen* screen) {
    return waitFor([&] { return !screen->busy() && screen->state() == QorScreen::State::content && !screen->isLoading(); });
  }
  // A button that is not shown yields an empty string, so a comparison fails with a readable
  // message instead of dereferencing null.
  QString caption(const QString& name) const {
    auto* b = shown<QPushButton>(name);
    return b ? b->text().trimmed() : QString();
  }
  // Writes for example free_agent_open_600.png to a folder under the temp directory. The width in
  // the name keeps the two runs of a test from overwriting each other. The pictures are for
  // viewing and are not compared with anything.
  void snapshot(const QString& name) {
    settle();
    const QString dir = QDir::temp().filePath(QStringLiteral("race_detail_png"));
    QDir().mkpath(dir);
    window->grab().save(dir + QStringLiteral("/%1_%2.png").arg(name).arg(GetParam()));
  }
  // Returns the first row that matches both ids, or an empty object when there is none.
  QJsonObject entryOf(const QString& raceId, const QString& riderId) const {
    for (const QJsonValue& v : backend.table("race_entries"))
      if (v["race_id"] == raceId && v["rider_id"] == riderId) return v.toObject();
    return {};
  }
};

// Follows one entry through the whole cycle: the entry count goes from 2 to 3 and back to 2, while
// the prize pool stays at 1,500 LC.
TEST_P(RaceDetailScreenTest, AFreeAgentEntersOnceOnADoubleTapWithoutAQuestionAndCancelsWithARefund) {
  RaceDetailScreen* screen = open(kNewcomer, kTempoB);
  ASSERT_TRUE(screen);
  EXPECT_EQ(textOf("weekday-pool-line"), "Prize pool 1,500 LC \u00b7 2 entries");
  EXPECT_TRUE(caption("enter-race-btn").endsWith("Enter \u00b7 100 LC from your pouch"));
  snapshot("free_agent_open");
  // The pointer is taken before the first click so that the second one reaches the same widget
  // without another lookup by name.
  auto* enter = shown<QPushButton>("enter-race-btn");
  click("enter-race-btn");
  // The second tap of a double tap meets a disabled button.
  QTest::mouseClick(enter, Qt::LeftButton, {}, enter->rect().center());
  EXPECT_FALSE(enter->isEnabled());
  ASSERT_TRUE(waitFor([&] { return !textOf("entry-status-msg").isEmpty() && !screen->busy(); }));
  EXPECT_FALSE(shown("confirm-entry-dialog"));
  // A single request is the proof that the second tap did nothing.
  EXPECT_EQ(rpcRequests("enter_race").size(), 1);
  EXPECT_EQ(textOf("entry-status-msg"), "You are entered. The entry fee has been debited.");
  EXPECT_EQ(textOf("weekday-pool-line"), "Prize pool 1,500 LC \u00b7 3 entries");
  const QString me = backend.table("riders").at(0)["id"].toString();
  Q_UNUSED(me);
  snapshot("free_agent_entered");

  click("cancel-entry-btn");
  // The enter button coming back shows that the page has taken in the cancelled entry.
  ASSERT_TRUE(waitFor([&] { return shown("enter-race-btn") && !screen->busy(); }));
  EXPECT_FALSE(shown("confirm-cancel-dialog"));
  EXPECT_EQ(rpcRequests("cancel_race_entry").size(), 1);
  const QJsonObject entry = entryOf(kTempoB, QStringLiteral("60000000-0000-4000-8000-000000000003"));
  EXPECT_FALSE(entry.value("cancelled_at").isNull());
  // A missing row would read as 0 here, so 100 shows both that the entry was found and that the
  // whole fee was returned.
  EXPECT_EQ(entry.value("refunded_credits").toInt(), 100);
  EXPECT_EQ(textOf("weekday-pool-line"), "Prize pool 1,500 LC \u00b7 2 entries");
}

TEST_P(RaceDetailScreenTest, AClubEntryIsCancelledAtOnceWithItsRefund) {
  RaceDetailScreen* screen = open(kManager, kTempoA);
  ASSERT_TRUE(screen);
  click("cancel-club-entry-73000000-0000-4000-8000-0000000009a1");
  // The heading carries the count, which falls from 2 to 1 once the page shows the cancelled entry
  // as gone.
  ASSERT_TRUE(waitFor([&] { return textOf("club-entries-title") == "YOUR CLUB'S ENTRIES (1)" && !screen->busy(); }));
  EXPECT_EQ(rpcRequests("cancel_race_entry").size(), 1);
  EXPECT_FALSE(shown("confirm-cancel-dialog"));
}

// Covers the double tap on the picker button, the choice of riders and the entry itself. The
// heading goes from 2 entries to 3.
TEST_P(RaceDetailScreenTest, TheOwnerPicksAClubRiderOnceAndTheClubPays) {
  RaceDetailScreen* screen = open(kManager, kTempoA);
  ASSERT_TRUE(screen);
  EXPECT_EQ(textOf("club-entries-title"), "YOUR CLUB'S ENTRIES (2)");
  EXPECT_TRUE(shown("cancel-club-entry-73000000-0000-4000-8000-0000000009a1"));
  snapshot("owner_open");
  auto* button = shown<QPushButton>("enter-riders-btn");
  click("enter-riders-btn");
  QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
  const QString pick = QStringLiteral("enter-rider-50000000-0000-4000-8000-000000000003");
  ASSERT_TRUE(waitFor([&] { return shown(pick) != nullptr; }));
  // Riders already entered are not offered again.
  EXPECT_FALSE(shown("enter-rider-50000000-0000-4000-8000-000000000001"));
  // Two taps must leave one sheet open, not two stacked ones.
  EXPECT_EQ(window->findChildren<QWidget*>(QStringLiteral("adaptive-sheet")).size(), 1);
  snapshot("owner_picker");
  click(pick);  // the club pays at once: no question
  ASSERT_TRUE(waitFor([&] { return textOf("club-entries-title") == "YOUR CLUB'S ENTRIES (3)" && !screen->busy(); }));
  // Fatal, because the next line calls first(), which needs a non-empty list.
  ASSERT_EQ(rpcRequests("enter_race").size(), 1);
  EXPECT_EQ(rpcRequests("enter_race").first().json()["p_rider"], "50000000-0000-4000-8000-000000000003");
  // The team id on the stored entry is what marks it as made by the club rather than by the rider.
  EXPECT_EQ(entryOf(kTempoA, "50000000-0000-4000-8000-000000000003").value("team_id"),
            "30000000-0000-4000-8000-000000000001");
}

TEST_P(RaceDetailScreenTest, AContractedRiderIsEnteredByTheClubForAPaidRaceAndMayEnterAFreeOne) {
  open(kRider, kTempoA);
  EXPECT_EQ(textOf("manager-enters-note"), "Your manager enters you: your club pays the entry fee.");
  EXPECT_FALSE(shown("enter-race-btn"));
  // The second page needs a new window. The old one is destroyed before its router, as in
  // TearDown, and the layout is made anew because a layout is deleted with the widget it belongs
  // to.
  window.reset();
  setAppRouterForTesting(nullptr);
  window = std::make_unique<QWidget>();
  window->resize(GetParam(), 1000);
  layout = new QVBoxLayout(window.get());
  window->show();
  RaceDetailScreen* screen = open(kRider, kFreeRide);
  ASSERT_TRUE(screen);
  // Takes the last word of the caption. With a price, as in "100 LC from your pouch", that word
  // would be "pouch" and the check would fail.
  EXPECT_EQ(caption("enter-race-btn").section(' ', -1), "Enter");
  click("enter-race-btn");  // free: no question
  ASSERT_TRUE(waitFor([&] { return textOf("entry-status-msg") == "You are entered." && !screen->busy(); }));
  EXPECT_TRUE(shown("cancel-entry-btn"));
}

TEST_P(RaceDetailScreenTest, AFailedContractReadOffersNoPaidSelfEntry) {
  // Set before the page opens, so that its first read of the contracts already fails.
  backend.failWith("/rest/v1/contracts", 500);
  open(kNewcomer, kTempoB);
  EXPECT_FALSE(shown("enter-race-btn"));
  EXPECT_TRUE(shown("contract-unknown-note"));
}

TEST_P(RaceDetailScreenTest, AUserChangeReloadsWithoutThePreviousUsersClub) {
  RaceDetailScreen* screen = open(kManager, kTempoA);
  ASSERT_TRUE(shown("club-entries"));
  test::run(SupabaseService::client().auth().signOut());
  // Signs in without open(), so the same screen object has to notice the change of user and reload
  // itself.
  signInAs(kNewcomer);
  ASSERT_TRUE(waitFor([&] { return shown("enter-race-btn") && waitContent(screen); }));
  EXPECT_FALSE(shown("club-entries"));
  EXPECT_FALSE(shown("enter-riders-btn"));
  // Checks the screen's own state as well, since hidden widgets do not prove that the former club
  // was forgotten.
  EXPECT_EQ(screen->clubTeamId(), std::nullopt);
}

TEST_P(RaceDetailScreenTest, EachStateShowsItsSections) {
  const struct {
    QString race;
    QStringList shownKeys;
    QStringList hiddenKeys;
    QString name;
  } cases[] = {
      {kTempoA, {"payout-preview", "entry-section"}, {"race-results-table"}, "open"},
      {kBoxingDay, {"entries-closed-note", "payout-preview"}, {"enter-race-btn"}, "started"},
      {kWinterHills, {"settles-badge", "race-results-table"}, {"enter-race-btn"}, "results_in"},
      {kSolstice, {"race-results-table"}, {"entry-section", "payout-preview", "settles-badge"}, "settled"},
      {kFrosty, {"race-cancelled-note"}, {"entry-section", "payout-preview"}, "cancelled"},
  };
  signInAs(kNewcomer);
  // Each case gets a new window and router while the one sign-in above serves them all. Section
  // checks do not stop the loop and print the case name; a page that fails to load ends the test.
  for (const auto& c : cases) {
    window.reset();
    setAppRouterForTesting(nullptr);
    window = std::make_unique<QWidget>();
    window->resize(GetParam(), 1000);
    layout = new QVBoxLayout(window.get());
    window->show();
    test::useSignedInAppRouter(QStringLiteral("/race/") + c.race);
    place(new routing::RouterView(&appRouter(), window.get()));
    ASSERT_TRUE(waitFor([&] {
      auto* s = window->findChild<RaceDetailScreen*>();
      return s && s->state() == QorScreen::State::content;
    }));
    for (const QString& key : c.shownKeys) EXPECT_TRUE(shown(key)) << c.name.toStdString() << " " << key.toStdString();
    for (const QString& key : c.hiddenKeys) EXPECT_FALSE(shown(key)) << c.name.toStdString() << " " << key.toStdString();
    snapshot(c.name);
  }
  // Reads the page left open by the last case, so the cancelled race has to stay at the end of the
  // table.
  EXPECT_EQ(textOf("race-cancelled-note"), "This race was cancelled. Every entry fee was refunded.");
}

// One settled race covers three outcomes: paid to the rider's pouch, paid to the club, and burned
// because the rider was erased.
TEST_P(RaceDetailScreenTest, ASettledRaceTellsWhereEachPayoutWent) {
  open(kNewcomer, kSolstice);
  EXPECT_EQ(textOf("race-results-heading"), "SETTLED \u2014 Dec 17, 2026");
  EXPECT_EQ(textOf("payout-to-72000000-0000-4000-8000-0000000009a6"), "\u2192 pouch");
  EXPECT_EQ(textOf("payout-to-72000000-0000-4000-8000-0000000009a7"), "\u2192 club");
  EXPECT_EQ(textOf("payout-to-72000000-0000-4000-8000-0000000009a9"), "burned (rider erased)");
  EXPECT_TRUE(shownTexts().contains("[deleted]"));
}

TEST_P(RaceDetailScreenTest, AnUnknownRaceIsNotFound) {
  // This id belongs to none of the races named at the top.
  open(kNewcomer, race(0xfff));
  EXPECT_EQ(textOf("race-not-found"), "Race not found");
  EXPECT_FALSE(shown("race-header"));
}

INSTANTIATE_TEST_SUITE_P(Widths, RaceDetailScreenTest, ::testing::Values(600, 1280));

}  // namespace
}  // namespace qor
