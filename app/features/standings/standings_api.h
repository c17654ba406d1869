#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace qor {

// What other features use of the standings: the card that tells the season
// is on hold ("season-paused-notice"; the races overview shows it in place of
// the next stage, the stage page's header above its facts), with its own
// line under the title, or the standings' own when none is given.
QWidget* createSeasonPausedNotice(std::optional<QString> detail = std::nullopt, QWidget* parent = nullptr);

}  // namespace qor
