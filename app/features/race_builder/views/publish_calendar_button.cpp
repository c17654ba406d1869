#include "app/features/race_builder/views/publish_calendar_button.h"

namespace qor {

PublishCalendarButton::PublishCalendarButton(QString, std::function<void(CalendarPublishResult)>, QString,
                                             RaceBuilderService::PublishCalendarFn, QWidget* parent)
    : QWidget(parent) {}
PublishCalendarButton::~PublishCalendarButton() = default;

}  // namespace qor
