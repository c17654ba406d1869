/*
 * Connects the watchlist to the rest of the app: the page gets a factory under its screen name,
 * and the core's button hook gets this area's maker.
 */
#include "app/features/team_stats/watchlist/watchlist_install.h"

#include "app/core/feature/feature_registry.h"
#include "app/core/team/watchlist_service.h"
#include "app/features/team_stats/watchlist/watch_rider_button.h"
#include "app/features/team_stats/watchlist/watchlist_screen.h"

namespace qor {

void installWatchlistPieces(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("WatchlistScreen"), [](const ScreenRequest& request) -> QWidget* {
    // A request without a team id still builds the page, with an empty id.
    return new WatchlistScreen(request.text(QStringLiteral("teamId")).value_or(QString()));
  });
  watchRiderButton() = &makeWatchRiderButton;
}

}  // namespace qor
