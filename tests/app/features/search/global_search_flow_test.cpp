// The search end to end: the real module and shell over the local backend
// with the demo league, opened from the sidebar field, the rail item and
// the keyboard shortcut, as a rider of Harbour Flyers.
#include "app/core/feature/screen_registry.h"
#include "app/core/navigation/app_mode.h"
#include "app/core/routing/app_router.h"
#include "app/core/shell/shell_services.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/disclosure/disclosure_memory.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/race_plan/race_plan_api.h"
#include "app/features/race_review/race_review_api.h"
#include "app/features/stage_lineups/stage_lineups_api.h"
#include "lib/routing/route_location.h"
#include "lib/routing/router.h"
#include "tests/app/features/module_app_fixture.h"
#include "tests/app/features/signed_in_router.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>

namespace qor::test {
namespace {

using namespace std::chrono_literals;

const QString kTeammate = QStringLiteral("60000000-0000-4000-8000-000000000001");  // Mara Lind
const QString kRidgeRunners = QStringLiteral("30000000-0000-4000-8000-000000000002");

class GlobalSearchFlowTest : public ModuleAppTest {
 protected:
  // The pages the hits open fold their sections as if never opened before.
  void SetUp() override {
    ModuleAppTest::SetUp();
    DisclosureMemory::instance().resetForTesting();
  }
  void TearDown() override {
    settle();
    closeApp();
    DisclosureMemory::instance().resetForTesting();
    ModuleAppTest::TearDown();
  }

