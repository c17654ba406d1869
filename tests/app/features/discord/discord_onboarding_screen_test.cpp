// The last onboarding step at "/onboarding/discord" through the router,
// against the demo league's Discord: who sees the link step, the 8 s limit
// on the status read, linking from it and the ways home.
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/features/discord/screens/discord_link_install.h"
#include "app/features/discord/screens/discord_onboarding_screen.h"
#include "lib/ui/url_launcher.h"
#include "tests/app/features/auth/auth_e2e_fixture.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/fake_backend/fake_discord.h"
#include "tests/support/fake_backend/fake_procedures.h"

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// Signs a demo account in on the fake backend, sends the router to the step and judges the result
// by the route reached and the widgets shown. A test that needs a special case changes the
// backend's tables or stalls its replies before toStep, so the change is in place when the step
// reads the link status. Limits and polls are then driven with clock.advance, while settle and
// waitFor let the replies and the repaint land. Addresses the step opens are recorded by launcher,
// and the link itself is completed directly in the backend.
class DiscordOnboardingTest : public AuthE2eTest {
 protected:
  void SetUp() override {
    AuthE2eTest::SetUp();
    backend.useStandaloneDefaults();
    // The area is installed and the launcher set only once the league has loaded: a failed load
    // returns from SetUp here.
    ASSERT_TRUE(loadFakeDemoLeague(backend).ok);
    installDiscordLinkArea(FeatureRegistry::instance());
    setUrlLauncherForTesting(&launcher);
  }
  void TearDown() override {
    // The launcher is a member of this fixture, so the global pointer to it is cleared before the
    // fixture goes.
    setUrlLauncherForTesting(nullptr);
    // The active palette is global and outlives a test, and two tests below switch it.
    QorColors::activate(QorPalette::dark());
    AuthE2eTest::TearDown();
  }
  // Signed in as a demo account, on the Discord step (or sent on from it).
  void toStep(const char* email) {
    run(SupabaseService::client().auth().signInWithPassword(QString::fromLatin1(email), QStringLiteral("demo-league")));
    settle();
    appRouter().go(QStringLiteral("/onboarding/discord"));
    settle();
  }
  DiscordOnboardingScreen* screen() const {
    // Null while the step is not on show, hence the `screen() &&` in the waits that follow a
    // navigation.
    return shown<DiscordOnboardingScreen>(QStringLiteral("discord-onboarding-screen"));
  }
  void tap(const QString& name) {
    auto* button = shown<QAbstractButton>(name);
    // A failed ASSERT returns from tap only; the calling test runs on.
    ASSERT_NE(button, nullptr) << name.toStdString();
    button->click();
  }

  RecordingUrlLauncher launcher;
};

TEST_F(DiscordOnboardingTest, ALinkedMemberGoesStraightHome) {
  toStep("manager@demo.qorvane.test");
  EXPECT_TRUE(waitForLocation(QStringLiteral("/")));
  EXPECT_EQ(shown(QStringLiteral("onboarding-discord-panel")), nullptr);
}

TEST_F(DiscordOnboardingTest, AStatusReadSlowerThanEightSecondsGoesHome) {
  // Stalled before sign-in, so the first status read already hangs.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_discord_my_link"));
  toStep("rider@demo.qorvane.test");
  ASSERT_NE(screen(), nullptr);
  EXPECT_FALSE(screen()->ready());
  EXPECT_NE(shown(QStringLiteral("onboarding-discord-spinner")), nullptr);
  // 7900 ms is just short of the limit and must leave the route alone; the next 200 ms make 8100
  // and cross it.
  clock.advance(std::chrono::milliseconds(7900));
  settle();
  EXPECT_EQ(path(), QStringLiteral("/onboarding/discord"));
  clock.advance(std::chrono::milliseconds(200));
  EXPECT_TRUE(waitForLocation(QStringLiteral("/")));
  backend.clearFaults();
  // Lets the held replies finish after the screen has moved on, before the teardown.
  backend.releaseStalled();
  settle();
}

TEST_F(DiscordOnboardingTest, DiscordNotLiveGoesHome) {
  backend.setTable(QStringLiteral("discord_server"), QJsonArray{});
  toStep("rider@demo.qorvane.test");
  EXPECT_TRUE(waitForLocation(QStringLiteral("/")));
}

