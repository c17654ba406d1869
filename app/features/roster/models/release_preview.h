#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

namespace qor {

// The terms of the rider's active contract, as far as a release needs them.
struct ReleaseContractTerms {
  std::optional<qint64> seasonsTotal;
  std::optional<qint64> seasonsRemaining;
  std::optional<qint64> releaseClauseCredits;

  // None when the value is not an object; each number truncated, else none.
  static std::optional<ReleaseContractTerms> fromJson(const QJsonValue& value);
  bool operator==(const ReleaseContractTerms&) const = default;
};

// What the backend says releasing one rider from one team would mean.
struct ReleasePreview {
  QString teamId;
  QString riderId;
  std::optional<QString> teamName;
  std::optional<QString> riderName;
  std::optional<ReleaseContractTerms> contract;
  std::optional<qint64> refundCredits;  // back to the rider's pouch
  QStringList roles;                    // as the backend wrote them
  bool pendingRequest = false;          // the rider asked to be released
  bool canRelease = false;              // only the boolean true counts
  std::optional<QString> refusal;

  // None for a non-object or a blank team or rider id.
  static std::optional<ReleasePreview> fromJson(const QJsonValue& value);
  bool operator==(const ReleasePreview&) const = default;
};

// The backend's answer to a release; never fails to read.
struct ReleaseResult {
  QString status = QStringLiteral("released");
  std::optional<qint64> refundCredits;
  std::optional<QString> requestId;

  static ReleaseResult fromJson(const QJsonValue& value);
};

// The plain sentences of what a release does, in the release dialog's
// order: at least the leaving, the fee and the mail; at most seven.
QStringList releaseConsequences(const ReleasePreview& preview);

}  // namespace qor
