#pragma once

#include "app/core/economy/contract.h"
#include "app/core/widgets/overlay/overlay_hold.h"
#include "app/features/mail/models/mail_records.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qor {

class MailSendButton;
class MailTermField;
class OfferGateway;
class QorCollapsibleSection;
class QorModal;

// What the counter-offer sheet hands to its sender: the length asked for,
// the trimmed note (none when empty) and only the further terms that differ
// from the club's ("salary", "clause", "role", "leadership").
struct MailCounterTerms {
  qint64 seasons = 1;
  std::optional<QString> message;
  QJsonObject extras;
  bool operator==(const MailCounterTerms&) const = default;
};
// Sends one counter for the offer id; true once sent, failures throw.
using MailCounterSender = std::function<QCoro::Task<bool>(QString offerId, MailCounterTerms terms)>;

// Length and note only: through the gateway's counter.
MailCounterSender gatewayCounterSender(const OfferGateway& gateway);
// With further terms: "respond_to_offer" with every counter parameter; else as gatewayCounterSender.
MailCounterSender termsCounterSender(const OfferGateway& gateway);

// The club's terms of an offer mail as the sheet starts from them, read once
// from the facts (outside data: a missing, null or ill-typed entry counts
// as missing).
struct MailCounterClubTerms {
  // "seasons" with its fractions cut off, 1 when missing, clamped to 1-4.
  qint64 seasons = 1;
  std::optional<qint64> salary;
  std::optional<qint64> clause;
  std::optional<ContractRole> role;
  ContractLeadership leadership = ContractLeadership::rider;
  QList<qint64> salaryOptions;
  QList<qint64> clauseOptions;
  QString club;
  static MailCounterClubTerms fromFacts(const QJsonObject& facts);
};

// The sheet a rider answers a transfer offer mail with, once. Every choice
// starts at the club's value and is marked while it differs; the note goes
// to the club. While the counter is being sent the sheet cannot be
// dismissed and its controls are busy; it closes with true once sent and
// stays open with the error shown when the send failed. View keys
// "mail-counter-sheet", "mail-counter-rule", "mail-counter-seasons",
// "mail-counter-salary", "mail-counter-clause", "mail-counter-other",
// "mail-counter-role", "mail-counter-leadership", "mail-counter-price",
// "mail-counter-note", "mail-counter-hint", "mail-counter-cancel",
// "mail-counter-send", "mail-counter-close".
class MailCounterSheet : public QWidget {
  Q_OBJECT
 public:
  MailCounterSheet(QorModal& modal, MailItem item, MailCounterSender sender);

  const MailCounterClubTerms& club() const { return club_; }
  bool hasTerms() const { return !club_.salaryOptions.isEmpty(); }
  QJsonObject extras() const;
  int changes() const;
  MailCounterTerms terms() const;
  bool isSending() const { return sending_; }
  QString hint() const;

  void chooseSeasons(qint64 seasons);
  void chooseSalary(qint64 salary);
  void chooseClause(qint64 clause);
  void chooseRole(ContractRole role);
  void chooseLeadership(ContractLeadership leadership);

 private:
  static QCoro::Task<bool> send(QPointer<MailCounterSheet> self);
  static QCoro::Task<> closeSent(QPointer<MailCounterSheet> self);
  void refresh();
  void showOtherTerms(MailTermField* role, MailTermField* lead) const;
  QString summary() const;

  QorModal& modal_;
  MailItem item_;
  QJsonObject facts_;
  MailCounterSender sender_;
  MailCounterClubTerms club_;
  qint64 seasons_ = 1;
  std::optional<qint64> salary_, clause_;
  std::optional<ContractRole> role_;
  ContractLeadership lead_;
  bool sending_ = false;
  bool foldForced_ = false;
  OverlayHold hold_;  // from the tap on Send until the sheet has closed with the outcome
  QWidget* seasonsField_ = nullptr;
  QWidget* salaryField_ = nullptr;
  QWidget* clauseField_ = nullptr;
  QorCollapsibleSection* other_ = nullptr;
  QLabel* price_ = nullptr;
  QPlainTextEdit* note_ = nullptr;
  QLabel* noteCount_ = nullptr;
  QLabel* hint_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* close_ = nullptr;
  MailSendButton* sendButton_ = nullptr;
};

// Opens the sheet over the window of `context`; true only when a counter was sent.
QCoro::Task<bool> showMailCounterSheet(QWidget* context, MailItem item, MailCounterSender sender);

}  // namespace qor
