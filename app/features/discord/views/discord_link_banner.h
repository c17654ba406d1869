#pragma once

#include "app/core/discord/discord_link_banner_seam.h"
#include "app/core/discord/discord_service.h"
#include "lib/base/load_ticket.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace qor {

class PageRevisit;

// The manager home's ask to link Discord: shown while the league's Discord
// is live and the user has not linked, with the riders online now. While the
// first read runs it holds the height it had last time (when the home says
// it was shown). It reads again on a revisit when the page is due, and on
// every revisit while it is shown, so a member who has just linked loses it
// as soon as the home is shown again. "Connect" goes to the settings, where
// the link card is.
class DiscordLinkBanner : public QWidget {
  Q_OBJECT
 public:
  explicit DiscordLinkBanner(DiscordLinkBannerInputs inputs, SupabaseDiscordService* api = nullptr,
                             QWidget* parent = nullptr);
  ~DiscordLinkBanner() override;

  bool loaded() const { return loaded_; }
  bool bannerShown() const { return shown_; }
  const std::optional<qint64>& onlineCount() const { return online_; }

  void onPageRevisited();

 private:
  QCoro::Task<> load();
  void connectDiscord();
  void rebuild();
  QWidget* frame(bool placeholder);
  SupabaseDiscordService& api() const;

  DiscordLinkBannerInputs inputs_;
  SupabaseDiscordService* api_;
  bool shown_ = false;
  bool loaded_ = false;
  std::optional<qint64> online_;
  LoadTickets loads_;
  PageRevisit* revisit_ = nullptr;
  QVBoxLayout* layout_ = nullptr;
  QWidget* content_ = nullptr;
};

}  // namespace qor
