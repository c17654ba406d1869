#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace qor {

// The records of the backend's Zwift ID queue ("fn_admin_zwift_queue"). All
// readers are lenient and never fail: a wrong kind gives the fallback, an
// element without its required fields is left out.

// A name under which a Zwift ID raced on ZwiftPower.
struct ZwiftSeenName {
  QString name;
  qint64 results = 0;
  std::optional<QDateTime> lastRace;
  static std::optional<ZwiftSeenName> fromJson(const QJsonValue& value);
};

// What the backend knows about an ID's race results.
struct ZwiftEvidence {
  QList<ZwiftSeenName> names;
  qint64 linked = 0;
  qint64 linkedOther = 0;  // results that stay with an earlier rider (finished seasons)
  qint64 held = 0;         // results waiting for this check
  qint64 unassigned = 0;
  static ZwiftEvidence fromJson(const QJsonValue& value);
};

// One rider's claim of one Zwift ID.
struct ZwiftClaimItem {
  QString riderId;
  QString name = QStringLiteral("A rider");
  qint64 zwiftId = 0;
  bool confirmed = false;
  std::optional<QDateTime> confirmedAt;
  std::optional<QDateTime> enteredAt;
  ZwiftEvidence evidence;
  bool namesMatch = false;
  bool disputed = false;
  bool ruledBefore = false;
  bool banned = false;
  static std::optional<ZwiftClaimItem> fromJson(const QJsonValue& value);
  QUrl profile() const;
};

// One side of a dispute.
struct ZwiftCheckRider {
  QString riderId;
  QString name = QStringLiteral("A rider");
  QString status = QStringLiteral("none");  // "verified", "pending", anything else: no Zwift ID
  bool namesMatch = false;
  bool sameAsWhenOpened = true;
  bool banned = false;
  static std::optional<ZwiftCheckRider> fromJson(const QJsonValue& value);
};

// A dispute: two riders, one Zwift ID.
struct ZwiftCheck {
  QString disputeId;
  qint64 zwiftId = 0;
  ZwiftCheckRider claimant;
  std::optional<ZwiftCheckRider> holder;
  QString kind = QStringLiteral("claim");  // "report" when the claimant reported the ID
  std::optional<QString> note;
  std::optional<QDateTime> openedAt;
  ZwiftEvidence evidence;
  bool ruledBefore = false;
  static std::optional<ZwiftCheck> fromJson(const QJsonValue& value);
  QUrl profile() const;
};

// The whole queue.
struct ZwiftQueue {
  QList<ZwiftClaimItem> pending;
  QList<ZwiftClaimItem> autoVerified;
  QList<ZwiftCheck> disputes;
  static ZwiftQueue fromJson(const QJsonValue& value);
  // Disputes plus the pending claims that are not disputed.
  int waiting() const;
  bool isEmpty() const { return pending.isEmpty() && autoVerified.isEmpty() && disputes.isEmpty(); }
};

// The admin's ruling on a check, with the value sent to the backend.
enum class ZwiftCheckOutcome { claimant, holder, neither };
QString zwiftCheckOutcomeWire(ZwiftCheckOutcome outcome);

// The ID's ZwiftPower profile: https://<ZwiftPower host>/profile.php?z=<id>.
QUrl zwiftPowerProfile(qint64 zwiftId);
namespace zwiftchecks {
// A JSON number truncated toward zero; anything else 0. (Unlike the admin
// counts' reader of stage_result_counts.h, it never fails.)
qint64 readIntOrZero(const QJsonValue& value);
}  // namespace zwiftchecks

}  // namespace qor
