#pragma once

// What other features place of the Discord presence views: the team panel
// and the roster badges (the roster tab), the conversation strip (the
// direct-message thread) and the signed-in rider for the team prompt.
#include "app/features/discord/controllers/roster_discord_controller.h"
#include "app/features/discord/controllers/team_discord_prompt_flow.h"
#include "app/features/discord/views/discord_link_card.h"  // the settings page places it
#include "app/features/discord/views/roster_discord_badge.h"
#include "app/features/discord/views/team_discord_panel.h"

#include <QString>

class QWidget;

namespace qor {

// The Discord strip of a direct-message thread, opening links outside the app.
QWidget* makeDiscordConversationStrip(QString conversationId, QString otherRiderId, QString otherName);

}  // namespace qor
