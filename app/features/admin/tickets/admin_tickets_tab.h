#pragma once

#include "app/features/feedback/feedback_api.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

namespace qor {

// The support queue for league admins: type and status filter chips, the
// tracker sync banner and the ticket cards, newest first; a card opens the
// ticket's detail sheet and the list is read again when it closes. Only the
// newest load shows; a failed one shows the error with Retry.
class AdminTicketsTab : public QWidget {
  Q_OBJECT
 public:
  explicit AdminTicketsTab(QWidget* parent = nullptr);

  bool isLoading() const { return loading_; }
  const QList<FeedbackTicket>& tickets() const { return tickets_; }
  const std::optional<QString>& typeFilter() const { return typeFilter_; }
  const std::optional<QString>& statusFilter() const { return statusFilter_; }
  // Loads again with the current filters.
  void load();

 Q_SIGNALS:
  void loaded();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  static QCoro::Task<> run(QPointer<AdminTicketsTab> self, quint64 generation, std::optional<QString> status,
                           std::optional<QString> type);
  static QCoro::Task<> openDetail(QPointer<AdminTicketsTab> self, FeedbackTicket ticket);
  QWidget* filterBar();
  QWidget* ticketCard(const FeedbackTicket& ticket);
  QWidget* statusPill(const QString& status);
  void rebuildBar();
  void rebuildBody();

  QList<FeedbackTicket> tickets_;
  std::optional<SupportSyncStatus> sync_;
  bool loading_ = true;
  bool started_ = false;
  std::exception_ptr failure_;
  std::optional<QString> typeFilter_;
  std::optional<QString> statusFilter_;
  quint64 generation_ = 0;
  QWidget* barHost_ = nullptr;
  QWidget* bannerHost_ = nullptr;
  QWidget* bodyHost_ = nullptr;
};

}  // namespace qor
