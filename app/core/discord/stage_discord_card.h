#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace qor {

// The stage's race-day Discord card, which the Discord area installs; until
// it does (or while it has none for the stage) the stage page shows none.
using StageDiscordCardView = std::function<QWidget*(QString stageId)>;
StageDiscordCardView& stageDiscordCard();

// The installed card for the stage, or null.
QWidget* makeStageDiscordCard(const QString& stageId);

}  // namespace qor
