#pragma once

#include "app/core/widgets/qor_data_screen.h"
#include "app/features/renewals/models/renewal_offer.h"

#include <QList>
#include <QSet>

#include <optional>

namespace qor {

// "/renewals": the renewal offers made to the signed-in rider, answered in
// place. Only the newest load applies (the screen base's rule). An offer's
// buttons rest from the tap until a load after its answer has been kept, so
// a second tap sends nothing; an accept that signs turns the offer into its
// "Renewed" card, and the list reloads when that card is done.
class RenewalInboxScreen : public QorDataScreen<QList<RenewalOffer>> {
  Q_OBJECT
 public:
  explicit RenewalInboxScreen(QWidget* parent = nullptr);

  // Sends "accept" or "decline" for one offer; a tap while that offer's
  // answer is under way (or not yet reloaded) does nothing.
  void respond(const RenewalOffer& offer, const QString& action);

  const std::optional<QString>& signingId() const { return signingId_; }
  bool isBusy(const QString& offerId) const { return sending_.contains(offerId) || answered_.contains(offerId); }

 Q_SIGNALS:
  void answerSettled(const QString& offerId, bool took);

 protected:
  QCoro::Task<QList<RenewalOffer>> fetchData(LoadOptions options) override;
  bool isEmptyData(const QList<RenewalOffer>& offers) const override { return offers.isEmpty(); }
  QString emptyText() const override;
  QString errorText(const std::exception_ptr& error) const override;
  void showContent() override;

 private:
  static QCoro::Task<> send(QPointer<RenewalInboxScreen> self, RenewalOffer offer, QString action);
  void signingDone();
  void afterLoad();

  std::optional<QString> signingId_;
  QSet<QString> sending_;   // answers under way
  QSet<QString> answered_;  // answers taken, waiting for a reload to show them
};

}  // namespace qor
