/*
 * Holds the program's one installable prompt and runs it for a new team member, turning a standard
 * exception into a logged "not shown".
 */
#include "app/core/discord/team_discord_prompt.h"

#include "app/core/discord/discord_availability.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

namespace qor {

TeamDiscordPrompt& teamDiscordPrompt() {
  static TeamDiscordPrompt prompt;
  return prompt;
}

QCoro::Task<bool> maybeShowTeamDiscordPrompt(QWidget* view, QString riderId, QString teamId,
                                             std::optional<QString> teamName) {
  // A copy, so that installing another prompt while this one is awaited can't destroy the function
  // object still in use.
  const TeamDiscordPrompt prompt = teamDiscordPrompt();
  if (!prompt || !DiscordAvailability::instance().live().value()) co_return false;
  try {
    QCoro::Task<bool> shown = prompt(view, std::move(riderId), std::move(teamId), std::move(teamName));
    co_return co_await std::move(shown);
  } catch (const std::exception& e) {
    log(QStringLiteral("TeamDiscordPrompt"), errorText(e));
    co_return false;
  }
}

}  // namespace qor
