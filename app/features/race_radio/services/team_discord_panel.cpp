/*
 * Fetches the two backend answers behind a Stream Deck team: the panel through the Discord service
 * and the name by a query on the teams table.
 */
#include "app/features/race_radio/services/team_discord_panel.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/discord/discord_service.h"
#include "lib/backend/backend_client.h"

#include <QJsonObject>

namespace qor {

TeamDiscordPanelSource::~TeamDiscordPanelSource() = default;

// Resolved at each call, so the app's client is not asked for at construction.
backend::BackendClient& SupabaseTeamDiscordPanelSource::client() const {
  return client_ ? *client_ : SupabaseService::client();
}

QCoro::Task<std::optional<TeamDiscordPanelData>> SupabaseTeamDiscordPanelSource::panel(QString teamId) {
  co_return co_await SupabaseDiscordService::instance().teamPanel(teamId);
}

QCoro::Task<std::optional<QString>> SupabaseTeamDiscordPanelSource::teamName(QString teamId) {
  const backend::RestResult row = co_await client()
                                      .from(QStringLiteral("teams"))
                                      .select(QStringLiteral("name"))
                                      .eq(QStringLiteral("id"), teamId)
                                      .maybeSingle();
  // Data that is not an object turns into an empty one, so a missing row and a missing name both
  // end as none. A blank name counts as missing too; others are returned untrimmed.
  const QJsonValue name = row.data.toObject().value(QStringLiteral("name"));
  if (!name.isString() || name.toString().trimmed().isEmpty()) co_return std::nullopt;
  co_return name.toString();
}

}  // namespace qor
