#pragma once

#include "app/features/team_share/models/team_public_status.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// The storage path of a new share card: "<team>/share/<milliseconds>.png",
// the team id percent-encoded so that it stays one folder. Throws for an
// id that is empty or a dot segment, before any traffic.
QString shareCardPath(const QString& teamId, qint64 milliseconds);
// Whether a path is one of this team's own share cards, compared as a
// path: the team's folder, "share/", digits and ".png", nothing else (no
// "..", no other team's folder, no other kind of file).
bool isOwnShareCardPath(const QString& teamId, const QString& path);

// The four procedures and the "team-assets" bucket, one call each.
class SupabaseTeamShareBackend {
 public:
  QCoro::Task<QJsonValue> status(QString teamId) const;
  QCoro::Task<QJsonValue> setPublic(QString teamId, bool enabled, bool showCode, bool listRiders) const;
  // `on` none reads the listing without changing it.
  QCoro::Task<QJsonValue> listing(std::optional<bool> on) const;
  QCoro::Task<QJsonValue> setShareCard(QString teamId, QString url) const;
  // A PNG at the path, never over an existing object; its public address.
  QCoro::Task<QString> upload(QString path, QByteArray png) const;
  // Nothing is sent for an empty list.
  QCoro::Task<> remove(QStringList paths) const;
};

// A team's public page and share card, and a rider's own listing on it.
class TeamShareService {
 public:
  virtual ~TeamShareService() = default;
  static TeamShareService& instance();
  // Not owned; nullptr restores the backend's service.
  static void setInstanceForTesting(TeamShareService* service);

  virtual QCoro::Task<TeamPublicStatus> status(QString teamId) = 0;
  virtual QCoro::Task<TeamPublicStatus> setPublic(QString teamId, bool enabled, bool showCode, bool listRiders) = 0;
  virtual QCoro::Task<MyPublicListing> myListing() = 0;
  virtual QCoro::Task<MyPublicListing> setMyListing(bool on) = 0;
  // Stores the card under a new name, records it, removes the card it
  // replaced and answers the team's status read afresh.
  virtual QCoro::Task<TeamPublicStatus> publishCard(QString teamId, QByteArray png) = 0;
};

class SupabaseTeamShareService : public TeamShareService {
 public:
  QCoro::Task<TeamPublicStatus> status(QString teamId) override;
  QCoro::Task<TeamPublicStatus> setPublic(QString teamId, bool enabled, bool showCode, bool listRiders) override;
  QCoro::Task<MyPublicListing> myListing() override;
  QCoro::Task<MyPublicListing> setMyListing(bool on) override;
  QCoro::Task<TeamPublicStatus> publishCard(QString teamId, QByteArray png) override;

 private:
  QCoro::Task<> quietRemove(QStringList paths);
  SupabaseTeamShareBackend backend_;
};

}  // namespace qor
