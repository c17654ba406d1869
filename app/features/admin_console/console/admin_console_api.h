#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// The answer readers of the console: they never fail on an answer of an
// unexpected shape.
// A copy of the value when it is an object, else nothing.
std::optional<QJsonObject> adminMap(const QJsonValue& value);
// The value's elements that are objects, in order; an empty list for anything but a list.
QList<QJsonObject> adminList(const QJsonValue& value);
// A number's whole part (cut towards zero, saturated to the 64-bit range), a
// text's whole number, else 0.
qint64 adminInt(const QJsonValue& value);

// The console's one-call summary of season, switches, counts and health.
struct ConsoleSummary {
  std::optional<QString> seasonName;
  std::optional<QString> seasonStatus;
  bool seasonsOnHold = false;
  bool maintenanceMode = false;
  bool leagueAdmin = false;
  QMap<QString, qint64> counts;
  std::optional<QDateTime> lastResultsFetch;  // local time
  std::optional<QDateTime> lastRiderDataRun;  // local time
  // Built from a server answer holding "queues".
  bool available = false;

  // The empty summary for anything but an object with "queues".
  static ConsoleSummary fromJson(const QJsonValue& answer);
  qint64 count(const QString& key) const { return counts.value(key, 0); }
};

// One logged admin action of the audit feed.
struct AuditEntry {
  std::optional<QDateTime> at;  // local time
  // "at" exactly as the server wrote it: the next page's cursor (a parsed
  // time would lose the server's sub-millisecond digits).
  QString atText;
  QString source;
  QString action;  // a dotted key: "role.grant", "app_flag.set"
  std::optional<QString> actorName;  // none: the server acted
  std::optional<QString> riderName;
  std::optional<QString> teamName;
  std::optional<QString> reason;
  QJsonObject details;

  static AuditEntry fromJson(const QJsonObject& row);
  static QList<AuditEntry> listFromJson(const QJsonValue& answer);
};

// The console's facade over the backend's admin procedures: one call per
// method under the signed-in user's session, no caching, retry or error
// handling of its own (failures reach the caller as raised). The backend
// decides every change again from the session; the reason an admin typed
// travels as "p_reason" and is kept in the admin log.
class AdminConsoleApi {
 public:
  static AdminConsoleApi& instance();

  QCoro::Task<ConsoleSummary> summary() const;
  QCoro::Task<QList<AuditEntry>> auditFeed(int limit, std::optional<QDateTime> before = std::nullopt,
                                           std::optional<QString> query = std::nullopt) const;
  // The same page, before the server's own "at" text of the last entry shown.
  QCoro::Task<QList<AuditEntry>> auditFeedPage(int limit, std::optional<QString> beforeAt,
                                               std::optional<QString> query) const;
  QCoro::Task<QJsonObject> moderation() const;
  QCoro::Task<QJsonObject> privacy() const;
  QCoro::Task<> cancelErasure(QString riderId, QString reason) const;
  QCoro::Task<QList<QJsonObject>> callKeys(bool includeRevoked = false) const;
  QCoro::Task<> revokeCallKey(QString keyId, QString reason) const;
  QCoro::Task<QList<QJsonObject>> appFlags() const;
  // `enabled` none: back to the built-in default.
  QCoro::Task<> setAppFlag(QString key, std::optional<bool> enabled, QString reason) const;
  QCoro::Task<QList<QJsonObject>> jobs() const;
  QCoro::Task<> runJob(QString job, QString reason) const;
  QCoro::Task<> setJobActive(QString job, bool active, QString reason) const;
  QCoro::Task<> retireNews(QString articleId, QString reason) const;
  QCoro::Task<> retireAnnouncement(QString announcementId, QString reason) const;
  QCoro::Task<> setMaintenanceMode(bool on, QString reason) const;
  // The edge function "admin-auth-mail": a sign-up mail, else a recovery mail.
  QCoro::Task<> sendAuthMail(QString riderId, QString reason, bool signUp) const;
  QCoro::Task<> setLineup(QString stageId, QString teamId, QJsonArray riders, QString reason) const;
  QCoro::Task<> unlockLineup(QString stageId, QString teamId, QString reason) const;
  QCoro::Task<QJsonObject> ingestZrlResults(QString eventId, QJsonArray rows, QString reason, bool dryRun) const;
  QCoro::Task<QJsonObject> ingestZrlStandings(QString seasonId, QJsonArray rows, QString reason, bool dryRun) const;
  QCoro::Task<QJsonObject> eraseRider(QString riderId, QString reason, bool dryRun, bool force) const;
  QCoro::Task<QJsonObject> mergeRiders(QString keepId, QString duplicateId, QString reason, bool dryRun) const;
  QCoro::Task<> setSupportRole(QString riderId, bool on, QString reason) const;
  QCoro::Task<> dissolveTeam(QString teamId, QString reason) const;
  QCoro::Task<> resetTeamIdentity(QString teamId, QString reason) const;
  QCoro::Task<QJsonObject> awardSeasonTrophies(QString seasonId, QString reason, bool dryRun = true) const;
  QCoro::Task<QJsonObject> rescoreSeason(QString seasonId, QString reason, bool dryRun = true) const;
  QCoro::Task<QJsonObject> resultsStatus() const;
  QCoro::Task<QList<QJsonObject>> zrlOverview() const;
  QCoro::Task<QJsonObject> honours() const;
  // `retracted` true takes the trophy back (off the cabinet and public page), false gives it back.
  QCoro::Task<> setTrophyRetracted(QString trophyId, bool retracted, QString reason) const;
  QCoro::Task<QJsonValue> grantSpecialKit(QString kitId, QStringList riderIds) const;
  QCoro::Task<QJsonValue> nudgeZwiftIds() const;

 private:
  QCoro::Task<> call(QString function, QJsonObject args) const;
  QCoro::Task<QJsonObject> callMap(QString function, QJsonObject args) const;
  QCoro::Task<QList<QJsonObject>> callList(QString function, QJsonObject args) const;
};

}  // namespace qor
