#pragma once

// What other features share of the race builder: the records of seasons,
// divisions, stages and the stage console, the stage draft rules and Zwift
// links, and the service every builder view and the season builder call
// (`RaceBuilderService::publishCalendarFunction` is the calendar publish as
// a value, `CalendarPublishResult::notReadyText` its refusal's lines).
#include "app/features/race_builder/models/race_builder_models.h"
#include "app/features/race_builder/models/race_console_models.h"
#include "app/features/race_builder/services/race_builder_service.h"
#include "app/features/race_builder/views/publish_calendar_button.h"
#include "app/features/race_builder/views/race_builder_tab.h"
