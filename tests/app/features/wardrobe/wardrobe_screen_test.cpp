// The wardrobe page and strip over the local backend's demo league: Tomas
// Reyes (rider@demo.qorvane.test) opens his wardrobe, wears a leader jersey,
// sees a failed wear say so; another rider's page offers no wearing; a
// failed read offers Retry; the strip keeps only the newest rider's answer.
// The page is rendered at 600 and 1280 px in both palettes.
#include "app/core/feature/feature_registry.h"
#include "app/core/feature/screen_registry.h"
#include "app/core/photoreal/jersey_art.h"
#include "app/core/photoreal/photoreal_jersey.h"
#include "app/core/photoreal/photoreal_status.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/features/wardrobe/screens/wardrobe_screen.h"
#include "app/features/wardrobe/views/wardrobe_rack.h"
#include "app/features/wardrobe/views/wardrobe_strip.h"
#include "app/features/wardrobe/views/wardrobe_view.h"
#include "lib/ui/motion/frame_ticker.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/demo_page_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QJsonArray>
#include <QJsonDocument>

namespace qor {
class FeatureRegistry;
// Declared by hand for the route test. A change to its parameters shows up when linking, not when
// this compiles.
void installWardrobeFeature(FeatureRegistry& registry);
}  // namespace qor

