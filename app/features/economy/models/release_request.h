#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// A rider's request to be released from their contract, as the backend
// answers it. Texts are kept as sent (untrimmed) but only when they hold
// more than blanks; the time is local.
struct ReleaseRequest {
  QString id;
  std::optional<QString> riderId;
  std::optional<QString> riderName;
  std::optional<QString> teamId;
  std::optional<QString> teamName;
  std::optional<QString> reason;
  std::optional<QDateTime> createdAt;

  // Nothing unless `value` is an object whose "id" is a non-empty text.
  static std::optional<ReleaseRequest> fromJson(const QJsonValue& value);
  // The readable elements of an array, in order; anything else is empty.
  static QList<ReleaseRequest> listFrom(const QJsonValue& value);

  // "7 Mar 2025" of a local date; empty for none.
  static QString when(const std::optional<QDateTime>& date);
  // The staff row's second line: "Asked 7 Mar 2025 · “reason”", or
  // "No reason given" in the reason's place.
  QString meta() const;
};

}  // namespace qor
