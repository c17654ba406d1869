#pragma once

#include "app/features/season_admin/services/season_builder_api.h"

#include <QString>

#include <functional>

class QWidget;

namespace qor {

// What the season builder shows of the race builder, which itself uses
// season management (its stage clock runs through SeasonAdminService): the
// race builder fills these when it installs, so neither feature includes the
// other both ways. Unset hooks leave their place empty.
struct SeasonBuilderRaceHooks {
  // The stage list of one season; `onChanged` runs after every reload but the first.
  std::function<QWidget*(QString seasonId, std::function<void()> onChanged, QWidget* parent)> stagesStep;
  // The "Publish calendar" button of one season; `onPublished` runs after a
  // publish that went through.
  std::function<QWidget*(QString seasonId, std::function<void()> onPublished, QWidget* parent)> publishButton;
  // The calendar publish opening pre-season goes through.
  CalendarPublisher publishCalendar;
};

SeasonBuilderRaceHooks& seasonBuilderRaceHooks();

}  // namespace qor
