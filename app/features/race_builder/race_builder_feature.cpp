#include "app/core/feature/feature_registry.h"
#include "app/features/race_builder/race_builder_api.h"
#include "app/features/race_builder/views/race_builder_hub.h"
#include "app/features/season_admin/season_admin_api.h"

namespace qor {

namespace {

// The calendar publish as opening pre-season reads it: whether it went
// through, and the stages that kept it back.
QCoro::Task<CalendarPublishOutcome> publishForSeasonBuilder(QString seasonId, bool dryRun) {
  const CalendarPublishResult result = co_await RaceBuilderService::instance().publishCalendar(seasonId, dryRun);
  co_return CalendarPublishOutcome{result.ok, result.notReadyText()};
}

}  // namespace

// The league admins' race builder: its records, rules and service, which the
// admin console's builder and the season builder reach through
// race_builder_api.h, and the hub that the admin console shows as its
// Seasons section's "Race builder" part ("/admin?tab=race-builder"). At install
// it gives the season builder its stage list, its "Publish calendar" button
// and the calendar publish that opening pre-season goes through (season
// management cannot include the race builder, which uses it).
void installRaceBuilderFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("RaceBuilderHubScreen"),
                          [](const ScreenRequest&) -> QWidget* { return new RaceBuilderHub; });
  SeasonBuilderRaceHooks& hooks = seasonBuilderRaceHooks();
  hooks.stagesStep = [](QString seasonId, std::function<void()> onChanged, QWidget* parent) -> QWidget* {
    return new RaceBuilderTab(std::move(seasonId), std::move(onChanged), parent);
  };
  hooks.publishButton = [](QString seasonId, std::function<void()> onPublished, QWidget* parent) -> QWidget* {
    return new PublishCalendarButton(
        std::move(seasonId),
        [onPublished](CalendarPublishResult) {
          if (onPublished) onPublished();
        },
        QStringLiteral("Publish calendar"), {}, parent);
  };
  hooks.publishCalendar = [](QString seasonId, bool dryRun) {
    return publishForSeasonBuilder(std::move(seasonId), dryRun);
  };
}

}  // namespace qor
