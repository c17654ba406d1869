#pragma once

#include "app/core/calendar/calendar_event.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

class QPainter;
class QRectF;

namespace qor {

// How the week and day grids paint one event: a line-up deadline as the
// marker row ("Line-ups close"), any other event as a tinted card with its
// type icon and title and, where there is one, a subtitle. The grids lay
// the cards out and take the taps; a tap anywhere on a card opens its event.
class EventCard {
 public:
  EventCard() = delete;

  // The link chip, "3 team events" and "2 going", joined by " · " where they
  // exist; else the location when it is not empty; else none.
  static std::optional<QString> subtitle(const CalendarEvent& event);
  // "deadline-marker-" and the stage id for a deadline marker, else
  // "event-card-" and the event id.
  static QString key(const CalendarEvent& event);
  // The height the card takes, the space below it included.
  static qreal height(const CalendarEvent& event);
  // Paints the card (or the marker) at the top of `rect`, clipped to it.
  static void paint(QPainter& painter, const QRectF& rect, const CalendarEvent& event);

  static QFont titleFont();
  static QFont lineFont();
};

// A colour at a fraction of its own opacity.
QColor gridFaded(QColor color, qreal alpha);
// A box with rounded corners in `fill` with a `stripe` wide left border in
// `edge`, the way chips, cards and previews of the grids are drawn.
void paintGridBox(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill, const QColor& edge,
                  qreal stripe = 2.5);

}  // namespace qor
