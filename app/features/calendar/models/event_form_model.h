#pragma once

#include "app/core/calendar/calendar_event.h"
#include "app/core/calendar/calendar_service.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

namespace qor {

// What the event form holds besides its text fields.
struct EventFormValues {
  QString kind = QStringLiteral("training");
  QDateTime start;  // local
  std::optional<QDateTime> end;
  std::optional<QString> stageId;
  std::optional<QString> raceId;
  std::optional<QString> linkLabel;  // none: no link
};

// The start values of the form: an existing event's, else a new event on the
// prefilled day (today) at the prefilled hour (this hour), one hour long
// unless a later end hour is given (24: midnight after the day), linked to
// the given stage ("This stage" without a label).
EventFormValues initialEventFormValues(const std::optional<CalendarEvent>& existing,
                                       std::optional<QDate> prefilledDate, std::optional<int> prefilledHour,
                                       std::optional<int> prefilledEndHour, std::optional<QString> linkStageId,
                                       std::optional<QString> linkStageLabel, const QDateTime& now);

// The values after the date picker: the same times on the new day, the length kept.
void eventFormMoveToDate(EventFormValues& values, QDate day);
// The values after the time picker. A new start keeps the length. An end on
// the start's day that is not after the start is taken on the next day (an
// overnight event).
void eventFormSetTime(EventFormValues& values, QTime time, bool forEnd);
// The link from a picked card; when the title is blank, the card also fills
// the title, the kind, the times and (when blank) the location.
struct EventFormFill {
  std::optional<QString> title;
  std::optional<QString> location;
};
EventFormFill eventFormApplyLink(EventFormValues& values, const StageCard& card, const QString& title,
                                 const QString& location);

TeamEventDraft eventFormDraft(const EventFormValues& values, const QString& title, const QString& location,
                              const QString& description);

// "6:00 PM": the English time of day.
QString eventFormTimeText(const QTime& time);

}  // namespace qor
