#pragma once

#include "app/features/economy/economy_api.h"
#include "app/core/economy/contract.h"
#include "app/features/transfers/transfers_api.h"
#include "lib/base/load_ticket.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

class QTabBar;

namespace qor {

class QorKeptScrollArea;
class QorTabBarView;

// A contract row of the hub with its rider's fields.
struct ContractRow {
  Contract contract;
  std::optional<QString> displayName;
  std::optional<QString> avatarUrl;
  std::optional<double> zrs;
  std::optional<QString> riderType;
};

// A rider of the hub who is unsettled ("open") or wants out.
struct AtRiskRow {
  QString riderId;
  QString displayName;
  QString status;
};

// The active contracts with at most one season left, fewest first.
QList<Contract> expiringSoon(const QList<Contract>& contracts);

// "Transfers": the page on which a club owner follows the squad's contracts
// and the transfer offers, and any other signed-in user their own contract
// and the offers that concern them. Four tabs (Overview, Active, History,
// Offers with a count badge) over one transfer hub read through the league
// cache. Offers are answered through the offer actions; after each answer
// the hub loads again with force. Only the newest load applies. While an
// answer of an offer is in flight its card's buttons are disabled, so a
// second tap sends nothing. A signing by the user's club plays the signing
// moment in the card's place and reloads once it has folded away.
class ContractHubScreen : public QWidget {
  Q_OBJECT
 public:
  explicit ContractHubScreen(int initialTab = 0, QWidget* parent = nullptr);
  ~ContractHubScreen() override;

  QCoro::Task<> load(bool force = false);
  void reload(bool force = true);
  void apply(const TransferHubRecord& hub);

  QCoro::Task<> acceptOffer(TransferOffer offer);
  QCoro::Task<> respondToOffer(QString offerId, QString action);
  QCoro::Task<> counterDialog(TransferOffer offer);

  bool loading() const { return loading_; }
  bool loadedOnce() const { return loadedOnce_; }
  int offersCount() const;
  int currentTab() const;
  const QSet<QString>& signedOfferIds() const { return signedOfferIds_; }
  const QList<ContractRow>& activeRows() const { return activeRows_; }
  const QList<ContractRow>& historyRows() const { return historyRows_; }
  const QList<AtRiskRow>& atRiskRows() const { return atRiskRows_; }
  bool memberView() const { return teamId_ && !clubOwner_; }
  // The figures stand in one row from this overview width on.
  static constexpr int kFiguresRowWidth = 480;

 Q_SIGNALS:
  void settled();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  static QCoro::Task<> loadHub(QPointer<ContractHubScreen> self, bool force, LoadTicket ticket);
  // Runs one answer of an offer with its buttons held off; reloads when it came back.
  QCoro::Task<> answer(TransferOffer offer, QString action);
  QCoro::Task<bool> startAnswer(const TransferOffer& offer, const QString& action);
  void rebuild();
  QWidget* overviewTab();
  QWidget* activeTab();
  QWidget* historyTab();
  QWidget* offersTab();
  QWidget* contractList(const QList<ContractRow>& rows, const QString& emptyText, bool memberHint);
  QWidget* errorView();
  void openRoute(const QString& location);

  QTabBar* tabs_ = nullptr;
  QWidget* badge_ = nullptr;
  QWidget* body_ = nullptr;
  QorKeptScrollArea* pages_[4] = {};
  QorTabBarView* view_ = nullptr;
  QWidget* errorView_ = nullptr;
  int tab_ = 0;
  bool started_ = false;
  QList<ContractRow> activeRows_;
  QList<ContractRow> historyRows_;
  QList<TransferOffer> incoming_;
  QList<TransferOffer> outgoing_;
  QList<AtRiskRow> atRiskRows_;
  int squadSize_ = 0;
  bool loading_ = true;
  std::exception_ptr error_;
  bool loadedOnce_ = false;
  std::optional<QString> teamId_;
  bool clubOwner_ = false;
  QSet<QString> signedOfferIds_;
  LoadTickets loads_;
  const OfferActions actions_;
};

}  // namespace qor
