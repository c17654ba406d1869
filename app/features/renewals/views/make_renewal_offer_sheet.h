#pragma once

#include "lib/base/load_ticket.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qor {

class QorModal;
class QorStateText;
class QorTextLine;
class RenewalService;

// The sheet in which a club owner offers a contracted rider a renewal: 1 to
// 4 more seasons, the backend's quote for them, an optional message. It
// answers true when the offer was sent, false on "Cancel", none when
// dismissed. While the offer is being sent it cannot be dismissed and its
// controls rest; it then closes with what it got, or shows the failure.
// Only the quote for the seasons now chosen is shown, and only its failure.
// View keys "renewal-seasons-minus", "-plus", "renewal-seasons",
// "renewal-cost", "renewal-message", "renewal-error", "renewal-cancel",
// "send-renewal-offer-btn".
class MakeRenewalOfferSheet : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMinSeasons = 1;
  static constexpr int kMaxSeasons = 4;

  static QCoro::Task<std::optional<bool>> show(QWidget* context, QString contractId, QString riderName,
                                               RenewalService& service);

  MakeRenewalOfferSheet(QorModal* modal, QString contractId, QString riderName, RenewalService& service,
                        QWidget* parent = nullptr);

  int seasons() const { return seasons_; }
  std::optional<qint64> cost() const { return cost_; }
  bool isSending() const { return sending_; }
  void setSeasons(int seasons);

 Q_SIGNALS:
  void quoteSettled();
  void sendSettled();

 private:
  static QCoro::Task<> loadCost(QPointer<MakeRenewalOfferSheet> self);
  static QCoro::Task<> send(QPointer<MakeRenewalOfferSheet> self);
  void setError(const QString& text);
  void apply();

  QPointer<QorModal> modal_;
  QString contractId_;
  RenewalService& service_;
  int seasons_ = 2;
  std::optional<qint64> cost_;
  LoadTickets quoteLoads_;
  bool sending_ = false;
  QPushButton* minus_ = nullptr;
  QPushButton* plus_ = nullptr;
  QLabel* seasonsText_ = nullptr;
  QorTextLine* costText_ = nullptr;
  QPlainTextEdit* message_ = nullptr;
  QorStateText* error_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* send_ = nullptr;
};

}  // namespace qor
