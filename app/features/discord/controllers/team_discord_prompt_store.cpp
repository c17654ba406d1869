#include "app/features/discord/controllers/team_discord_prompt_store.h"

#include "lib/base/prefs.h"

namespace qor {

QString SharedPrefsTeamDiscordPromptStore::keyFor(const QString& riderId, const QString& teamId) {
  return QStringLiteral("discord.team_prompt.") + riderId + QStringLiteral(".") + teamId;
}

bool SharedPrefsTeamDiscordPromptStore::wasAsked(const QString& riderId, const QString& teamId) {
  return prefs().getBool(keyFor(riderId, teamId)).value_or(false);
}

void SharedPrefsTeamDiscordPromptStore::markAsked(const QString& riderId, const QString& teamId) {
  prefs().setBool(keyFor(riderId, teamId), true);
}

}  // namespace qor
