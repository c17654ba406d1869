// The race tools hub at "/race-tools": each tile opens its tool, and a tool
// the league admin switched off stays in the list, greyed, and opens nothing.
#include "app/core/config/app_flags.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/routing/app_router.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/race_tools/screens/race_tools_screen.h"
#include "lib/routing/router_view.h"
#include "tests/app/core/routing/app_routing_test_support.h"
#include "tests/app/features/economy/economy_view_fixture.h"

#include <QDir>
#include <QLabel>

namespace qor {
// Declared in qor itself, outside the unnamed namespace: inside it the name would get internal
// linkage and the call in SetUp would find no definition.
void installRaceToolsFeature(FeatureRegistry& registry);

namespace {

// The parameter is the window width in pixels. The tests also derive from it which palette to use
// and how many lines a subtitle may take, both split at 1000.
class RaceToolsScreenTest : public test::EconomyViewTest, public ::testing::WithParamInterface<int> {
 protected:
  // The registry is process-wide, so it is emptied before the feature is installed: what an
  // earlier test registered must not add to these routes.
  void SetUp() override {
    EconomyViewTest::SetUp();
    FeatureRegistry::instance().clear();
    installRaceToolsFeature(FeatureRegistry::instance());
    window->resize(GetParam(), 900);
  }
  // The window goes first because its RouterView holds a pointer to the app router, which is
  // withdrawn next. Flag overrides and the palette are global too, and left as they are they would
  // carry over into the next test.
  void TearDown() override {
    window.reset();
    setAppRouterForTesting(nullptr);
    FeatureRegistry::instance().clear();
    AppFlags::debugOverrides().clear();
    QorColors::activate(QorPalette::dark());
    EconomyViewTest::TearDown();
  }
  // Set flags and palette before calling this, since the hub is built here. A failed ASSERT leaves
  // only this helper; the test itself runs on.
  void openHub() {
    test::useSignedInAppRouter(QStringLiteral("/race-tools"));
    place(new routing::RouterView(&appRouter(), window.get()));
    ASSERT_TRUE(waitFor([&] { return shown<RaceToolsScreen>("race-tools-screen") != nullptr; }));
    settle();
  }
  // Sends a real mouse click instead of calling a handler, so a disabled tile meets the same event
  // as an enabled one.
  void tap(const QString& key) {
    auto* target = shown<TapTarget>(key);
    ASSERT_TRUE(target) << key.toStdString();
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    settle();
  }
  // A label that is not shown gives an empty string, so the comparison in the test fails with a
  // readable message instead of a null access.
  QString subtitle(const QString& key) const {
    auto* label = shown<QLabel>(key + "-subtitle");
    return label ? label->text() : QString();
  }
  // Saves a picture for a person to look at; nothing is compared with it. The name carries width
  // and theme, such as race_tools_on_600_light.png, so the runs do not overwrite each other.
  void snapshot(const QString& name) {
    settle();
    const QString dir = QDir::temp().filePath(QStringLiteral("races_png"));
    QDir().mkpath(dir);
    window->grab().save(dir + QStringLiteral("/%1_%2_%3.png")
                                  .arg(name)
                                  .arg(GetParam())
                                  .arg(QorColors::isDark() ? QStringLiteral("dark") : QStringLiteral("light")));
  }
};

TEST_P(RaceToolsScreenTest, EveryTileOpensItsTool) {
  AppFlags::debugOverrides()[AppFlag::dsLive] = true;
  AppFlags::debugOverrides()[AppFlag::briefingRoom] = true;
  // Light at 600 and dark at 1280; the switched-off test has it the other way round, so together
  // they draw both widths in both themes.
  QorColors::activate(GetParam() < 1000 ? QorPalette::light() : QorPalette::dark());
  openHub();
  EXPECT_EQ(textOf("race-tools-title"), "Race Tools");
  EXPECT_EQ(subtitle("race-tools-hud"),
            "Your numbers, your gap and the DS\u2019s calls in big type \u2014 beside Zwift. Practise on the demo race.");
  snapshot("race_tools_on");
  const std::pair<const char*, const char*> cases[] = {
      {"race-tools-cockpit", "/race-live/practice"},
      {"race-tools-hud", "/race-live/practice/rider"},
      {"race-tools-briefing", "/next-race"},
      {"race-tools-radio", "/settings/race-radio"},
      {"race-tools-deck", "/settings/race-radio/pair-deck"},
  };
  // One list of these five tiles: the call keys are the race radio's to open.
  int tiles = 0;
  // isVisibleTo asks whether the tile would show if the window did, so the window need not be on
  // screen. Subtitles share the name prefix but are QLabels, which findChildren leaves out here.
  for (TapTarget* t : window->findChildren<TapTarget*>())
    tiles += t->isVisibleTo(window.get()) && t->objectName().startsWith(QStringLiteral("race-tools-"));
  EXPECT_EQ(tiles, 5);
  EXPECT_FALSE(shown("race-tools-call-keys"));
  for (const auto& [key, route] : cases) {
    tap(QString::fromLatin1(key));
    ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation() == QString::fromLatin1(route); }))
        << key << " -> " << appRouter().currentLocation().toStdString();
    // Back to the hub after each case: tap looks for the next tile among the shown widgets.
    test::run(appRouter().pop());
    ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation() == "/race-tools"; })) << key;
  }
}

