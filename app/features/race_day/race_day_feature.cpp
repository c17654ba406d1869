#include "app/core/discord/discord_service.h"
#include "app/core/feature/feature_registry.h"
#include "app/features/race_day/screens/race_day_screen.h"
#include "app/features/race_day/services/race_day_api.h"

namespace qor {

namespace {

// The radio card's reading of the team's Discord panel.
QCoro::Task<std::optional<RaceDayRadioPanel>> readRadioPanel(QString teamId) {
  const std::optional<TeamDiscordPanelData> data = co_await SupabaseDiscordService::instance().teamPanel(teamId);
  if (!data) co_return std::nullopt;
  RaceDayRadioPanel panel;
  panel.linked = data->linked;
  if (data->voiceUrl) panel.voiceUrl = data->voiceUrl->toString();
  if (data->oneToOneUrl) panel.oneToOneUrl = data->oneToOneUrl->toString();
  panel.onRadio = data->onRadio;
  co_return panel;
}

}  // namespace

// Race day: the page of one race around its start, reached through
// raceDayRoute() from the homes, the stage page and the ZRL screens.
void installRaceDayFeature(FeatureRegistry& registry) {
  radioPanelReader() = [](QString teamId) { return readRadioPanel(std::move(teamId)); };
  registry.registerScreen(QStringLiteral("RaceDayScreen"), [](const ScreenRequest& request) -> QWidget* {
    return new RaceDayScreen(request.value<RaceDayKind>(QStringLiteral("kind")).value_or(RaceDayKind::stage),
                             request.text(QStringLiteral("id")).value_or(QString()));
  });
}

}  // namespace qor
