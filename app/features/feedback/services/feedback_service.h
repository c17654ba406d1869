#pragma once

#include "app/features/feedback/models/feedback_ticket.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

namespace qor {

// The one access point to the support tickets of "feedback_tickets": riders
// send, list and escalate their own; league admins list, count, triage and
// escalate all. Every change goes through "fn_admin_update_ticket", with a
// direct write of the table where the backend lacks that procedure. Keeps
// no ticket data; every failure reaches the caller, except the tracker
// status, which gives none.
class FeedbackService {
 public:
  static FeedbackService& instance();

  // Inserts the signed-in user's ticket and gives its id; fails with "Not signed in" without a user.
  QCoro::Task<QString> submit(QString type, QString title, std::optional<QString> body);
  // The signed-in user's tickets, newest first, at most 50; none without a user (no request).
  QCoro::Task<QList<FeedbackTicket>> myTickets();
  // Every ticket, newest first, at most 100, each filter an equality test when given.
  QCoro::Task<QList<FeedbackTicket>> allTickets(std::optional<QString> status, std::optional<QString> type);
  // "total", "open" (open or in progress) and one entry per type, over every row of the table.
  QCoro::Task<QMap<QString, qint64>> ticketCounts();
  // How the first 200 of `ids` stand in the tracker; none on any failure.
  QCoro::Task<std::optional<SupportSyncStatus>> supportSyncStatus(QStringList ids);

  QCoro::Task<> updateStatus(QString ticketId, QString status);
  QCoro::Task<> updatePriority(QString ticketId, QString priority);
  // An empty id unassigns.
  QCoro::Task<> assignTicket(QString ticketId, QString assigneeId);
  QCoro::Task<> addNote(QString ticketId, QString note);
  QCoro::Task<> addFlag(QString ticketId, QString flag);
  QCoro::Task<> removeFlag(QString ticketId, QString flag);
  // A rider's request: the priority one step up.
  QCoro::Task<> escalate(QString ticketId);
  // The backend's escalation of overdue tickets; how many it escalated.
  QCoro::Task<qint64> runAutoEscalation();

  // The select lists of the two reads.
  static QString myTicketsColumns();
  static QString allTicketsColumns();
  // The priority after `priority` ("urgent" after "high" and after any other value).
  static QString nextPriority(const QString& priority);
  // Whether a failure says that the backend has no such procedure.
  static bool isMissingProcedure(const std::exception_ptr& error);

 private:
  using Fallback = std::function<QCoro::Task<>()>;
  static QCoro::Task<> logged(QString ticketId, QJsonObject changes, Fallback fallback);
  static QCoro::Task<> directWrite(QString ticketId, QJsonObject values);
  static QCoro::Task<> escalateDirect(QString ticketId);
  static QCoro::Task<QStringList> currentFlags(QString ticketId);
};

// The line shown when sending a ticket fails: the server's own message for
// its rate limit ("ticket_rate_limit"), a sign-in request without a user,
// else a generic retry line.
QString ticketSubmitErrorText(const std::exception_ptr& error);

// "Now" as the direct writes stamp it: UTC with "Z".
QString ticketWriteTime();

}  // namespace qor
