#pragma once

#include "app/core/widgets/qor_data_screen.h"
#include "app/features/renewals/models/renewal_offer.h"

#include <QList>

#include <optional>

namespace qor {

// "/renewals": the renewal offers made to the signed-in rider, answered in
// place. Only the newest load applies (the screen base's rule). An offer's
// buttons stay enabled while its answer is under way: each tap sends, and the
// backend's answer to a second one reaches the user as any answer does; an
// accept that signs turns the offer into its "Renewed" card, and the list
// reloads when that card is done.
class RenewalInboxScreen : public QorDataScreen<QList<RenewalOffer>> {
  Q_OBJECT
 public:
  explicit RenewalInboxScreen(QWidget* parent = nullptr);

  // Sends "accept" or "decline" for one offer.
  void respond(const RenewalOffer& offer, const QString& action);

  const std::optional<QString>& signingId() const { return signingId_; }

 Q_SIGNALS:
  void answerSettled(const QString& offerId, bool took);

 protected:
  QCoro::Task<QList<RenewalOffer>> fetchData(LoadOptions options) override;
  bool isEmptyData(const QList<RenewalOffer>& offers) const override { return offers.isEmpty(); }
  QString emptyText() const override;
  QString errorText(const std::exception_ptr& error) const override;
  QWidget* failureView(const std::exception_ptr& error, bool offline, std::function<void()> retry) override;
  void showContent() override;

 private:
  static QCoro::Task<> send(QPointer<RenewalInboxScreen> self, RenewalOffer offer, QString action);
  void signingDone();

  std::optional<QString> signingId_;
};

}  // namespace qor
