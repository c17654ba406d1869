#pragma once

#include "app/core/calendar/calendar_event.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

namespace qor {

// The calendar taken out of the app: the iCalendar file of a list of events
// and the signed-in user's personal feed address (table "calendar_tokens",
// served by the backend's "calendar-feed" function). Holds no state.
class ICalService {
 public:
  virtual ~ICalService() = default;
  static ICalService& instance();
  static void setInstanceForTesting(ICalService* service);

  // The calendar text: every line ended by a single line feed, never folded,
  // no DTSTAMP; text values escaped so that no outside text can end a line
  // or a value.
  static QString generateIcs(const QList<CalendarEvent>& events);
  static QByteArray exportBytes(const QList<CalendarEvent>& events);
  // "20250301T183000Z": the instant in UTC, seconds without fractions.
  static QString formatDt(const QDateTime& instant);
  // A TEXT value with backslash, semicolon, comma and line breaks escaped.
  static QString escapeText(const QString& text);
  // The feed address of a token (the backend's token, as it came).
  static QString subscriptionUrlFor(const QString& token);

  // The user's valid token, made when there is none. Fails when signed out.
  virtual QCoro::Task<QString> getSubscriptionToken();
  virtual QCoro::Task<QString> getSubscriptionUrl();
  // Revokes the user's valid tokens and makes a new one. A failure after the
  // revoke is a FeedRevokedError: the old address no longer works.
  virtual QCoro::Task<QString> regenerateToken();
};

// The old feed address was revoked but no new one could be made.
class FeedRevokedError : public std::exception {
 public:
  explicit FeedRevokedError(std::exception_ptr cause) : cause_(std::move(cause)) {}
  const char* what() const noexcept override { return "the calendar feed was revoked"; }
  const std::exception_ptr& cause() const { return cause_; }

 private:
  std::exception_ptr cause_;
};

// The in-app route of an event: "/zrl/<id>", "/stage/<id>", "/race/<id>",
// else "/calendar?date=<league day>&event=<id>" (ids percent-encoded).
QString calendarShareRoute(const CalendarEvent& event);
// "qor://open?route=<the route, form-encoded>".
QString calendarShareLink(const CalendarEvent& event);

}  // namespace qor
