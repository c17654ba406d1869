/*
 * Names, uploads and removes a team's image files, and compares identity data around a save. An
 * upload builds its path from the team, the kind and the current time, sends the bytes and answers
 * the public URL of that same path. The path helpers are plain functions of their arguments, so
 * they need neither the backend nor an uploader.
 */
#include "app/core/team_identity/team_asset_storage.h"

#include "app/core/backend/supabase_service.h"
#include "lib/backend/storage_bucket.h"
#include "lib/backend/storage_client.h"
#include "lib/base/clock.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace qor {

namespace {

// Not owned. While it is null, instance() answers the Supabase uploader.
TeamLogoUploader* gUploader = nullptr;

}  // namespace

QString teamAssetUploadPath(const QString& teamId, const QString& kind, qint64 milliseconds) {
  static const QRegularExpression kindRule(QRegularExpression::anchoredPattern(QStringLiteral("[a-z_]+")));
  if (!kindRule.match(kind).hasMatch()) throw TeamAssetKindError(kind);
  return teamId + u'/' + kind + u'/' + QString::number(milliseconds) + QStringLiteral(".png");
}

bool isOwnTeamAssetPath(const QString& teamId, const QString& path) {
  // Anchored at both ends, so only one folder level passes: for team "t1", "t1/logo/17.png" leaves
  // "logo/17.png" and matches, while "t1/logo/x/17.png" does not.
  static const QRegularExpression file(QRegularExpression::anchoredPattern(QStringLiteral("[a-z_]+/[0-9]+\\.png")));
  const QString folder = teamId + u'/';
  return !teamId.isEmpty() && path.startsWith(folder) && file.match(path.mid(folder.size())).hasMatch();
}

QStringList staleTeamAssetPaths(const QJsonObject& answer) {
  QStringList out;
  for (const char* key : {"previous_logo_path", "previous_banner_path", "previous_kit_front", "previous_kit_back"}) {
    const QJsonValue v = answer.value(QLatin1String(key));
    if (v.isString() && !v.toString().isEmpty()) out.append(v.toString());
  }
  const QJsonValue sponsors = answer.value(u"previous_sponsor_logos");
  if (sponsors.isArray())
    for (const QJsonValue& v : sponsors.toArray())
      if (v.isString() && !v.toString().isEmpty() && !out.contains(v.toString())) out.append(v.toString());
  return out;
}

QJsonObject changedIdentityColumns(const QJsonObject& before, const QJsonObject& after) {
  QJsonObject out;
  // Walks only the keys of `after`, so a key that only `before` has is not reported: {a:1, b:2} to
  // {b:3} gives {b:3}.
  for (auto it = after.begin(); it != after.end(); ++it)
    if (!before.contains(it.key()) || before.value(it.key()) != it.value()) out.insert(it.key(), it.value());
  return out;
}

TeamLogoUploader& TeamLogoUploader::instance() {
  if (gUploader) return *gUploader;
  static SupabaseTeamLogoUploader uploader;
  return uploader;
}

void TeamLogoUploader::setInstanceForTesting(TeamLogoUploader* uploader) {
  gUploader = uploader;
}

QCoro::Task<QString> SupabaseTeamLogoUploader::upload(QString teamId, QByteArray png, QString kind) {
  const qint64 ms = std::chrono::floor<std::chrono::milliseconds>(clock().now().time_since_epoch()).count();
  // Refuses a bad kind before any traffic.
  const QString path = teamAssetUploadPath(teamId, kind, ms);
  backend::StorageFileOptions options;
  options.contentType = QStringLiteral("image/png");
  options.cacheControl = QStringLiteral("3600");
  // The path is unique only to the millisecond; without upsert, a second file of the same kind in
  // that millisecond cannot replace the first.
  options.upsert = false;
  const backend::StorageBucket bucket = SupabaseService::client().storage().from(kTeamAssetsBucket);
  co_await bucket.upload(path, std::move(png), options);
  co_return bucket.publicUrl(path);
}

QCoro::Task<> SupabaseTeamLogoUploader::remove(QStringList paths) {
  if (paths.isEmpty()) co_return;
  co_await SupabaseService::client().storage().from(kTeamAssetsBucket).remove(std::move(paths));
}

}  // namespace qor
