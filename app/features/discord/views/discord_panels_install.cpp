/*
 * Fills the app's Discord hooks with this feature's widgets and prompt flow, so code that calls
 * the hooks gets a card or a prompt without naming the classes behind them.
 */
#include "app/features/discord/views/discord_panels_install.h"

#include "app/core/discord/stage_discord_card.h"
#include "app/core/discord/team_discord_prompt.h"
#include "app/core/feature/feature_registry.h"
#include "app/features/discord/controllers/team_discord_prompt_flow.h"
#include "app/features/discord/discord_api.h"
#include "app/features/discord/views/discord_conversation_strip.h"
#include "app/features/discord/views/stage_discord_card_view.h"

#include <QPointer>

namespace qor {

// The strip is created without a parent, so the caller has to place or parent it.
QWidget* makeDiscordConversationStrip(QString conversationId, QString otherRiderId, QString otherName) {
  return new DiscordConversationStrip(std::move(conversationId), std::move(otherRiderId), std::move(otherName));
}

void installDiscordPanelsArea(FeatureRegistry& registry) {
  stageDiscordCard() = [](QString stageId) -> QWidget* { return new StageDiscordCard(std::move(stageId)); };
  // The view is held through a QPointer because the prompt is a coroutine: the view may be
  // destroyed while it is suspended, and the pointer then reads as null.
  teamDiscordPrompt() = [](QWidget* view, QString riderId, QString teamId,
                           std::optional<QString> teamName) -> QCoro::Task<bool> {
    return runTeamDiscordPrompt(QPointer<QWidget>(view), TeamDiscordPromptArgs{.riderId = std::move(riderId),
                                                                              .teamId = std::move(teamId),
                                                                              .teamName = std::move(teamName)});
  };
  // A prompt still on its way for the user who left shows nothing.
  registry.addUserReset(QStringLiteral("discord prompts"), [] { endTeamDiscordPromptsOfUser(); });
}

}  // namespace qor
