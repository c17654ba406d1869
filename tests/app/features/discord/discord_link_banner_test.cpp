// The manager home's Discord banner: shown to members who can link and have
// not, with the riders online; its remembered place while it loads; its
// reloads on revisits; "Connect" leads to the settings.
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/widgets/page_revisit.h"
#include "app/features/discord/models/discord_link_texts.h"
#include "app/features/discord/views/discord_link_banner.h"
#include "lib/routing/router.h"
#include "tests/app/features/signed_in_router.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/fake_backend/fake_discord.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// Only a count of exactly 1 takes the singular; 0 takes the plural like 2 does. The banner itself
// leaves the line empty at 0, as the cases further down expect.
TEST(DiscordLinkTextsTest, TheOnlineLineCountsRiders) {
  EXPECT_EQ(onlineLine(1), QStringLiteral("1 rider online on the Qorvane Dizuro Discord right now"));
  EXPECT_EQ(onlineLine(2), QStringLiteral("2 riders online on the Qorvane Dizuro Discord right now"));
  EXPECT_EQ(onlineLine(0), QStringLiteral("0 riders online on the Qorvane Dizuro Discord right now"));
}

// The callbacks of every banner a test opens append to the same two lists, `told` and `sizes`, so
// a test that opens several must clear them or count on the earlier entries.
class DiscordLinkBannerTest : public ViewWindowTest {
 protected:
  // Calls FakeBackendServiceTest directly, so nothing that ViewWindowTest::SetUp might add runs
  // here; the window is opened by hand once the demo league is loaded.
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    loadDemoLeague();
    openWindow({900, 600});
  }
  // The window closes while the backend and the demo league are still there. The dark palette is
  // put back because the settings test ends on the light one.
  void TearDown() override {
    closeWindow();
    clock.advance(std::chrono::seconds(1));
    QorColors::activate(QorPalette::dark());
    leaveDemoLeague();
    FakeBackendServiceTest::TearDown();
  }
  // Overwrites `banner`, so a test deletes the previous one before opening the next. The callbacks
  // hold `this`.
  DiscordLinkBanner* open(bool reserve = false) {
    DiscordLinkBannerInputs inputs;
    inputs.reserve = reserve;
    // Answers 90 for whatever it is asked, standing in for the height the home remembers.
    inputs.heightFor = [](double, double) -> std::optional<double> { return 90.0; };
    inputs.onShown = [this](bool shown) { told << shown; };
    inputs.onSize = [this](QSize size, double) { sizes << size; };
    banner = place(new DiscordLinkBanner(std::move(inputs)));
    return banner;
  }
  // Counts the link reads logged so far, so tests compare it with a count taken earlier.
  qsizetype reads() const { return rpcRequests(QStringLiteral("fn_discord_my_link")).size(); }

  DiscordLinkBanner* banner = nullptr;
  QList<bool> told;
  QList<QSize> sizes;
};

TEST_F(DiscordLinkBannerTest, AsksMembersWhoHaveNotLinkedAndCountsTheRidersOnline) {
  // With 0 riders online the banner still shows but its online line is empty; the manager gets no
  // banner even with 12 online.
  const struct {
    const char* email;
    QJsonValue online;
    bool shown;
    QString onlineText;
  } cases[] = {
      {"rider@demo.qorvane.test", 12, true, QStringLiteral("12 riders online on the Qorvane Dizuro Discord right now")},
      {"rider@demo.qorvane.test", 1, true, QStringLiteral("1 rider online on the Qorvane Dizuro Discord right now")},
      {"rider@demo.qorvane.test", 0, true, QString()},
      {"manager@demo.qorvane.test", 12, false, QString()},
  };
  for (const auto& c : cases) {
    // The count is in place before the banner opens, so its first load already reads this case's
    // number.
    backend.setTable(QStringLiteral("discord_server"),
                     QJsonArray{QJsonObject{{"live", true}, {"online_count", c.online}, {"guild_id", "1"}}});
    signInAs(c.email);
    told.clear();
    open();
    ASSERT_TRUE(waitFor([&] { return banner->loaded(); })) << c.email;
    settle();
    // Compares the whole list, so a second call to `onShown`, even with the same value, fails the
    // case.
    EXPECT_EQ(told, QList<bool>{c.shown}) << c.email;
    EXPECT_EQ(shown(QStringLiteral("discord-link-banner")) != nullptr, c.shown) << c.email;
    if (c.shown) {
      EXPECT_EQ(textOf("discord-banner-text"), discordBannerMessage());
    }
    EXPECT_EQ(textOf("discord-banner-online"), c.onlineText) << c.email;
    delete banner;
    run(SupabaseService::client().auth().signOut());
  }
}

