#pragma once

#include "app/core/discord/discord_records.h"

#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor::backend {
class BackendClient;
}

namespace qor {

// What the Stream Deck profiles read of the team's Discord side: the team's
// Discord panel (the Discord service's "fn_team_discord_panel") and the
// team's name.

class TeamDiscordPanelSource {
 public:
  virtual ~TeamDiscordPanelSource();
  // The panel; none when the backend answers none. Failures reach the caller.
  virtual QCoro::Task<std::optional<TeamDiscordPanelData>> panel(QString teamId) = 0;
  // The team's name from the teams table; none when the team or its name is
  // not there. Failures reach the caller.
  virtual QCoro::Task<std::optional<QString>> teamName(QString teamId) = 0;
};

class SupabaseTeamDiscordPanelSource final : public TeamDiscordPanelSource {
 public:
  // Over `client` (not owned); none: the app's backend client.
  explicit SupabaseTeamDiscordPanelSource(backend::BackendClient* client = nullptr) : client_(client) {}
  QCoro::Task<std::optional<TeamDiscordPanelData>> panel(QString teamId) override;
  QCoro::Task<std::optional<QString>> teamName(QString teamId) override;

 private:
  backend::BackendClient& client() const;
  backend::BackendClient* client_;
};

}  // namespace qor
