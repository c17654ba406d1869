#include "app/core/feature/feature_registry.h"
#include "app/core/mail/official_mail_badge.h"
#include "app/core/moments/moment_trigger.h"
#include "app/features/home/screens/home_screen.h"
#include "app/features/home/screens/league_home_screen.h"
#include "app/features/home/services/home_layout_hints.h"
#include "app/features/home/services/race_start_reminders.h"
#include "lib/base/unhandled.h"

namespace qor {

void installHomeFeature(FeatureRegistry& registry) {
  registry.addStartup(StartupStep::homeLayoutHints, QStringLiteral("home"),
                      [] { return HomeLayoutHints::instance().load(); });
  // Its stored keys go on their own; the sign-out does not wait for them.
  registry.addUserReset(SignOutStep::homeLayoutHints, QStringLiteral("home layout hints"),
                        [] { startDetached(HomeLayoutHints::instance().clear()); });
  registry.registerScreen(QStringLiteral("HomeScreen"), [](const ScreenRequest&) { return new HomeScreen; });
  registry.registerScreen(QStringLiteral("LeagueHomeScreen"),
                          [](const ScreenRequest&) { return new LeagueHomeScreen; });
  // Reminders, the official mail count and the home notes belong to the user who signed out.
  registry.addUserReset(QStringLiteral("home"), [] {
    RaceStartReminders::instance().reset();
    MomentTrigger::instance().resetUser();
    OfficialMailBadge::instance().reset();
  });
}

}  // namespace qor
