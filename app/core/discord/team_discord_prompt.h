#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace qor {

// The team's Discord prompt for a rider who has just joined it: true when it
// was shown. The Discord area installs the prompt; until it does (and while
// Discord is unavailable) nothing is shown and the answer is false.
using TeamDiscordPrompt =
    std::function<QCoro::Task<bool>(QWidget* view, QString riderId, QString teamId, std::optional<QString> teamName)>;
TeamDiscordPrompt& teamDiscordPrompt();

QCoro::Task<bool> maybeShowTeamDiscordPrompt(QWidget* view, QString riderId, QString teamId,
                                             std::optional<QString> teamName = std::nullopt);

}  // namespace qor
