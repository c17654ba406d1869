#pragma once

#include "app/core/economy/contract.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// The choices the backend allows for a priced offer, read from the same
// answer as the price ("quote_transfer_offer").
struct OfferBands {
  // More salary options than this is an unreadable answer, never a list to
  // generate (a step of 1 between 0 and 1e12 would never end).
  static constexpr qsizetype kMaxSalaryOptions = 1000;

  qint64 value = 0;             // the rider's value
  QList<qint64> salaryOptions;  // never empty
  QList<qint64> clauseOptions;  // may be empty
  std::optional<qint64> clauseSuggested;
  std::optional<ContractRole> roleBest;
  std::optional<QDateTime> windowClosesAt;

  // None without a "value" or without salary options (sent, or generated
  // from "salary_min" to "salary_max" by "salary_step"). Fails with
  // RecordFormatError for a number field of another type, for a minimum
  // above the maximum and for more than kMaxSalaryOptions options.
  static std::optional<OfferBands> fromQuote(const QJsonObject& answer);
};

// The backend's price answer for one rider and one contract length, as the
// compose screen reads it. The price fields are read by the transfer
// market's own quote reader; this adds the raw kind, the selling club and
// the bands.
struct ComposeQuote {
  QString kind = QStringLiteral("locked");  // "own_rider", "locked", or a kind that does not block
  std::optional<qint64> fee;
  std::optional<qint64> transferFee;
  std::optional<qint64> releaseClause;
  bool windowOpen = false;
  // None when the answer had none: an unknown balance, never 0 LC.
  std::optional<qint64> clubBalance;
  std::optional<OfferBands> bands;
  std::optional<QString> sellingClubName;

  // Reads one reduced answer map; the empty map is a locked quote.
  static ComposeQuote fromMap(const QJsonObject& map);
  // Why a contract offer on this price cannot be sent, or none.
  std::optional<QString> blockReason() const;
  // "1200 LC", or "—" while the balance is unknown.
  QString clubBalanceText() const;
};

// What a send answers the compose screen: the line to show and, for a
// direct message, its conversation.
struct ComposeSent {
  QString text;
  std::optional<QString> conversationId;
  bool operator==(const ComposeSent&) const = default;
};

// A procedure's answer as one map: a non-empty list stands for its first
// element, a map for itself, anything else for the empty map.
QJsonObject composeAnswerMap(const QJsonValue& answer);

}  // namespace qor
