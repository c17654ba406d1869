#pragma once

#include <QJsonValue>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor::backend {
class BackendClient;
}

namespace qor {

// What the Stream Deck profiles read of the team's Discord side, until the
// Discord area brings its own panel and team identity services: the team's
// Discord panel ("fn_team_discord_panel") and the team's name.

// A Discord channel address: trimmed, https on discord.com with the path
// "/channels/<1-25 digits>/<1-25 digits>" and an optional third part of 1-25
// digits; none for anything else.
std::optional<QUrl> discordChannelUri(const QJsonValue& value);

// The team's Discord panel as the profiles read it.
struct DeckTeamDiscordPanel {
  bool linked = false;  // the signed-in user's Discord is linked
  std::optional<QUrl> general;
  std::optional<QUrl> staff;
  std::optional<QUrl> voice;
  std::optional<QUrl> oneToOne;

  // None when the answer is no JSON object.
  static std::optional<DeckTeamDiscordPanel> fromJson(const QJsonValue& answer);
};

class TeamDiscordPanelSource {
 public:
  virtual ~TeamDiscordPanelSource();
  // The panel; none when the backend answers none. Failures reach the caller.
  virtual QCoro::Task<std::optional<DeckTeamDiscordPanel>> panel(QString teamId) = 0;
  // The team's name from the teams table; none when the team or its name is
  // not there. Failures reach the caller.
  virtual QCoro::Task<std::optional<QString>> teamName(QString teamId) = 0;
};

class SupabaseTeamDiscordPanelSource final : public TeamDiscordPanelSource {
 public:
  // Over `client` (not owned); none: the app's backend client.
  explicit SupabaseTeamDiscordPanelSource(backend::BackendClient* client = nullptr) : client_(client) {}
  QCoro::Task<std::optional<DeckTeamDiscordPanel>> panel(QString teamId) override;
  QCoro::Task<std::optional<QString>> teamName(QString teamId) override;

 private:
  backend::BackendClient& client() const;
  backend::BackendClient* client_;
};

}  // namespace qor
