#pragma once

namespace qor {

class FeatureRegistry;

// Registers "CalendarScreen" and what the page needs at start-up.
void installCalendarScreen(FeatureRegistry& registry);

}  // namespace qor
