#pragma once

#include "app/core/widgets/qor_screen.h"
#include "app/features/qualification/models/pending_request.h"

#include <QList>
#include <QPointer>
#include <QSet>

#include <exception>
#include <optional>

namespace qor {

class RequestCard;

// The admins' queue of above-tier entry requests waiting for a decision
// ("/admin/registration-requests"). A decided request leaves the list as
// soon as its decision is saved, without a reload; several may be decided at
// once, each card busy until its own answer.
class AdminRequestQueueScreen : public QorScreen {
  Q_OBJECT
 public:
  explicit AdminRequestQueueScreen(QWidget* parent = nullptr);

  const QList<PendingRequest>& requests() const { return requests_; }
  bool isDeciding(const QString& requestId) const { return deciding_.contains(requestId); }

 Q_SIGNALS:
  // A decision call ended (either way).
  void decisionSettled(const QString& requestId);

 protected:
  QCoro::Task<Keep> fetch(LoadOptions options) override;
  void showContent() override;
  QString errorText(const std::exception_ptr& error) const override;
  // The page's own views: a centred progress ring while loading; after a
  // failure the error icon, its line and a raised "Retry" (also while
  // offline); an empty list is its muted line (shown by showContent).
  QWidget* createLoadingView() override;
  QWidget* failureView(const std::exception_ptr& error, bool offline, std::function<void()> retry) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  static QCoro::Task<> decide(QPointer<AdminRequestQueueScreen> self, PendingRequest request, bool approve);

  void markDeciding(const QString& requestId, bool deciding);
  void decisionStarted(const QString& requestId);
  void decisionEnded(const PendingRequest& request, std::optional<QString> status, std::exception_ptr failure,
                     QPointer<QWidget> messenger);

  QList<PendingRequest> requests_;
  QSet<QString> deciding_;
};

}  // namespace qor
