/*
 * Keeps one replaceable card builder for the whole program and calls it once one is installed.
 */
#include "app/core/discord/stage_discord_card.h"

namespace qor {

StageDiscordCardView& stageDiscordCard() {
  static StageDiscordCardView view;
  return view;
}

QWidget* makeStageDiscordCard(const QString& stageId) {
  const StageDiscordCardView& view = stageDiscordCard();
  return view ? view(stageId) : nullptr;
}

}  // namespace qor
