#pragma once

// The team stats pages against the local backend's demo league (Harbour
// Flyers, a club of three squads): built from their routes as the router
// builds them, signed in as the manager or as one of the riders.
#include "app/core/feature/feature_registry.h"
#include "app/core/routing/app_route_def.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/widgets/disclosure/disclosure_memory.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/features/team_stats/state/team_stats_state.h"
#include "app/features/team_stats/views/team_stats_frame.h"
#include "lib/routing/route_location.h"
#include "lib/routing/route_state.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/view_window_fixture.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace qor::test {

inline const QString kHarbourSquadA = QStringLiteral("78000000-0000-4000-8000-000000000001");
inline const QString kHarbourSquadB = QStringLiteral("78000000-0000-4000-8000-000000000002");
inline const char* kDemoManager = "manager@demo.qorvane.test";
inline const char* kDemoRider = "rider@demo.qorvane.test";
inline const QByteArray kServerDown = R"({"code":"XX000","message":"boom","details":null,"hint":null})";

// A team stats view placed in a window of `size` over the demo league, motion
// reduced; faults, stalls and the palette are put back afterwards.
class TeamStatsDemoTest : public ViewWindowTest {
 protected:
  explicit TeamStatsDemoTest(QSize size = {1280, 900}) : size_(size) {}
  void SetUp() override {
    ViewWindowTest::SetUp();
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
    loadDemoLeague();
    openWindow(size_);
  }
  void TearDown() override {
    backend.clearFaults();
    backend.releaseStalled();
    settle();
    closeWindow();
    setPlatformReduceMotionForTesting(std::nullopt);
    QorColors::activate(QorPalette::dark());
    qorThemeChanges().notify();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  // Grabs the window as "<name>_<width>_<light|dark>" at each width, in both
  // palettes, and gives it back its size.
  void grabEverywhere(const QString& name, std::initializer_list<int> widths = {600, 1280}) {
    const QSize size = window->size();
    for (const QorPalette* palette : {&QorPalette::light(), &QorPalette::dark()}) {
      QorColors::activate(*palette);
      qorThemeChanges().notify();
      for (int width : widths) {
        window->resize(width, size.height());
        settle();
        grabAsShown(QStringLiteral("%1_%2_%3").arg(name).arg(width).arg(palette == &QorPalette::dark() ? u"dark" : u"light"));
      }
    }
    window->resize(size);
    settle();
  }

 private:
  QSize size_;
};

class TeamStatsScreenTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    loadDemoLeague();
    TeamStatsMemory::instance().resetForTesting();
    DisclosureMemory::instance().resetForTesting();
    setPlatformReduceMotionForTesting(true);
  }
  void TearDown() override {
    backend.releaseStalled();
    settle();
    closeWindow();
    FeatureRegistry::instance().clear();
    QorColors::activate(QorPalette::dark());
    qorThemeChanges().notify();
    setPlatformReduceMotionForTesting(std::nullopt);
    DisclosureMemory::instance().resetForTesting();
    TeamStatsMemory::instance().resetForTesting();
    leaveDemoLeague();
    FakeBackendServiceTest::TearDown();
  }

  // Builds `location` as the router would, in a window of `size`, and waits
  // until the frame and the page's loader have answered.
  template <class Screen>
  Screen* openPage(const QString& location, const QString& screenName, QSize size) {
    const std::optional<ScreenRequest> found = appScreenRequestForLocation(location);
    const std::optional<routing::RouteLocation> parsed = routing::RouteLocation::parse(location);
    EXPECT_TRUE(found.has_value() && parsed.has_value()) << location.toStdString();
    if (!found || !parsed) return nullptr;
    // The route's arguments ("?squad=...") as the router hands them over.
    routing::RouteState state = routing::RouteState::fromLocation(*parsed);
    state.pattern = found->route;
    const ScreenRequest request = appScreenRequestFor(state);
    EXPECT_EQ(request.screen, screenName);
    if (window) closeWindow();
    openWindow(size);
    QWidget* page = ScreenRegistry::instance().build(request, [](const ScreenRequest&) { return nullptr; });
    auto* screen = qobject_cast<Screen*>(page);
    EXPECT_NE(screen, nullptr);
    if (!screen) return nullptr;
    place(screen);
    EXPECT_TRUE(waitFor([&] { return !screen->frame()->isLoading(); }));
    // The page's own reads follow the frame's: done once none is on its way.
    EXPECT_TRUE(waitFor([&] {
      return shown(QStringLiteral("team-stats-loading")) == nullptr && !skeletonShown() && !replyOnItsWay();
    }));
    settle();
    return screen;
  }
  bool skeletonShown() const {
    for (QWidget* w : allShown(QString()))
      if (dynamic_cast<QorSkeleton*>(w) || dynamic_cast<QorSkeletonRow*>(w)) return true;
    return false;
  }
  static QString withSquad(const char* path, const QString& squad) {
    return QString::fromLatin1(path) + QStringLiteral("?squad=") + QString::fromLatin1(QUrl::toPercentEncoding(squad));
  }
  void usePalette(bool light) {
    QorColors::activate(light ? QorPalette::light() : QorPalette::dark());
    qorThemeChanges().notify();
    settle();
  }
  // The procedures called so far, by name ("fn_squad_power_profile").
  QStringList proceduresCalled() const {
    QStringList names;
    for (const FakeRequest& r : backend.requests())
      if (r.path.startsWith(QStringLiteral("/rest/v1/rpc/"))) names << r.path.mid(13);
    return names;
  }
};

}  // namespace qor::test
