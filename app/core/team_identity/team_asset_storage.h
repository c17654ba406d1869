#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <stdexcept>

// The team's image files in the backend's "team-assets" bucket: the logo,
// sponsor logos, kit pictures and banner, each a PNG at
// "<team id>/<kind>/<milliseconds>.png".
namespace qor {

inline const QString kTeamAssetsBucket = QStringLiteral("team-assets");

// A kind that is not lower-case letters and underscores; nothing is uploaded.
class TeamAssetKindError : public std::invalid_argument {
 public:
  explicit TeamAssetKindError(const QString& kind)
      : std::invalid_argument(QString(QStringLiteral("kind: must be lower-case letters and underscores, got ") + kind).toStdString()) {}
};

// "<team id>/<kind>/<milliseconds>.png"; throws TeamAssetKindError for a bad kind.
QString teamAssetUploadPath(const QString& teamId, const QString& kind, qint64 milliseconds);
// Whether a path is one of this team's own files ("<team id>/<kind>/<digits>.png"):
// the only paths the client ever removes.
bool isOwnTeamAssetPath(const QString& teamId, const QString& path);
// The replaced files an answer of "fn_set_team_identity" names, once each.
QStringList staleTeamAssetPaths(const QJsonObject& answer);
// The entries of `after` that are new or differ from `before`.
QJsonObject changedIdentityColumns(const QJsonObject& before, const QJsonObject& after);

// Uploads and removes team images.
class TeamLogoUploader {
 public:
  virtual ~TeamLogoUploader() = default;
  static TeamLogoUploader& instance();
  static void setInstanceForTesting(TeamLogoUploader* uploader);

  // The public URL of the new file. Never overwrites an existing one.
  virtual QCoro::Task<QString> upload(QString teamId, QByteArray png, QString kind = QStringLiteral("logo")) = 0;
  // One request for all paths; an empty list does nothing.
  virtual QCoro::Task<> remove(QStringList paths) = 0;
};

class SupabaseTeamLogoUploader : public TeamLogoUploader {
 public:
  QCoro::Task<QString> upload(QString teamId, QByteArray png, QString kind = QStringLiteral("logo")) override;
  QCoro::Task<> remove(QStringList paths) override;
};

}  // namespace qor
