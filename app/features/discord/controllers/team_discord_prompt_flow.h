#pragma once

#include "app/features/discord/views/discord_link_card.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

class SupabaseDiscordService;
class TeamDiscordPromptStore;

struct TeamDiscordPromptArgs {
  QString riderId;
  QString teamId;
  std::optional<QString> teamName;
  SupabaseDiscordService* api = nullptr;  // none: SupabaseDiscordService::instance()
  TeamDiscordPromptStore* store = nullptr;  // none: the preferences
  DiscordLinkOpener openUrl;                // none: the outside-link launcher
};

// Shows a rider who joined a team the team's Discord prompt, at most once per
// rider and team on this device: never to one who has linked (who is marked
// asked), never while the league's Discord is not available (nothing is
// marked, so it can come later). It waits for its turn in the prompt queue
// and marks the rider asked only when the sheet really opens; true then.
// A second call for the same rider and team while one runs gives false at
// once; so does a call that outlives its page or its user. Failures are
// logged and give false.
QCoro::Task<bool> runTeamDiscordPrompt(QPointer<QWidget> page, TeamDiscordPromptArgs args);

// The signed-in user's rider id; none when nobody is signed in.
std::optional<QString> signedInRiderId();

// The user left: prompts still on their way for them show nothing.
void endTeamDiscordPromptsOfUser();

}  // namespace qor