TEST_F(DiscordOnboardingTest, LinkingFromTheStepShowsTheNameAndContinuesHome) {
  toStep("rider@demo.qorvane.test");
  ASSERT_TRUE(waitFor([&] { return screen() && screen()->ready(); }));
  settle();
  EXPECT_NE(shown(QStringLiteral("onboarding-discord-why")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("discord-title")), nullptr) << "no title of the card's own";
  // Three widths in two palettes give six images, taken while the step still offers the link.
  for (int width : {600, 900, 1400}) {
    window->resize(width, 760);
    for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
      QorColors::activate(*palette);
      qorThemeChanges().notify();
      settle();
      grabAsShownToPng(window.get(),
                       QStringLiteral("discord_onboarding_%1_%2").arg(width).arg(palette == &QorPalette::dark() ? "dark" : "light"),
                       [this] { settle(); });
    }
  }
  tap(QStringLiteral("discord-connect-btn"));
  settle();
  ASSERT_EQ(launcher.opened().size(), 1);
  EXPECT_EQ(launcher.opened()[0].path(), QStringLiteral("/functions/v1/discord-link"));
  fakeCompleteDiscordLink(backend, QStringLiteral("60000000-0000-4000-8000-000000000002"), QStringLiteral("tomas.r"));
  // One poll interval of the waiting card: this read is the first that can find the link completed
  // above.
  clock.advance(std::chrono::seconds(3));
  ASSERT_TRUE(waitFor([&] { return screen()->connectedName().has_value(); }));
  settle();
  EXPECT_EQ(screen()->connectedName(), QStringLiteral("tomas.r"));
  EXPECT_EQ(shown<QLabel>(QStringLiteral("onboarding-discord-connected"))->text(), QStringLiteral("Connected as tomas.r"));
  // Once linked, the step offers Continue in place of the way to skip.
  EXPECT_EQ(shown(QStringLiteral("onboarding-discord-later")), nullptr);
  tap(QStringLiteral("onboarding-discord-continue"));
  EXPECT_TRUE(waitForLocation(QStringLiteral("/")));
}

TEST_F(DiscordOnboardingTest, TheStepFollowsAPaletteSwitch) {
  toStep("rider@demo.qorvane.test");
  ASSERT_TRUE(waitFor([&] { return screen() && screen()->ready(); }));
  settle();
  const auto colourOf = [this](const char* key) {
    QWidget* w = shown(QString::fromLatin1(key));
    // A missing widget gives an invalid QColor, so the comparison fails with a message where a
    // null pointer would crash.
    return w ? w->palette().color(QPalette::WindowText) : QColor();
  };
  // Light, dark, light crosses the switch in both directions on one living screen, so a colour set
  // only at construction would show up as stale.
  for (const QorPalette* palette : {&QorPalette::light(), &QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    qorThemeChanges().notify();
    settle();
    SCOPED_TRACE(palette->isDark() ? "dark" : "light");
    EXPECT_EQ(colourOf("onboarding-discord-title"), QorColors::textPrimary());
    EXPECT_EQ(colourOf("onboarding-discord-why"), QorColors::textSecondary());
    EXPECT_EQ(colourOf("onboarding-sign-out"), QorColors::textMuted());
  }
}

TEST_F(DiscordOnboardingTest, LaterGoesHomeAndSignOutLeaves) {
  toStep("rider@demo.qorvane.test");
  ASSERT_TRUE(waitFor([&] { return screen() && screen()->ready(); }));
  auto* later = shown<QAbstractButton>(QStringLiteral("onboarding-discord-later"));
  ASSERT_NE(later, nullptr);
  EXPECT_GE(later->minimumSize().width(), 44) << "a full tap target";
  tap(QStringLiteral("onboarding-discord-later"));
  EXPECT_TRUE(waitForLocation(QStringLiteral("/")));

  // Skipping links nothing, so the same account can open the step again.
  appRouter().go(QStringLiteral("/onboarding/discord"));
  ASSERT_TRUE(waitFor([&] { return screen() && screen()->ready(); }));
  tap(QStringLiteral("onboarding-sign-out"));
  EXPECT_TRUE(waitForLocation(QStringLiteral("/login")));
}

}  // namespace
}  // namespace qor::test
