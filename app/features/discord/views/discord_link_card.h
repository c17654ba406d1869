#pragma once

#include "app/core/discord/discord_service.h"

#include <QUrl>
#include <QWidget>

#include <functional>

namespace qor {

// Opens a link outside the app; false when it could not be opened.
using DiscordLinkOpener = std::function<bool(const QUrl& url)>;

struct DiscordLinkCardOptions {
  SupabaseDiscordService* api = nullptr;  // none: SupabaseDiscordService::instance()
  DiscordLinkOpener openUrl;              // none: launchUrl
  int pollEveryMs = 3000;
  int giveUpAfterMs = 600000;
  std::function<void()> onLinked;  // once, when a link completes while the card waits
  bool showTitle = true;
};

// The one place where the Discord link is made and undone (settings,
// onboarding, the team prompt).
class DiscordLinkCard : public QWidget {
  Q_OBJECT
 public:
  explicit DiscordLinkCard(DiscordLinkCardOptions options = {}, QWidget* parent = nullptr);
  ~DiscordLinkCard() override;

 private:
  DiscordLinkCardOptions options_;
};

}  // namespace qor
