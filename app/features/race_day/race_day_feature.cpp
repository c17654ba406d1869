#include "app/core/discord/discord_service.h"
#include "app/core/feature/feature_registry.h"
#include "app/features/race_day/screens/race_day_screen.h"
#include "app/features/race_day/services/race_day_api.h"

namespace qor {

// The radio card's reading of the team's Discord panel.
QCoro::Task<std::optional<RaceDayRadioPanel>> discordRadioPanel(QString teamId) {
  const std::optional<TeamDiscordPanelData> panel = co_await SupabaseDiscordService::instance().teamPanel(teamId);
  if (!panel) co_return std::nullopt;
  RaceDayRadioPanel radio;
  radio.linked = panel->linked;
  if (panel->voiceUrl) radio.voiceUrl = panel->voiceUrl->toString();
  if (panel->oneToOneUrl) radio.oneToOneUrl = panel->oneToOneUrl->toString();
  radio.onRadio = panel->onRadio;
  co_return radio;
}

// Race day: the page of one race around its start, reached through
// raceDayRoute() from the homes, the stage page and the ZRL screens.
void installRaceDayFeature(FeatureRegistry& registry) {
  radioPanelReader() = &discordRadioPanel;
  registry.registerScreen(QStringLiteral("RaceDayScreen"), [](const ScreenRequest& request) -> QWidget* {
    return new RaceDayScreen(request.value<RaceDayKind>(QStringLiteral("kind")).value_or(RaceDayKind::stage),
                             request.text(QStringLiteral("id")).value_or(QString()));
  });
}

}  // namespace qor
