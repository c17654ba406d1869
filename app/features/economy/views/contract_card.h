#pragma once

#include "app/core/economy/contract.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

namespace qor {

// One rider contract as a formal document: the contract number and a round
// status seal, the club and the rider joined by the contract's length, a
// dotted divider, the terms, all on a drawn ground of hatching, corner
// brackets and a faint mark. Its accent follows the signing cost (bronze,
// silver, gold), its seal the status. Read-only; nothing is loaded. It is
// given no club name: the club reads "Unknown". View key
// "contract-card"; its parts "contract-card-number", "contract-card-status",
// "contract-card-club", "contract-card-rider", "contract-card-rider-detail",
// "contract-card-cost", "contract-card-duration", "contract-card-signed",
// "contract-card-value" and "contract-card-loyalty".
class ContractCard : public QWidget {
  Q_OBJECT
 public:
  struct Inputs {
    Contract contract;
    std::optional<QString> riderName;
    std::optional<QString> avatarUrl;
    std::optional<QString> riderType;
    std::optional<double> zrs;
  };

  explicit ContractCard(Inputs inputs, QWidget* parent = nullptr);

  // By signing cost: gold from 5000, silver from 2000, else bronze; legible.
  static QColor tierAccent(qint64 signingCost);
  // By status: green active, red broken, blue transferred, amber released,
  // else the muted text colour; legible.
  static QColor statusColor(const QString& status);
  // The signing cost a season, rounded (halves away from zero); the whole
  // cost when the contract has less than one season.
  static qint64 riderValue(const Contract& contract);
  // "4,500": digits grouped in threes.
  static QString groupedDigits(qint64 value);
  // "05 Mar 2025" of the local date: day with its leading zero, fixed English month.
  static QString signedText(const QDateTime& signedAt);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void rebuild();

  Inputs inputs_;
  QColor accent_;
};

}  // namespace qor