TEST_F(DiscordLinkBannerTest, HoldsItsPlaceWhileLoadingAndHidesQuietlyOnAFailure) {
  signInAs("rider@demo.qorvane.test");
  // Holding the reply back keeps the banner in its loading state long enough to look at the
  // placeholder.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_discord_my_link"));
  open(true);
  settle();
  EXPECT_NE(shown(QStringLiteral("discord-banner-placeholder")), nullptr);
  EXPECT_NE(shown(QStringLiteral("discord-banner-reserved")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("discord-banner-connect")), nullptr) << "no Connect on the placeholder";
  backend.clearFaults();
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return banner->loaded(); }));
  EXPECT_EQ(told, QList<bool>{true});
  delete banner;

  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_discord_my_link"), 500, R"({"message":"down"})");
  open(true);
  // `loaded()` turns true after a failed read too, so it means the attempt is over;
  // `lastLoadedAt()` below is what tells success apart.
  ASSERT_TRUE(waitFor([&] { return banner->loaded(); }));
  settle();
  EXPECT_FALSE(banner->isVisible());
  // The single `true` is left from the first banner; a call from the failed one would make the
  // list two long.
  EXPECT_EQ(told, QList<bool>{true}) << "a failed load tells the home nothing";
  EXPECT_FALSE(PageRevisit::of(banner)->lastLoadedAt()) << "the page stays not loaded";
  backend.clearFaults();
}

TEST_F(DiscordLinkBannerTest, AShownBannerReadsAgainOnEveryRevisitAndGoesOnceLinked) {
  signInAs("rider@demo.qorvane.test");
  open();
  ASSERT_TRUE(waitFor([&] { return banner->bannerShown(); }));
  const qsizetype before = reads();
  banner->onPageRevisited();  // within 60 s of the load
  settle();
  EXPECT_EQ(reads(), before + 1);
  // Changes only the backend; the banner learns of the link from the read its next revisit makes.
  fakeCompleteDiscordLink(backend, QStringLiteral("60000000-0000-4000-8000-000000000002"), QStringLiteral("tomas.r"));
  banner->onPageRevisited();
  ASSERT_TRUE(waitFor([&] { return !banner->bannerShown(); }));
  settle();
  EXPECT_FALSE(banner->isVisible());
  banner->onPageRevisited();  // hidden and fresh: no read
  settle();
  // One read came from each of the first two revisits, so a third read would give before + 3.
  EXPECT_EQ(reads(), before + 2);
}

// "Connect" leads to the settings, where the link card is.
TEST_F(DiscordLinkBannerTest, ConnectGoesToTheSettings) {
  useSignedInAppRouter(QStringLiteral("/"));
  // Clears the test router on every way out, including an early return from a failed ASSERT.
  const auto router = qScopeGuard([] { setAppRouterForTesting(nullptr); });
  signInAs("rider@demo.qorvane.test");
  open();
  ASSERT_TRUE(waitFor([&] { return banner->bannerShown(); }));
  settle();
  clock.advance(std::chrono::milliseconds(600));
  settle();
  EXPECT_FALSE(sizes.isEmpty()) << "the measured size goes to the home";
  // Three widths in two palettes give six pictures, such as discord_link_banner_600_dark. The loop
  // ends at 1400 in light, which is the state the click below happens in.
  for (int width : {600, 900, 1400}) {
    window->resize(width, 400);
    for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
      QorColors::activate(*palette);
      qorThemeChanges().notify();
      settle();
      grabAsShown(QStringLiteral("discord_link_banner_%1_%2").arg(width).arg(palette == &QorPalette::dark() ? "dark" : "light"));
    }
  }
  click(QStringLiteral("discord-banner-connect"));
  settle();
  EXPECT_EQ(appRouter().currentLocation(), QStringLiteral("/settings"));
  EXPECT_EQ(QorModal::topmost(window.get()), nullptr) << "no sheet of its own";
}

}  // namespace
}  // namespace qor::test
