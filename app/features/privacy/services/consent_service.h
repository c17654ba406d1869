#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace qor {

// One row of `consent_log`.
struct ConsentRecord {
  QString consentType;
  QString version;  // empty when absent
  QDateTime grantedAt;
  std::optional<QDateTime> revokedAt;

  // None for a value that is not an object, without a text "consent_type" or
  // without a readable "granted_at". A refusal ("granted" false) without a
  // revoked time reads as withdrawn at its granted time.
  static std::optional<ConsentRecord> fromJson(const QJsonValue& value);
};

// One kind of consent the privacy page lists.
struct ConsentKind {
  QString key;
  QString title;
  QString where;
};
// The nine kinds, in the order the page lists them.
const QList<ConsentKind>& consentKinds();

// "Agreed 4 May 2026 (version 2026-05-04)", "Withdrawn …" or "Not agreed".
QString consentStateLine(const QString& key, const QList<ConsentRecord>& records);
// The day of a time in local time: "4 May 2026".
QString consentDay(const QDateTime& time);

// The signed-in rider's consent records, newest first (replaceable).
std::function<QCoro::Task<QList<ConsentRecord>>()>& loadMyConsents();
QCoro::Task<QList<ConsentRecord>> defaultLoadMyConsents();

// Whether the signed-in rider still has to accept the terms and privacy
// policy in force, and records the acceptance. The sheet comes at most once
// per rider in one run of the app.
class ConsentService {
 public:
  struct Operations {
    std::function<QCoro::Task<bool>()> isRequired;  // default: isRequiredRpc
    std::function<QCoro::Task<>()> record;          // default: recordRpc
    std::function<std::optional<QString>()> currentRider;
  };

  static ConsentService& instance();
  explicit ConsentService(Operations operations = {});

  // "fn_consent_required" with the two versions; true only for the boolean true.
  static QCoro::Task<bool> isRequiredRpc();
  // "fn_record_consent" with the two versions.
  static QCoro::Task<> recordRpc();

  // The check; any failure is logged and answers false.
  QCoro::Task<bool> isRequired();
  QCoro::Task<> record();
  // Records for `riderId` only while that rider is still the one signed in;
  // otherwise fails without recording.
  QCoro::Task<> recordFor(QString riderId);

  // The check at start: asks once per rider and shows the sheet when needed.
  QCoro::Task<> runCheck(QWidget* context);

  bool wasPrompted(const QString& riderId) const { return prompted_.contains(riderId); }
  // New operations and an empty prompted set (tests).
  void resetForTesting(Operations operations = {});

 private:
  Operations ops_;
  QSet<QString> prompted_;
};

// What the shell runs after the what's-new prompt; swallows every failure.
QCoro::Task<> runConsentCheck(QWidget* context);

}  // namespace qor