TEST_P(RaceToolsScreenTest, SwitchedOffToolsAreGreyedAndOpenNothing) {
  AppFlags::debugOverrides()[AppFlag::dsLive] = false;
  AppFlags::debugOverrides()[AppFlag::briefingRoom] = false;
  QorColors::activate(GetParam() < 1000 ? QorPalette::dark() : QorPalette::light());
  openHub();
  snapshot("race_tools_off");
  for (const char* key : {"race-tools-cockpit", "race-tools-hud", "race-tools-briefing"}) {
    auto* target = shown<TapTarget>(QString::fromLatin1(key));
    ASSERT_TRUE(target) << key;
    EXPECT_FALSE(target->isEnabled()) << key;
    EXPECT_FALSE(target->isTappable()) << key;
    EXPECT_EQ(subtitle(QString::fromLatin1(key)), "Switched off by the league admin (Admin \u2192 System \u2192 Switches).");
    // Being disabled is not proof enough: the click is made all the same and the location must
    // stay on the hub.
    tap(QString::fromLatin1(key));
    EXPECT_EQ(appRouter().currentLocation(), "/race-tools") << key;
  }
  // Race radio and the Stream Deck have no switch.
  tap(QStringLiteral("race-tools-radio"));
  ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation() == "/settings/race-radio"; }));
}

// A tile is as tall as its title and wrapped subtitle at the width it gets,
// never the height the subtitle would need at a few words a line.
TEST_P(RaceToolsScreenTest, TilesAreAsTallAsTheirTextAtTheirWidth) {
  AppFlags::debugOverrides()[AppFlag::dsLive] = true;
  openHub();
  for (const char* key : {"race-tools-cockpit", "race-tools-hud", "race-tools-radio"}) {
    SCOPED_TRACE(key);
    auto* tile = shown<TapTarget>(key);
    ASSERT_TRUE(tile);
    auto* subtitle = shown<QLabel>(QString::fromLatin1(key) + "-subtitle");
    ASSERT_TRUE(subtitle);
    // The narrow window may wrap the subtitle to three lines, the wide one must fit it on one.
    // With a line spacing of 16 the limits are 3 * 16 + 2 = 50 and 18 pixels.
    const int lines = GetParam() < 1000 ? 3 : 1;
    const int textHeight = subtitle->heightForWidth(subtitle->width());
    EXPECT_LE(textHeight, lines * subtitle->fontMetrics().lineSpacing() + 2);
    EXPECT_GE(tile->height(), 44);
    EXPECT_LE(tile->height(), textHeight + 70) << "no empty band above and below the text";
    // The label's corner is mapped into the tile's own coordinates, because rect() starts at 0,0;
    // a text cut off at an edge fails the next check.
    const QRect inTile(subtitle->mapTo(tile, QPoint(0, 0)), subtitle->size());
    EXPECT_TRUE(tile->rect().contains(inTile));
  }
}

// One width on either side of the 1000 split, so both outcomes of each width check above are run.
INSTANTIATE_TEST_SUITE_P(Widths, RaceToolsScreenTest, ::testing::Values(600, 1280));

}  // namespace
}  // namespace qor
