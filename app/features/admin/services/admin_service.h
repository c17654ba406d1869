#pragma once

#include "app/core/league/league_records.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// One user in the admin searches and lists.
struct AdminUserRow {
  QString riderId;
  QString displayName;  // "" when the row has none
  std::optional<QString> email;
  std::optional<QString> avatarUrl;
  bool banned = false;
  std::optional<QString> teamName;
  std::optional<qint64> zwiftId;
  bool operator==(const AdminUserRow&) const = default;
};

// A team in the admin lists, read from a "teams" row of the team search.
struct AdminTeamRow {
  QString id;
  QString name;
  std::optional<QString> tag;
  qint64 totalPoints = 0;
  std::optional<QString> divisionName;
  std::optional<int> tier;
  std::optional<QString> ownerName;
  QString leagueStatus = QStringLiteral("league");

  static AdminTeamRow fromMap(const QJsonObject& row);
  bool inLeague() const { return leagueStatus == u"league" || leagueStatus == u"leaving"; }
  bool operator==(const AdminTeamRow&) const = default;
};

// A stage result recorded under a Zwift ID that no rider has claimed.
struct UnclaimedResult {
  QString riderName;   // "?" when the result has none
  QString stageLabel;  // "Stage 3 · Harbour Loop", or "Stage"
  bool operator==(const UnclaimedResult&) const = default;
};

struct LinkedPastResults {
  qint64 kept = 0;
  qint64 linked = 0;
};

struct RosterTeam {
  QString id;
  QString name;
  bool operator==(const RosterTeam&) const = default;
};

// The one backend facade of per-rider and per-team administration. It keeps
// nothing: every call goes to the backend; a failure is logged as
// "[AdminService] <operation> failed: …" where the operation logs and is
// passed on unchanged.
class AdminService {
 public:
  static AdminService& instance();

  // Credit accounts.
  static inline const QString kSystemAccountId = QStringLiteral("00000000-0000-0000-0000-0000000000a0");
  static constexpr qint64 kMaxGrant = 1'000'000;

  // --- Reads ---
  QCoro::Task<QList<AdminUserRow>> searchUsers(QString query);
  // The teams by name, read page by page (the server caps a read at 1000 rows).
  QCoro::Task<QList<AdminTeamRow>> searchTeams();
  QCoro::Task<QJsonObject> getTeamDetail(QString teamId);
  QCoro::Task<QList<QJsonObject>> getTeamRoles(QString teamId);
  QCoro::Task<QList<QJsonObject>> getTeamRoster(QString teamId);
  QCoro::Task<QJsonObject> getUserProfile(QString riderId);
  QCoro::Task<QList<QJsonObject>> getUserRoles(QString riderId);
  QCoro::Task<std::optional<RosterTeam>> rosterTeamOf(QString riderId);
  QCoro::Task<QList<UnclaimedResult>> unclaimedResults(qint64 zwiftId);
  QCoro::Task<qint64> creditBalance(QString accountKind, QString accountId);
  QCoro::Task<QList<QJsonObject>> ledgerHistory(QString accountId, QString accountKind);

  // --- Writes ---
  QCoro::Task<QJsonObject> setRole(bool on, QString reason, QString riderId, QString role, QString scopeType,
                                   std::optional<QString> scopeId = std::nullopt);
  QCoro::Task<std::optional<QJsonObject>> setBanned(bool banned, std::optional<QString> reason, bool releaseRoster,
                                                    QString riderId);
  QCoro::Task<> sendPasswordReset(QString email);
  QCoro::Task<> grantCredits(qint64 amount, QString accountId, QString accountKind);
  QCoro::Task<> transferOwnership(QString teamId, QString newOwnerId, QString reason);
  QCoro::Task<> removeRiderFromTeam(QString teamRiderId);
  QCoro::Task<LinkedPastResults> linkPastResults(QString riderId, qint64 zwiftId);
  QCoro::Task<> setRiderZwiftId(QString riderId, std::optional<qint64> zwiftId);

 private:
  QCoro::Task<QJsonObject> setCaptaincy(QString reason, QString riderId, QString role, QString teamId);
};

// The line a ban or unban reports.
QString banResultMessage(bool banned, const std::optional<QJsonObject>& answer);
// The user's line for a failed admin call.
QString adminRpcErrorMessage(const std::exception_ptr& error);
QString adminRpcErrorMessage(const std::exception& error);

// One roster row per rider, the roster season's row first, then the league
// season's, then the earliest joined; riders now on another team are left out.
QList<QJsonObject> currentRosterRuleRows(const QJsonValue& rows, const QString& teamId,
                                         const RiderTeamMap& currentTeams,
                                         const std::optional<QString>& leagueSeasonId,
                                         const std::optional<QString>& rosterSeasonId);

// The user search's pattern: the query taken literally inside "%…%".
QString adminUserSearchPattern(const QString& query);

// Turns an AdminUserRow out of a "riders" row of the user search (throws
// RecordFormatError for a mistyped column).
AdminUserRow adminUserRowFromMap(const QJsonObject& row, const RiderTeamMap& currentTeams);

}  // namespace qor
