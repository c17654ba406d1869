#include "app/features/season_admin/views/calendar_step.h"

namespace qor {

CalendarStep::CalendarStep(SeasonBasics, CalendarTemplate, CalendarStepOps, bool, QWidget* parent) : QWidget(parent) {}
CalendarStep::~CalendarStep() = default;
void CalendarStep::setReadiness(const std::optional<SeasonReadiness>&, const std::optional<QString>&) {}

}  // namespace qor
