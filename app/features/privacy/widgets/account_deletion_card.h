#pragma once

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace qor {

// The "Delete Account" card of the privacy page: asks for the erasure after a
// typed confirmation, shows when it will run and withdraws it. Its three
// backend operations are given, so the card also runs without a backend.
class AccountDeletionCard : public QWidget {
  Q_OBJECT
 public:
  struct Operations {
    std::function<QCoro::Task<std::optional<QDateTime>>()> fetchRequestedAt;
    std::function<QCoro::Task<>()> requestDeletion;
    std::function<QCoro::Task<>()> cancelRequest;
  };
  // The card over the shared AccountDeletionService.
  static AccountDeletionCard* live(QWidget* parent = nullptr);

  explicit AccountDeletionCard(Operations operations, QWidget* parent = nullptr);

  bool loading() const { return loading_; }
  const std::optional<QDateTime>& requestedAt() const { return requestedAt_; }
  bool requesting() const { return requesting_; }
  bool cancelling() const { return cancelling_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  static QCoro::Task<> fetchFirst(QPointer<AccountDeletionCard> self);
  static QCoro::Task<> onDeletePressed(QPointer<AccountDeletionCard> self);
  static QCoro::Task<> cancel(QPointer<AccountDeletionCard> self);
  void rebuild();
  QWidget* idleBody();
  QWidget* requestedBody();

  Operations ops_;
  QVBoxLayout* layout_;
  QPointer<QWidget> body_;
  bool loading_ = true;
  std::optional<QDateTime> requestedAt_;
  bool requesting_ = false;
  std::optional<QString> requestError_;
  bool cancelling_ = false;
  std::optional<QString> cancelError_;
};

}  // namespace qor
