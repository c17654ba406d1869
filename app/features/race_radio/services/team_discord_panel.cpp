#include "app/features/race_radio/services/team_discord_panel.h"

#include "app/core/backend/supabase_service.h"
#include "lib/backend/backend_client.h"

#include <QJsonObject>
#include <QRegularExpression>

namespace qor {

namespace {

QJsonObject panelArgs(const QString& teamId) {
  return QJsonObject{{QStringLiteral("p_team"), teamId}};
}

}  // namespace

std::optional<QUrl> discordChannelUri(const QJsonValue& value) {
  if (!value.isString()) return std::nullopt;
  static const QRegularExpression pattern(
      QStringLiteral("\\Ahttps://discord\\.com/channels/[0-9]{1,25}/[0-9]{1,25}(/[0-9]{1,25})?\\z"));
  const QString text = value.toString().trimmed();
  if (!pattern.match(text).hasMatch()) return std::nullopt;
  return QUrl(text);
}

std::optional<DeckTeamDiscordPanel> DeckTeamDiscordPanel::fromJson(const QJsonValue& answer) {
  if (!answer.isObject()) return std::nullopt;
  const QJsonObject o = answer.toObject();
  DeckTeamDiscordPanel panel;
  const QJsonValue linked = o.value(QStringLiteral("linked"));
  panel.linked = linked.isBool() && linked.toBool();
  panel.general = discordChannelUri(o.value(QStringLiteral("general_url")));
  panel.staff = discordChannelUri(o.value(QStringLiteral("staff_url")));
  panel.voice = discordChannelUri(o.value(QStringLiteral("voice_url")));
  panel.oneToOne = discordChannelUri(o.value(QStringLiteral("one_to_one_url")));
  return panel;
}

TeamDiscordPanelSource::~TeamDiscordPanelSource() = default;

backend::BackendClient& SupabaseTeamDiscordPanelSource::client() const {
  return client_ ? *client_ : SupabaseService::client();
}

QCoro::Task<std::optional<DeckTeamDiscordPanel>> SupabaseTeamDiscordPanelSource::panel(QString teamId) {
  const QJsonValue answer = co_await client().rpc(QStringLiteral("fn_team_discord_panel"), panelArgs(teamId));
  co_return DeckTeamDiscordPanel::fromJson(answer);
}

QCoro::Task<std::optional<QString>> SupabaseTeamDiscordPanelSource::teamName(QString teamId) {
  const backend::RestResult row = co_await client()
                                      .from(QStringLiteral("teams"))
                                      .select(QStringLiteral("name"))
                                      .eq(QStringLiteral("id"), teamId)
                                      .maybeSingle();
  const QJsonValue name = row.data.toObject().value(QStringLiteral("name"));
  if (!name.isString() || name.toString().trimmed().isEmpty()) co_return std::nullopt;
  co_return name.toString();
}

}  // namespace qor
