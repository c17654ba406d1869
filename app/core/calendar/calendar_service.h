#pragma once

#include "app/core/calendar/calendar_event.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace qor {

// The kinds a calendar view shows; an empty set shows everything.
struct EventFilter {
  QSet<QString> kinds;
  bool showAll() const { return kinds.isEmpty(); }
  bool accepts(const QString& kind) const { return kinds.isEmpty() || kinds.contains(kind); }
};

// The calendar's reads as far as the homes need them: the merged entries of
// a window (league stage cards, the user's own line-up deadlines, the team
// calendar). The calendar area adds its writes and its screens.
class CalendarService {
 public:
  static CalendarService& instance();

  // Both sources are asked together; the list is filtered and sorted by
  // start. A failure of either source reaches the caller (the stage cards'
  // first).
  QCoro::Task<QList<CalendarEvent>> eventsForRange(QDateTime from, QDateTime to,
                                                   std::optional<EventFilter> filter = std::nullopt);

  // "p_from" and "p_to": UTC ISO-8601 texts with milliseconds.
  static QJsonObject windowParams(const QDateTime& from, const QDateTime& to);
  // Merges the two answers as eventsForRange does.
  static QList<CalendarEvent> merge(const QList<StageCard>& cards, const QList<CalendarEvent>& teamEvents,
                                    const QDateTime& from, const QDateTime& to,
                                    const std::optional<EventFilter>& filter);
};

// The event sheet of the calendar area: it opens a calendar entry with its
// actions. Until that area registers it, there is none and entries that
// would open it are not tappable.
using CalendarEventSheet = std::function<void(QWidget* context, const CalendarEvent& event)>;
CalendarEventSheet& calendarEventSheet();

}  // namespace qor
