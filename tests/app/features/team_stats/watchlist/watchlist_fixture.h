#pragma once

#include "app/core/feature/feature_registry.h"
#include "app/core/routing/app_route_def.h"
#include "app/core/routing/app_router.h"
#include "app/core/team/watchlist_service.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/signed_in_router.h"
#include "tests/app/features/view_window_fixture.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor {
void installTeamStatsFeature(FeatureRegistry&);
}

namespace qor::test {

// The demo league's Harbour Flyers and the riders its staff watch (Greta
// Larsen with a note, Sami Petit, Yara Jansen), and a free agent nobody
// watches (Tove Berg).
inline const QString kFlyers = QStringLiteral("30000000-0000-4000-8000-000000000001");
inline const QString kGreta = QStringLiteral("50000000-0000-4000-8000-000000000006");
inline const QString kSami = QStringLiteral("50000000-0000-4000-8000-000000000012");
inline const QString kYara = QStringLiteral("50000000-0000-4000-8000-000000000018");
inline const QString kTove = QStringLiteral("50000000-0000-4000-8000-000000000030");
inline const QString kWatchlistTable = QStringLiteral("/rest/v1/rider_watchlist");

// The team stats area installed over the demo league, in an offscreen window.
class WatchlistTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    FeatureRegistry::instance().clear();
    installTeamStatsFeature(FeatureRegistry::instance());
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
  }
  void TearDown() override {
    backend.clearFaults();
    backend.releaseStalled();
    settle();
    closeWindow();
    setAppRouterForTesting(nullptr);
    watchRiderButton() = nullptr;
    FeatureRegistry::instance().clear();
    setPlatformReduceMotionForTesting(std::nullopt);
    QorColors::activate(QorPalette::dark());
    qorThemeChanges().notify();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  // The rows the backend holds for the team and rider.
  QJsonArray rowsOf(const QString& team, const QString& rider) const {
    QJsonArray rows;
    for (const QJsonValue& v : backend.table(QStringLiteral("rider_watchlist")))
      if (v.toObject().value("team_id").toString() == team && v.toObject().value("rider_id").toString() == rider)
        rows.append(v);
    return rows;
  }
  // The writes (inserts and deletes) sent to the watchlist table.
  int watchlistWrites() const {
    int n = 0;
    for (const FakeRequest& r : tableRequests(QStringLiteral("rider_watchlist")))
      if (r.method == "POST" || r.method == "DELETE") ++n;
    return n;
  }
  // Opens `location` through the app's router in the window.
  void openRouted(const QString& location, QSize size = {1280, 900}) {
    openWindow(size);
    installSignedInRouter(location);
    auto* view = new routing::RouterView(&appRouter(), window.get());
    layout->addWidget(view);
    view->show();
    pumpEvents();
  }
};

}  // namespace qor::test
