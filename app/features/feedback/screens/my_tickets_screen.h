#pragma once

#include "app/core/widgets/qor_data_screen.h"
#include "app/features/feedback/models/feedback_ticket.h"

#include <QList>
#include <QSet>

namespace qor {

// "/my-tickets": the signed-in user's own support tickets, newest first,
// each with its type, state, any admin note and, while open, a way to
// escalate it; the add action opens the form and reloads when it was sent.
class MyTicketsScreen : public QorDataScreen<QList<FeedbackTicket>> {
  Q_OBJECT
 public:
  explicit MyTicketsScreen(QWidget* parent = nullptr);

 protected:
  QCoro::Task<QList<FeedbackTicket>> fetchData(LoadOptions options) override;
  QString errorText(const std::exception_ptr& error) const override;
  void showContent() override;

 private:
  static QCoro::Task<> openForm(QPointer<MyTicketsScreen> self);
  static QCoro::Task<> escalate(QPointer<MyTicketsScreen> self, QString ticketId);
  QWidget* ticketCard(const FeedbackTicket& ticket);

};

}  // namespace qor
