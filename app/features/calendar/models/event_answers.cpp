#include "app/features/calendar/models/event_answers.h"

#include "app/core/errors/error_texts.h"
#include "app/core/utils/permission_errors.h"

namespace qor {

bool canAnswerEvent(const CalendarEvent& event, const std::optional<TeamContext>& context) {
  if (event.source == EventSource::stage) return false;
  if (!context) return true;
  if (!event.teamId) return false;
  const std::optional<QString> own = context->ownTeamId();
  return own && *own == *event.teamId;
}

QString rsvpFailureText(const std::exception_ptr& error) {
  if (isPermissionDenied(error)) return QStringLiteral("You can only answer events of the team you ride for now.");
  return failureText(error, QStringLiteral("Couldn't save your answer. Check your connection and try again."));
}

RsvpCounts movedRsvpCounts(RsvpCounts counts, const std::optional<QString>& before, const QString& after) {
  const auto slot = [&counts](const QString& answer) -> qint64* {
    if (answer == QLatin1String("accepted")) return &counts.accepted;
    if (answer == QLatin1String("maybe")) return &counts.maybe;
    if (answer == QLatin1String("declined")) return &counts.declined;
    return nullptr;
  };
  if (before)
    if (qint64* old = slot(*before)) *old = std::max<qint64>(0, *old - 1);
  if (qint64* now = slot(after)) *now += 1;
  return counts;
}

QString eventSheetTimeText(const CalendarEvent& event) {
  const QString format = QStringLiteral("HH:mm");
  QString text = event.startsAt.toLocalTime().toString(format);
  if (event.endsAt) text += QStringLiteral(" \u2014 ") + event.endsAt->toLocalTime().toString(format);
  return text;
}

}  // namespace qor
