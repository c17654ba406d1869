#pragma once

#include "app/features/feedback/feedback_api.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

class QorModal;

// The colour of a stored priority: urgent error, high orange, medium primary, else muted.
QColor ticketPriorityColor(const QString& priority);
// The admin views' label of a stored type ("Feature", "Bug", "Help", else the value).
QString adminTicketTypeLabel(const QString& type);
// "Feature · HIGH · Ana Brook · Jan 5, 2027": the sender's name or the first 8 characters of their id.
QString adminTicketMetaLine(const FeedbackTicket& ticket, bool withTime);

// One ticket for an admin: status, priority, assignee, the note to the
// sender and the flags, each written through the ticket service; the copy
// on show changes only once its write has succeeded. The foot line says
// what the last action did, or what failed and why.
class TicketDetailSheet : public QWidget {
  Q_OBJECT
 public:
  TicketDetailSheet(QorModal& modal, FeedbackTicket ticket, QWidget* parent = nullptr);

  // Shows the sheet and completes once it has closed, in whatever way.
  static QCoro::Task<> show(QWidget* context, FeedbackTicket ticket);

  const FeedbackTicket& ticket() const { return copy_; }
  const std::optional<QString>& message() const { return message_; }
  // Whether a write it started has not answered yet (the controls stay enabled).
  bool isBusy() const { return inFlight_ > 0; }

 private:
  using Write = std::function<QCoro::Task<>()>;
  using Apply = std::function<void(FeedbackTicket&)>;
  // Runs one write; on success applies it to the copy and sets `done` as the
  // message (none keeps the message); on failure says "<failed>" and why.
  static QCoro::Task<> change(QPointer<TicketDetailSheet> self, Write write, Apply apply,
                              std::optional<QString> done, QString failed);
  static QCoro::Task<> assignDialog(QPointer<TicketDetailSheet> self);
  static QCoro::Task<> addNoteDialog(QPointer<TicketDetailSheet> self);
  static QCoro::Task<> autoEscalate(QPointer<TicketDetailSheet> self);
  void changeStatus(const QString& status);
  void changePriority(const QString& priority);
  void flagToggle(const QString& flag);
  void removeFlag(const QString& flag);
  void rebuild();

  QPointer<QorModal> modal_;
  FeedbackTicket opened_;
  FeedbackTicket copy_;
  std::optional<QString> message_;
  bool messageIsError_ = false;
  int inFlight_ = 0;
  QWidget* body_ = nullptr;
};

// The admin note prompt: the text trimmed (maybe empty), or none when cancelled.
QCoro::Task<std::optional<QString>> askTicketNote(QWidget* context, QString current);

}  // namespace qor
