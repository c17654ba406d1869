#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace qor {

// One rider contract: a row of "contracts" or a contract object inside
// another answer (the transfer hub reads its contracts through the same
// reader). A missing required field or a value of the wrong type fails the
// read with RecordFormatError; so does a present but malformed time.
struct Contract {
  QString id;
  QString clubId;
  QString riderId;
  qint64 seasonsTotal = 0;
  qint64 seasonsRemaining = 0;
  qint64 signingCost = 0;  // credits
  bool isRenewal = false;
  QString status = QStringLiteral("active");
  QDateTime signedAt;
  std::optional<QDateTime> releasedAt;
  std::optional<QDateTime> brokenAt;
  std::optional<QDateTime> transferredAt;
  std::optional<qint64> releaseClause;  // credits
  qint64 annualSalary = 0;              // credits

  static Contract fromMap(const QJsonObject& row);
  bool isActive() const { return status == u"active"; }
};

// The rider role a contract offer names, as stored by the backend.
enum class ContractRole { climber, sprinter, allRounder, tt, domestique };

QString contractRoleSql(ContractRole role);
QString contractRoleLabel(ContractRole role);
// The member whose stored text equals `text` exactly; none otherwise.
std::optional<ContractRole> contractRoleFromSql(const std::optional<QString>& text);

// The leadership role a contract offer names.
enum class ContractLeadership { rider, roadCaptain, teamLeader };

QString contractLeadershipSql(ContractLeadership leadership);
QString contractLeadershipLabel(ContractLeadership leadership);
std::optional<ContractLeadership> contractLeadershipFromSql(const std::optional<QString>& text);

}  // namespace qor
