#pragma once

#include "app/features/discord/views/discord_link_card.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace qor {

class SupabaseDiscordService;

// The team Discord prompt's sheet content (key "team-discord-prompt"): why
// the team's channels are on the Discord, the Discord link card (no title,
// checking every 3 s for up to 600 s once linking began) and "Not now";
// once the card reports the link, the connected line and "Done".
class TeamDiscordPromptBody : public QWidget {
  Q_OBJECT
 public:
  TeamDiscordPromptBody(SupabaseDiscordService* api, DiscordLinkOpener openUrl, std::optional<QString> teamName,
                        std::function<void()> close, QWidget* parent = nullptr);

  // The channels line for a team name (blank or none: "Your team").
  static QString whyText(const std::optional<QString>& teamName);
  bool isConnected() const { return connected_; }
  // What the link card reports once the account is linked.
  void markConnected();

 private:
  void rebuild();

  SupabaseDiscordService* api_;
  DiscordLinkOpener openUrl_;
  std::optional<QString> teamName_;
  std::function<void()> close_;
  bool connected_ = false;
  QVBoxLayout* layout_ = nullptr;
  QPointer<QWidget> lower_;
};

}  // namespace qor