namespace qor::test {
namespace {

const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
const QString kBen = QStringLiteral("50000000-0000-4000-8000-000000000001");
// Both paths must match the requests exactly, since the backend is told by them which calls to
// count, stall or fail.
const QString kWardrobeRpc = QStringLiteral("/rest/v1/rpc/fn_rider_wardrobe");
const QString kWearRpc = QStringLiteral("/rest/v1/rpc/fn_set_my_profile_kit");

// Each test signs in before it opens a screen, because the account decides whether the wardrobe is
// the rider's own. The screen then reads from the fake backend, and the checks look at the shown
// texts, the view and the requests made.
class WardrobeScreenTest : public DemoPageTest {
 protected:
  // The base fixture comes first, then the league's data, then the window in the size that grabAll
  // returns to.
  void SetUp() override {
    DemoPageTest::SetUp();
    loadDemoLeague();
    openWindow({1280, 900});
  }
  WardrobeScreen* openWardrobe(std::optional<QString> riderId, WardrobeScreenExtra extra = {}) {
    auto* screen = place(new WardrobeScreen(std::move(riderId), std::move(extra)));
    // A screen that has not begun to load is not loading either, so the idle state is ruled out as
    // well. The wait ends on content and on error alike; the test checks which one it got.
    EXPECT_TRUE(waitFor([screen] { return screen->state() != QorScreen::State::idle && !screen->isLoading(); }));
    settle();
    return screen;
  }
  // Texts in a fixed order. A chip that is not shown is left out, so a missing filter makes the
  // list shorter instead of leaving a gap.
  QStringList chips() const {
    QStringList out;
    for (const char* key : {"wardrobe-filter-all", "wardrobe-filter-team", "wardrobe-filter-won",
                            "wardrobe-filter-special"})
      if (auto* chip = shown<QAbstractButton>(QString::fromLatin1(key))) out << chip->text();
    return out;
  }
  // Reads the backend's table and not the view, so it proves that the write arrived. With no row
  // for the rider it gives a null value, which equals no key.
  QJsonValue storedProfileKey() const {
    for (const QJsonValue& v : backend.table(QStringLiteral("rider_profile_kits")))
      if (v.toObject().value(QStringLiteral("rider_id")).toString() == kTomas)
        return v.toObject().value(QStringLiteral("profile_key"));
    return {};
  }
  void usePalette(bool light) {
    // The colours are switched before the notice goes out, so whoever answers it reads the new
    // palette.
    QorColors::activate(light ? QorPalette::light() : QorPalette::dark());
    qorThemeChanges().notify();
    settle();
  }
  // The app's jersey art: photoreal plates, the front jersey swaying as on a desktop.
  void usePhotoreal() {
    setPlatformReduceMotionForTesting(std::optional<bool>(false));
    PhotorealStatus::instance().resetForTesting();
    installPhotoreal();
  }
  void leavePhotoreal() {
    PhotorealStatus::instance().resetForTesting();
    // Takes the installed art away again, so that later tests do not draw with it.
    JerseyArt::setInstance(nullptr);
  }
  // Until the arts have their plates (decoded on pool threads) and the sway has come to rest.
  void restRack() {
    // Plate decoding runs in real time on other threads and cannot be hurried by the virtual
    // clock, so it is waited for first.
    EXPECT_TRUE(waitUntil([this] {
      // The jerseys are looked up anew at each poll, since the rack may hang others in the
      // meantime.
      for (PhotorealJersey* j : window->findChildren<PhotorealJersey*>())
        if (j->isLoading()) return false;
      return true;
    }));
    // 400 frames of 16 ms are 6.4 s of virtual time. Events are pumped after each frame, so that
    // what one frame posts is handled before the next.
    for (int i = 0; i < 400; ++i) {
      clock.advance(std::chrono::milliseconds(16));
      pumpEvents();
    }
  }
  // Makes four pictures for a name, such as wardrobe_own_600_dark, then goes back to the dark
  // palette and 1280 x 900, which the steps after it rely on.
  void grabAll(const QString& name) {
    for (const bool light : {false, true}) {
      usePalette(light);
      for (const int width : {600, 1280}) {
        window->resize(width, 900);
        settle();
        grabAsShown(QStringLiteral("wardrobe_%1_%2_%3").arg(name).arg(width).arg(light ? u"light" : u"dark"));
      }
    }
    usePalette(false);
    window->resize(1280, 900);
    settle();
  }
};

TEST_F(WardrobeScreenTest, TheRiderOpensHisWardrobeAndWearsTheMountainsJersey) {
  signInAs("rider@demo.qorvane.test");
  WardrobeScreen* screen = openWardrobe(std::nullopt);
  ASSERT_EQ(screen->state(), QorScreen::State::content);
  EXPECT_TRUE(screen->own());
  EXPECT_EQ(textOf("wardrobe-screen-title"), "Wardrobe");
  EXPECT_EQ(textOf("wardrobe-count"), "6 jerseys");
  // The three groups add up to the total: 3 + 2 + 1 = 6.
  EXPECT_EQ(chips(), (QStringList{"All 6", "Team kits 3", "Won 2", "Special 1"}));
  EXPECT_EQ(textOf("wardrobe-title"), "Harbour Flyers — home kit");
  EXPECT_EQ(textOf("wardrobe-position"), "1/6");
  EXPECT_NE(shown("wardrobe-pill-current"), nullptr);
  EXPECT_NE(shown("wardrobe-pill-profile"), nullptr) << "no kit chosen yet: the current home kit is worn";
  EXPECT_NE(shown("wardrobe-wearing"), nullptr);
  // On the kit already worn, the button only states the fact and cannot be pressed.
  EXPECT_FALSE(enabled("wardrobe-wearing"));
  // What his results record in the kit: the six stages of the last season and this one and his two ZRL
  // races for the team, a win in each; he joined before the last season, so the kit is named after it.
  EXPECT_EQ(textOf("wardrobe-races"), "6 League races · 2 wins · 2 ZRL races in this kit");
  EXPECT_TRUE(textOf("wardrobe-when").startsWith("Season 3 · ")) << textOf("wardrobe-when").toStdString();
  EXPECT_FALSE(enabled("wardrobe-prev"));
  grabAll(QStringLiteral("own"));

  click("wardrobe-filter-won");
  settle();
  EXPECT_EQ(textOf("wardrobe-title"), "Mountains jersey");
  EXPECT_EQ(textOf("wardrobe-subtitle"), "Won with Harbour Flyers");
  // The place counts within the filter, not the whole wardrobe: 1/2 where all jerseys gave 1/6.
  EXPECT_EQ(textOf("wardrobe-position"), "1/2");
  EXPECT_EQ(shown("wardrobe-pill-profile"), nullptr);
  ASSERT_NE(screen->view()->rack(), nullptr);
  // The filter hands the rack a shorter list; the other jerseys do not hang there at all.
  EXPECT_EQ(screen->view()->rack()->items().size(), 2);
  grabAll(QStringLiteral("won"));
  // grabAll has switched the palette three times and changed the width by now, so this catches a
  // rebuild that forgets the choice.
  EXPECT_EQ(textOf("wardrobe-title"), "Mountains jersey") << "a new palette keeps the filter and the jersey";

  // Counted beforehand, so the check below is about this click alone.
  const qsizetype before = backend.requestsTo(kWearRpc).size();
  click("wardrobe-wear");
  EXPECT_TRUE(waitFor([screen] { return !screen->view()->isBusy(); }));
  settle();
  const QList<FakeRequest> wears = backend.requestsTo(kWearRpc);
  ASSERT_EQ(wears.size(), before + 1);
  // The whole body is compared, so any further field would fail the test: the call sends the kit's
  // key and no rider id.
  const QJsonObject sent{{QStringLiteral("p_key"), QStringLiteral("won:3b000000-0000-4000-8000-000000000002")}};
  EXPECT_EQ(QJsonDocument::fromJson(wears.last().body).object(), sent);
  // The three places that must agree after a wear are the stored row, the message and the view's
  // pills.
  EXPECT_EQ(storedProfileKey(), QJsonValue(QStringLiteral("won:3b000000-0000-4000-8000-000000000002")));
  EXPECT_EQ(snackText(), "Wearing Mountains jersey");
  EXPECT_NE(shown("wardrobe-pill-profile"), nullptr);
  EXPECT_NE(shown("wardrobe-wearing"), nullptr);
  EXPECT_EQ(shown("wardrobe-wear"), nullptr) << "the worn kit cannot be worn again";

  // The next jersey can be worn; the one worn before is no longer the profile kit.
  click("wardrobe-next");
  settle();
  EXPECT_EQ(textOf("wardrobe-title"), "Yellow jersey · Coastal Classic");
  EXPECT_NE(shown("wardrobe-wear"), nullptr);
  EXPECT_EQ(shown("wardrobe-pill-profile"), nullptr);
}

TEST_F(WardrobeScreenTest, AWearIsHeldWhileItRunsAndAFailureLeavesTheProfileKit) {
  signInAs("rider@demo.qorvane.test");
  WardrobeScreen* screen = openWardrobe(std::nullopt);
  click("wardrobe-filter-special");
  settle();
  EXPECT_EQ(textOf("wardrobe-title"), "Founders' Ride");
  EXPECT_EQ(textOf("wardrobe-subtitle"), "A Qorvane Dizuro special kit");

  // Holding back one reply keeps the write open, so the busy state can be looked at before it
  // ends.
  backend.stallReplies(kWearRpc, 1);
  click("wardrobe-wear");
  settle();
  EXPECT_TRUE(screen->view()->isBusy());
  EXPECT_FALSE(enabled("wardrobe-wear")) << "held while the write runs";
  // Called directly because the disabled button would swallow a click. This reaches the view's own
  // guard, and the single request counted below shows that it holds.
  screen->view()->wearFocused();  // a second tap does nothing
  settle();
  backend.releaseStalled();
  EXPECT_TRUE(waitFor([screen] { return !screen->view()->isBusy(); }));
  settle();
  EXPECT_EQ(backend.requestsTo(kWearRpc).size(), 1);
  EXPECT_EQ(snackText(), "Wearing Founders' Ride");

  // A refused wear says so, keeps the profile kit, and the button comes back.
  click("wardrobe-filter-team");
  settle();
  click("wardrobe-next");
  settle();
  EXPECT_EQ(textOf("wardrobe-title"), "Harbour Flyers — away kit");
  EXPECT_EQ(textOf("wardrobe-races"), "Races in the away kit are not recorded yet");
  // A refusal by the function itself, sent as status 400. The rider sees the general message and
  // not the server's text.
  backend.failWith(kWearRpc, 400, R"({"code":"P0001","message":"not_in_wardrobe"})");
  click("wardrobe-wear");
  EXPECT_TRUE(waitFor([screen] { return !screen->view()->isBusy(); }));
  settle();
  EXPECT_EQ(snackText(), "Could not change the profile kit. Try again.");
  // The view keeps the key of the last wear that succeeded, and the away kit in front gets no
  // profile pill.
  EXPECT_EQ(screen->view()->profileKey(), QStringLiteral("special:founders-ride"));
  EXPECT_EQ(shown("wardrobe-pill-profile"), nullptr);
  EXPECT_TRUE(enabled("wardrobe-wear"));
}

TEST_F(WardrobeScreenTest, ACommittedWearWhoseKeyIsNoTextCountsAsTheKitAskedFor) {
  signInAs("rider@demo.qorvane.test");
  // The reply is a success, but its key is the number 17. The view cannot take a key from it, so
  // it falls back to the one it sent.
  backend.rpc().setResult(QStringLiteral("fn_set_my_profile_kit"), QJsonObject{{QStringLiteral("profile_key"), 17}});
  WardrobeScreen* screen = openWardrobe(std::nullopt);
  click("wardrobe-filter-won");
  settle();
  click("wardrobe-wear");
  EXPECT_TRUE(waitFor([screen] { return !screen->view()->isBusy(); }));
  settle();
  EXPECT_EQ(snackText(), "Wearing Mountains jersey") << "the write went through: never a failure";
  // The key asked for, not an empty one or "17", becomes the profile kit.
  EXPECT_EQ(screen->view()->profileKey(), QStringLiteral("won:3b000000-0000-4000-8000-000000000002"));
}

TEST_F(WardrobeScreenTest, AnotherRidersWardrobeIsNamedAndOffersNoWearing) {
  signInAs("manager@demo.qorvane.test");
  // The name comes from the opening page. The rider id differs from the signed-in manager's, which
  // makes own() false and turns off both the wear button and the wearing state.
  WardrobeScreen* screen =
      openWardrobe(kTomas, WardrobeScreenExtra{QStringLiteral("Tomas Reyes"), std::nullopt, std::nullopt});
  EXPECT_FALSE(screen->own());
  EXPECT_EQ(textOf("wardrobe-screen-title"), "Tomas Reyes's wardrobe");
  EXPECT_NE(shown("wardrobe-pill-profile"), nullptr) << "his profile kit still shows as such";
  EXPECT_EQ(shown("wardrobe-wear"), nullptr);
  EXPECT_EQ(shown("wardrobe-wearing"), nullptr);
  // His own id in the path is his own page.
  delete screen;
  signInAs("rider@demo.qorvane.test");
  // The same id and name as before, now with that rider signed in: the ids match, so the passed
  // name is ignored and the title is the plain one.
  WardrobeScreen* mine = openWardrobe(kTomas, WardrobeScreenExtra{QStringLiteral("Tomas Reyes"), {}, {}});
  EXPECT_TRUE(mine->own());
  EXPECT_EQ(textOf("wardrobe-screen-title"), "Wardrobe");
  EXPECT_NE(shown("wardrobe-wearing"), nullptr);
}

// The manager races for her team too: its kits hang in her wardrobe, the
// home kit with her races in it.
TEST_F(WardrobeScreenTest, TheManagerWhoRacesHangsHerTeamsKits) {
  signInAs("manager@demo.qorvane.test");
  WardrobeScreen* screen = openWardrobe(std::nullopt);
  ASSERT_EQ(screen->state(), QorScreen::State::content);
  EXPECT_EQ(shown("wardrobe-empty"), nullptr);
  // Her wardrobe holds only the two team kits, without won or special jerseys.
  EXPECT_EQ(textOf("wardrobe-count"), "2 jerseys");
  EXPECT_EQ(textOf("wardrobe-title"), "Harbour Flyers — home kit");
  // Only the start is compared, so the rest of the line may change with the league's data.
  EXPECT_TRUE(textOf("wardrobe-races").startsWith("3 League races")) << textOf("wardrobe-races").toStdString();
}

TEST_F(WardrobeScreenTest, AFailedReadOffersRetryAndAnEmptyWardrobeSaysSo) {
  signInAs("rider@demo.qorvane.test");
  // The last argument limits the failure to one request, so the retry below reaches the normal
  // answer.
  backend.failWith(kWardrobeRpc, 400, R"({"code":"P0001","message":"boom"})", 1);
  WardrobeScreen* screen = openWardrobe(std::nullopt);
  ASSERT_EQ(screen->state(), QorScreen::State::error);
  EXPECT_EQ(textOf("wardrobe-error"), "Could not load the wardrobe.");
  grabAll(QStringLiteral("error"));
  // Retry works on the same screen: it goes from error to content without being opened again.
  click("wardrobe-retry");
  EXPECT_TRUE(waitFor([screen] { return screen->state() == QorScreen::State::content; }));
  settle();
  EXPECT_EQ(textOf("wardrobe-count"), "6 jerseys");

  // Ben has no jerseys: the team kit he wears and the empty line.
  delete screen;
  // The team passed by the opening page supplies the line about the worn kit, as this rider's
  // wardrobe has no items to tell it from.
  WardrobeScreen* ben = openWardrobe(kBen, WardrobeScreenExtra{QStringLiteral("Ben Ivanova"),
                                                               QStringLiteral("30000000-0000-4000-8000-000000000001"),
                                                               QStringLiteral("Harbour Flyers")});
  // An empty wardrobe is content and not an error, so no Retry belongs here.
  ASSERT_EQ(ben->state(), QorScreen::State::content);
  EXPECT_EQ(textOf("wardrobe-empty"), "No jerseys in this wardrobe yet.");
  EXPECT_EQ(textOf("wardrobe-empty-wearing"), "Wearing the Harbour Flyers kit");
  EXPECT_NE(shown("wardrobe-empty-team-kit"), nullptr);
}

TEST_F(WardrobeScreenTest, BothRoutesBuildTheWardrobeWithWhatTheOpeningPagePassed) {
  signInAs("manager@demo.qorvane.test");
  // Registers the wardrobe with the registries; the builds below depend on it.
  installWardrobeFeature(FeatureRegistry::instance());
  // The slash in the id has to be escaped: left as it is, a/b would make two path segments and the
  // route would no longer match.
  EXPECT_EQ(WardrobeScreen::routeFor(QStringLiteral("a/b")), "/rider/a%2Fb/wardrobe") << "the id is one segment";
  EXPECT_EQ(WardrobeScreen::routeFor(std::nullopt), "/wardrobe");
  ScreenRequest request;
  request.route = QStringLiteral("/rider/:id/wardrobe");
  request.screen = QStringLiteral("WardrobeScreen");
  // The argument is called "rider" although the route's placeholder is ":id"; the builder reads
  // the name used here.
  request.arguments.insert(QStringLiteral("rider"), kTomas);
  // Extra is passed as a WardrobeScreenExtra, the type the builder expects; the title below shows
  // that it came through.
  request.state.extra = WardrobeScreenExtra{QStringLiteral("Tomas Reyes"), std::nullopt, std::nullopt};
  auto* screen = qobject_cast<WardrobeScreen*>(
      ScreenRegistry::instance().build(request, [](const ScreenRequest&) { return nullptr; }));
  ASSERT_NE(screen, nullptr);
  place(screen);
  EXPECT_TRUE(waitFor([screen] { return screen->state() == QorScreen::State::content; }));
  settle();
  EXPECT_EQ(screen->rider(), kTomas);
  EXPECT_EQ(textOf("wardrobe-screen-title"), "Tomas Reyes's wardrobe");
  EXPECT_EQ(textOf("wardrobe-count"), "6 jerseys");
  delete screen;

  // No argument and no extra: the rider has to come from the session, here the manager.
  ScreenRequest own;
  own.route = QStringLiteral("/wardrobe");
  own.screen = QStringLiteral("WardrobeScreen");
  auto* mine = qobject_cast<WardrobeScreen*>(ScreenRegistry::instance().build(own, [](const ScreenRequest&) { return nullptr; }));
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->rider(), QStringLiteral("60000000-0000-4000-8000-000000000001")) << "the signed-in rider";
  EXPECT_TRUE(mine->own());
  // This one was never placed, so the test deletes it after checking what the build alone has set.
  delete mine;
}

TEST_F(WardrobeScreenTest, SignedOutTheWardrobeIsEmptyWithoutAsking) {
  // Nobody has signed in and no id is given, so there is no rider to read for. The screen goes
  // straight to its empty content.
  WardrobeScreen* screen = openWardrobe(std::nullopt);
  ASSERT_EQ(screen->state(), QorScreen::State::content);
  // Without an account the page is nobody's own, even though it was opened by the route for one's
  // own wardrobe.
  EXPECT_FALSE(screen->own());
  EXPECT_EQ(textOf("wardrobe-screen-title"), "Wardrobe");
  EXPECT_EQ(textOf("wardrobe-empty"), "No jerseys in this wardrobe yet.");
  EXPECT_EQ(shown("wardrobe-empty-team-kit"), nullptr);
  // Without this check, an empty answer from the backend would look the same as not asking.
  EXPECT_TRUE(backend.requestsTo(kWardrobeRpc).isEmpty());
}

TEST_F(WardrobeScreenTest, TheStripTellsWhatTheRiderWearsAndKeepsOnlyTheNewestRidersAnswer) {
  signInAs("rider@demo.qorvane.test");
  auto* strip = place(new WardrobeStrip(kTomas, WardrobeStrip::Options{{}, true, {}, {}, {}}));
  // Read before any wait: the strip shows its loading line from the start, not an empty card.
  EXPECT_EQ(textOf("wardrobe-strip-line"), "Loading the jerseys");
  EXPECT_TRUE(waitFor([strip] { return strip->wardrobe().has_value(); }));
  settle();
  EXPECT_EQ(textOf("wardrobe-strip-worn"), "Wearing Harbour Flyers — home kit");
  EXPECT_EQ(textOf("wardrobe-strip-line"), "6 jerseys");
  auto* swatches = shown("wardrobe-strip-swatches");
  ASSERT_NE(swatches, nullptr);
  // One swatch for each jersey. Only direct children count, so widgets inside a swatch do not
  // raise the number.
  EXPECT_EQ(swatches->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 6);
  grabAsShown(QStringLiteral("wardrobe_strip_1280_dark"));

  // The strip is reused for Ben while a read for Tomas is still out: Tomas's
  // answer, arriving last, must not land under Ben's name.
  strip->setRiderId(kBen);
  EXPECT_TRUE(waitFor([strip] { return strip->wardrobe().has_value(); }));
  // Only one reply is held back. It goes to the next request, the one for kTomas, while the later
  // one for kBen is answered normally.
  backend.stallReplies(kWardrobeRpc, 1);
  strip->setRiderId(kTomas);  // its answer is held back
  settle();
  // Two reads are now out, and the older one will be answered last.
  strip->setRiderId(kBen);
  // The line the strip shows now: the newest card's (the one it replaced goes at the next turn).
  const QList<QLabel*> lines = strip->findChildren<QLabel*>(QStringLiteral("wardrobe-strip-line"));
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_EQ(lines.last()->text(), "Loading the jerseys");
  // A change of rider drops the former wardrobe at once, so its jerseys do not stay under the new
  // name during the load.
  EXPECT_FALSE(strip->wardrobe().has_value());
  EXPECT_TRUE(waitFor([strip] { return strip->wardrobe().has_value(); }));
  settle();
  EXPECT_EQ(textOf("wardrobe-strip-empty"),
            "No jerseys yet. Every team kit you race in hangs here; leader jerseys you win join them.");
  // The stale answer is let go only after the newer one has been shown, which is the order that
  // could overwrite it.
  backend.releaseStalled();
  // Nothing is meant to change, so there is no condition to wait for; the repeated turns give the
  // late reply time to be handled before the check.
  settle();
  pumpEvents();
  settle();
  EXPECT_TRUE(strip->wardrobe()->items.isEmpty()) << "the earlier rider's answer was dropped";

  // A failed load says so.
  backend.failWith(kWardrobeRpc, 400, R"({"code":"P0001","message":"boom"})", 1);
  strip->setRiderId(kTomas);
  EXPECT_TRUE(waitFor([strip] { return strip->failed(); }));
  settle();
  // With no wardrobe to name a worn kit from, the heading falls back to the plain word and the
  // line below tells of the failure.
  EXPECT_EQ(textOf("wardrobe-strip-worn"), "Wardrobe");
  EXPECT_EQ(textOf("wardrobe-strip-line"), "Could not load the jerseys. Open to try again.");
}

// What a screen reader walks: every node of the window, its name, role,
// state and place. The rack is one node named after the jersey in front,
// not a stage of pictures; the tree stays small, and a page at rest answers
// the walk without drawing anything.
int readTree(QAccessibleInterface* node, int depth = 0) {
  // A missing child counts as nothing, and the depth limit ends the walk should a node lead back
  // to one of its parents.
  if (!node || depth > 64) return 0;
  (void)node->text(QAccessible::Name);
  (void)node->text(QAccessible::Description);
  (void)node->role();
  (void)node->state();
  (void)node->rect();
  // Counts the node itself and everything below it, so a leaf gives 1. The values read above are
  // thrown away: asking for them is the point, since an answer might start a repaint or an
  // animation.
  int n = 1;
  for (int i = 0; i < node->childCount(); ++i) n += readTree(node->child(i), depth + 1);
  return n;
}

TEST_F(WardrobeScreenTest, AScreenReaderWalksASmallTreeWhileThePageRests) {
  usePhotoreal();
  signInAs("rider@demo.qorvane.test");
  WardrobeScreen* screen = openWardrobe(std::nullopt);
  // The expected names carry the season, which the visible title leaves out.
  const struct {
    const char* filter;
    const char* front;
  } cases[] = {{"wardrobe-filter-all", "Harbour Flyers — home kit, Season 3"},
               {"wardrobe-filter-won", "Mountains jersey, Season 3"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    click(QString::fromLatin1(c.filter));
    settle();
    // The ticker check needs a page at rest, and a new filter hangs other jerseys that load and
    // sway first.
    restRack();
    WardrobeRack* rack = screen->view()->rack();
    ASSERT_NE(rack, nullptr);
    // Asked for after the filter has changed, so the node belongs to the rack that is shown now.
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(rack);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(QAccessible::Name), QString::fromUtf8(c.front));
    EXPECT_EQ(node->childCount(), 0) << "the hung arts are pictures the rack draws";
    EXPECT_FALSE(FrameTicker::instance().isTicking()) << "the page rests";
    const int nodes = readTree(QAccessible::queryAccessibleInterface(window.get()));
    // The lower bound proves that the walk went into the page; a tree that stopped at the window
    // would also pass the upper one.
    EXPECT_GT(nodes, 10);
    EXPECT_LE(nodes, 40) << "a page of a header, chips, a rack and a panel";
    // The same question as before the walk: had reading a name or a place started an animation,
    // the ticker would run now.
    EXPECT_FALSE(FrameTicker::instance().isTicking()) << "reading the tree starts nothing";
  }
  leavePhotoreal();
}

TEST_F(WardrobeScreenTest, TheWonJerseysHangDrawnOnceAtEveryWidthInBothPalettes) {
  usePhotoreal();
  signInAs("rider@demo.qorvane.test");
  WardrobeScreen* screen = openWardrobe(std::nullopt);
  click("wardrobe-filter-won");
  settle();
  // The body runs once for each rendering, so its checks hold for the width it is given and not
  // just for the last one.
  renderAcross(QStringLiteral("wardrobe_won_photoreal"), 900, [&](int width) {
    SCOPED_TRACE(width);
    // A new width or palette may load plates again, so the rack is brought to rest before each
    // look.
    restRack();
    // Fetched anew each time; a pointer kept from an earlier width could belong to a rack that has
    // been replaced.
    WardrobeRack* rack = screen->view()->rack();
    ASSERT_NE(rack, nullptr);
    EXPECT_EQ(textOf("wardrobe-title"), "Mountains jersey") << "the filter and the jersey stay";
    QWidget* art = rack->artOf(rack->focused());
    // The rack gives a widget for the hung jersey, and the photoreal one is looked for inside it.
    // A null art ends in the assertion below and not in a crash.
    auto* jersey = art ? art->findChild<PhotorealJersey*>() : nullptr;
    ASSERT_NE(jersey, nullptr);
    EXPECT_FALSE(jersey->showsFallback());
    EXPECT_EQ(jersey->framePosition(), 0) << "one frame of the swing: the print and the dots once";
    EXPECT_FALSE(FrameTicker::instance().isTicking());
    // The rack lies wholly within the window: nothing of it is cut.
    const QRect box(rack->mapTo(window.get(), QPoint(0, 0)), rack->size());
    EXPECT_TRUE(window->rect().contains(box));
  });
  leavePhotoreal();
}

}  // namespace
}  // namespace qor::test
