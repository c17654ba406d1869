#pragma once

#include <QSize>

#include <functional>
#include <optional>

class QWidget;

namespace qor {

// What the manager home hands the Discord link banner: its remembered layout
// (whether the banner showed last time and how high it was) and where to
// report what it shows now.
struct DiscordLinkBannerInputs {
  bool reserve = false;
  std::function<std::optional<double>(double width, double textKey)> heightFor;
  std::function<void(bool shown)> onShown;
  std::function<void(QSize size, double textKey)> onSize;
};

// The banner, which the Discord area installs; until it does the home shows none.
using DiscordLinkBannerView = std::function<QWidget*(DiscordLinkBannerInputs inputs)>;
DiscordLinkBannerView& discordLinkBannerView();

// The installed banner, or null.
QWidget* makeDiscordLinkBanner(DiscordLinkBannerInputs inputs);

}  // namespace qor
