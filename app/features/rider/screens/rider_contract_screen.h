#pragma once

#include "app/core/widgets/qor_data_screen.h"
#include "app/features/rider/services/contract_view.h"

#include <QPointer>
#include <QString>

#include <optional>

class QPushButton;

namespace qor {

// "/rider/:id/contract": one rider's current contract, shown to each viewer
// as far as they may see it. The rider sees the whole contract with the
// release-request panel and "Break Contract"; the owner of the rider's club
// the whole contract with the staff panel and, in its last season, "Offer
// renewal"; the owner of another club the terms with their cap meter and
// "Offer the release clause"; everyone else the terms marked "View-only".
// Without a readable contract row it shows the public terms (salary and
// signing cost hidden). View keys: "rider-contract-screen", "contract-rider-name",
// "contract-card", "contract-public-card", "contract-view-only",
// "offer-renewal-btn", "offer-release-clause-btn", "no-contract",
// "contract-load-error" and "contract-retry".
class RiderContractScreen : public QorDataScreen<ContractView> {
  Q_OBJECT
 public:
  RiderContractScreen(QString riderId, std::optional<QString> name, std::optional<QString> avatarUrl,
                      QWidget* parent = nullptr);

  // "rider-avatar-" and the rider id: the roster's avatar flies to this page.
  static QString riderAvatarHeroTag(const QString& riderId);
  // "Mar 5, 2025" of the local date.
  static QString signedText(const QDateTime& signedAt);

  // Loads the page again (after a change it made or that was reported).
  void reloadPage();
  bool isSendingOffer() const { return sending_; }

 protected:
  QCoro::Task<ContractView> fetchData(LoadOptions options) override;
  void showContent() override;

 private:
  QWidget* body(const ContractView& view);
  QWidget* publicBody(const ContractView& view);
  std::vector<QWidget*> actionsBlock(const ContractView& view);
  // "Offer renewal" for the club's owner near the contract's end; none when
  // no renewal can be offered.
  QWidget* renewalBlock(const Contract& contract);
  QWidget* clauseOfferBlock(const ContractView& view, qint64 seasonsRemaining);
  QWidget* staffPanel(const QString& clubId, bool isOwner, int padding = 0);
  QWidget* viewOnly();
  QWidget* loadError(const std::exception_ptr& failure);
  std::vector<QWidget*> profileBlocks();
  QString nameInTexts() const;

  void confirmClauseOffer(qint64 seasonsRemaining);
  static QCoro::Task<> sendClauseOffer(QPointer<RiderContractScreen> self, QString riderId, QString name,
                                       qint64 initialSeasons);
  void openRenewalSheet(const Contract& contract);
  static QCoro::Task<> renew(QPointer<RiderContractScreen> self, QString contractId, QString name);

  QString riderId_;
  std::optional<QString> name_;
  std::optional<QString> avatarUrl_;
  QPointer<QPushButton> clauseButton_;
  QPointer<QPushButton> renewalButton_;
  bool sending_ = false;
};

}  // namespace qor