  routing::Router& router() { return appRouter(); }
  QLineEdit* field() const { return shown<QLineEdit>(QStringLiteral("global-search-field")); }
  bool searchOpen() const { return window && AdaptiveSheet::topmostIn(window.get()) && field(); }
  void closeLayers() {
    for (int i = 0; i < 4 && topLayer(); ++i) {
      topLayer()->close();
      clock.advance(400ms);
      settle();
    }
  }
  void press(const QString& name) {
    auto* target = shown<TapTarget>(name);
    ASSERT_NE(target, nullptr) << name.toStdString();
    QTest::mouseClick(target, Qt::LeftButton);
    settle();
  }
  // Types as a user does, a key at a time.
  void typeKeys(const QString& text) {
    ASSERT_NE(field(), nullptr);
    QTest::keyClicks(field(), text);
    settle();
  }
  QWidget* hitRow(const QString& prefix) const {
    for (QWidget* w : window->findChildren<QWidget*>())
      if (w->isVisible() && w->objectName().startsWith(QStringLiteral("global-search-hit-") + prefix)) return w;
    return nullptr;
  }
  bool unregisteredScreenShown() const {
    for (QWidget* p : window->findChildren<QWidget*>(QStringLiteral("unregistered-screen")))
      if (p->isVisible()) return true;
    return false;
  }
};

TEST_F(GlobalSearchFlowTest, FindsATeammateATeamAStageAndARaceFromEveryWayIn) {
  signInAs("rider@demo.qorvane.test");
  useSignedInAppRouter(QStringLiteral("/"));
  openWindow(QSize(1280, 900));
  showAppRouter();
  ASSERT_TRUE(waitFor([this] { return shown(QStringLiteral("shell-sidebar-search")) != nullptr; }));

  // The sidebar field; Enter straight after typing, before the pause is over,
  // searches at once and opens the teammate.
  press(QStringLiteral("shell-sidebar-search"));
  ASSERT_TRUE(waitFor([this] { return searchOpen(); }));
  EXPECT_TRUE(field()->hasFocus());
  typeKeys(QStringLiteral("mara l"));
  QTest::keyClick(field(), Qt::Key_Return);
  ASSERT_TRUE(waitFor([this] { return !searchOpen(); }));
  const auto atRider = routing::RouteLocation::parse(location());
  ASSERT_TRUE(atRider) << location().toStdString();
  EXPECT_EQ(atRider->path(), QStringLiteral("/peloton"));
  EXPECT_EQ(atRider->queryValue(u"rider"), kTeammate) << location().toStdString();
  EXPECT_FALSE(unregisteredScreenShown());
  // The peloton opens the rider's sheet over it.
  EXPECT_TRUE(waitFor([this] { return shown(QStringLiteral("rider-detail-sheet")) != nullptr; }));
  closeLayers();

  // The keyboard shortcut; the team row, clicked, replaces the location.
  QTest::keyClick(window.get(), Qt::Key_K, Qt::ControlModifier);
  ASSERT_TRUE(waitFor([this] { return searchOpen(); }));
  typeKeys(QStringLiteral("RIDGE"));
  ASSERT_TRUE(waitFor([this] { return hitRow(QStringLiteral("/peloton?team=")) != nullptr; }));
  EXPECT_EQ(textOf(QStringLiteral("global-search-empty")), QString());
  QTest::mouseClick(hitRow(QStringLiteral("/peloton?team=") + kRidgeRunners), Qt::LeftButton);
  ASSERT_TRUE(waitFor([this] { return !searchOpen(); }));
  EXPECT_EQ(location(), QStringLiteral("/peloton?team=") + kRidgeRunners);
  EXPECT_FALSE(router().canPop()) << "a peloton route replaces the location";
  closeLayers();

  // The rail's item at a medium width; a stage is pushed over the page.
  window->resize(800, 900);
  ASSERT_TRUE(waitFor([this] { return shown(QStringLiteral("rail-search")) != nullptr; }));
  const QString before = location();
  press(QStringLiteral("rail-search"));
  ASSERT_TRUE(waitFor([this] { return searchOpen(); }));
  typeKeys(QStringLiteral("stage 1"));
  ASSERT_TRUE(waitFor([this] { return hitRow(QStringLiteral("/stage/")) != nullptr; }));
  QWidget* stageRow = hitRow(QStringLiteral("/stage/"));
  const QString stageRoute = stageRow->objectName().mid(QStringLiteral("global-search-hit-").size());
  QTest::mouseClick(stageRow, Qt::LeftButton);
  ASSERT_TRUE(waitFor([this, stageRoute] { return location() == stageRoute; })) << location().toStdString();
  EXPECT_FALSE(unregisteredScreenShown());
  EXPECT_TRUE(router().canPop()) << "a stage page is pushed on top";
  router().popOr(before);
  ASSERT_TRUE(waitFor([this, before] { return location() == before; }));

  // A weekday open race, pushed too.
  QTest::keyClick(window.get(), Qt::Key_K, Qt::ControlModifier);
  ASSERT_TRUE(waitFor([this] { return searchOpen(); }));
  typeKeys(QStringLiteral("tempo"));
  ASSERT_TRUE(waitFor([this] { return hitRow(QStringLiteral("/race/")) != nullptr; }));
  QWidget* raceRow = hitRow(QStringLiteral("/race/"));
  const QString raceRoute = raceRow->objectName().mid(QStringLiteral("global-search-hit-").size());
  QTest::mouseClick(raceRow, Qt::LeftButton);
  ASSERT_TRUE(waitFor([this, raceRoute] { return location() == raceRoute; })) << location().toStdString();
  EXPECT_FALSE(unregisteredScreenShown());
  EXPECT_TRUE(router().canPop());
  router().popOr(before);
  ASSERT_TRUE(waitFor([this, before] { return location() == before; }));

  // The cancelled weekday race is never listed: nothing matches, and the
  // hint quotes the trimmed text.
  QTest::keyClick(window.get(), Qt::Key_K, Qt::ControlModifier);
  ASSERT_TRUE(waitFor([this] { return searchOpen(); }));
  typeKeys(QStringLiteral("  frosty  "));
  ASSERT_TRUE(waitFor([this] { return textOf(QStringLiteral("global-search-empty")).startsWith(u"Nothing"); }));
  EXPECT_EQ(textOf(QStringLiteral("global-search-empty")), QStringLiteral("Nothing matches \"frosty\"."));
}

// Enter opens the first hit in league mode as in manager mode: with the
// weekday race the only hit, whether Enter comes once the hits show or
// straight after typing.
TEST_F(GlobalSearchFlowTest, EnterOpensTheFirstHitInLeagueModeToo) {
  signInAs("manager@demo.qorvane.test");
  run(AppModeService::instance().set(AppMode::league));
  const auto manager = qScopeGuard([this] { run(AppModeService::instance().set(AppMode::manager)); });
  useSignedInAppRouter(QStringLiteral("/league"));
  openWindow(QSize(1280, 900));
  showAppRouter();
  ASSERT_TRUE(waitFor([this] { return shown(QStringLiteral("shell-sidebar-search")) != nullptr; }));
  for (const bool waitForHits : {true, false}) {
    SCOPED_TRACE(waitForHits ? "once the hits show" : "straight after typing");
    ASSERT_TRUE(waitFor([this] { return location() == QStringLiteral("/league"); })) << location().toStdString();
    press(QStringLiteral("shell-sidebar-search"));
    ASSERT_TRUE(waitFor([this] { return searchOpen(); }));
    typeKeys(QStringLiteral("midweek tempo"));
    if (waitForHits) {
      ASSERT_TRUE(waitFor([this] { return hitRow(QStringLiteral("/race/")) != nullptr; }));
      EXPECT_EQ(hitRow(QStringLiteral("/peloton")), nullptr) << "the race is the first hit";
      EXPECT_EQ(hitRow(QStringLiteral("/stage/")), nullptr);
    }
    QTest::keyClick(field(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([this] { return !searchOpen(); }));
    EXPECT_TRUE(location().startsWith(QStringLiteral("/race/"))) << location().toStdString();
    EXPECT_FALSE(unregisteredScreenShown());
    router().popOr(QStringLiteral("/league"));
  }
}

// The team gallery has its page at "/gallery": the team site's media card
// has no "See all", and the search finds the page by what it holds.
TEST_F(GlobalSearchFlowTest, TheGalleryPageIsReachedFromTheSearch) {
  signInAs("manager@demo.qorvane.test");
  useSignedInAppRouter(QStringLiteral("/team-site"));
  openWindow(QSize(1280, 900));
  showAppRouter();
  ASSERT_TRUE(waitFor([this] { return location() == QStringLiteral("/team-site"); }));
  settle();
  EXPECT_EQ(shown(QStringLiteral("media-gallery-see-all")), nullptr);

  for (const char* query : {"gallery", "photos"}) {
    SCOPED_TRACE(query);
    QTest::keyClick(window.get(), Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([this] { return searchOpen(); }));
    typeKeys(QString::fromLatin1(query));
    ASSERT_TRUE(waitFor([this] { return hitRow(QStringLiteral("/gallery")) != nullptr; }));
    EXPECT_NE(shown(QStringLiteral("global-search-section-page")), nullptr);
    QTest::mouseClick(hitRow(QStringLiteral("/gallery")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return location() == QStringLiteral("/gallery"); })) << location().toStdString();
    ASSERT_TRUE(waitFor([this] { return shown(QStringLiteral("gallery-screen")) != nullptr; }));
    EXPECT_FALSE(unregisteredScreenShown());
    router().popOr(QStringLiteral("/team-site"));
    ASSERT_TRUE(waitFor([this] { return location() == QStringLiteral("/team-site"); }));
  }
}

}  // namespace
}  // namespace qor::test
