#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

enum class ZwiftIdState { none, pending, verified };

// One open check of a Zwift ID.
struct ZwiftIdCheck {
  QString disputeId;
  qint64 zwiftId = 0;

  // A check when the value is an object with a text "dispute_id" and a numeric "zwift_id".
  static std::optional<ZwiftIdCheck> fromJson(const QJsonValue& value);

  bool operator==(const ZwiftIdCheck&) const = default;
};

// What the app keeps of the signed-in rider's Zwift ID status.
struct ZwiftIdStatus {
  std::optional<qint64> zwiftId;
  ZwiftIdState state = ZwiftIdState::none;  // none whenever there is no Zwift ID
  bool disputed = false;
  int heldResults = 0;  // results waiting for a check
  QList<ZwiftIdCheck> checks;

  // None unless the answer is an object whose "status" is a text.
  static std::optional<ZwiftIdStatus> fromJson(const QJsonValue& answer);

  // "N result is waiting for the check." / "N results are waiting for the
  // check."; none without held results.
  std::optional<QString> heldLabel() const;

  bool operator==(const ZwiftIdStatus&) const = default;
};

}  // namespace qor
