#include "app/core/gallery/team_gallery_service.h"

#include "app/core/platform/pick_file.h"
#include "app/core/gallery/gallery_upload.h"
#include "app/core/gallery/team_gallery_links.h"
#include "app/core/backend/supabase_service.h"
#include "lib/base/async.h"
#include "lib/base/checked_number.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QJsonArray>

namespace qor {

namespace {

const QString kBucket = QStringLiteral("rider-gallery");
const QString kTable = QStringLiteral("rider_gallery");
const QStringList kExtensions{"png", QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("webp"),
                              QStringLiteral("gif")};

}  // namespace

RiderGalleryService& RiderGalleryService::instance() {
  static RiderGalleryService service;
  return service;
}

QCoro::Task<QList<QJsonObject>> RiderGalleryService::list(QString riderId) {
  try {
    co_return co_await read(riderId);
  } catch (...) {
    co_return QList<QJsonObject>{};
  }
}

QCoro::Task<QList<QJsonObject>> RiderGalleryService::read(QString riderId) {
  const auto result = co_await SupabaseService::client()
                          .from(kTable)
                          .select(QStringLiteral("id, image_url, caption, display_order, created_at"))
                          .eq(QStringLiteral("rider_id"), riderId)
                          .order(QStringLiteral("display_order"))
                          .order(QStringLiteral("created_at"))
                          .execute();
  QList<QJsonObject> rows;
  for (const QJsonValue& v : result.rows()) rows.append(v.toObject());
  co_return rows;
}

QCoro::Task<std::optional<QString>> RiderGalleryService::pickAndUpload() {
  const auto user = SupabaseService::currentUser();
  if (!user) co_return std::nullopt;
  try {
    const auto picked = co_await pickOneFile(QStringLiteral("Add a photo"), kExtensions);
    if (!picked) co_return std::nullopt;
    if (picked->size > kMaxBytes) throw Error(QStringLiteral("StateError"), QStringLiteral("File too large: max 8 MB"));
    const QByteArray bytes = readPickedFile(*picked);
    if (bytes.size() > kMaxBytes) throw Error(QStringLiteral("StateError"), QStringLiteral("File too large: max 8 MB"));
    // Any extension is accepted here, so only a plain one goes into the object's key.
    const QString extension = gallery::extensionOf(picked->name);
    const QString path =
        gallery::objectPath(user->id, clock().nowDateTime().toMSecsSinceEpoch(),
                            gallery::slugOf(picked->name, QStringLiteral("photo")), gallery::safeExtension(extension));
    backend::StorageFileOptions options;
    options.contentType = kExtensions.contains(extension.mid(1)) ? gallery::contentTypeOf(extension)
                                                                 : QStringLiteral("application/octet-stream");
    options.cacheControl = QStringLiteral("3600");
    options.upsert = false;
    const auto bucket = SupabaseService::client().storage().from(kBucket);
    co_await bucket.upload(path, bytes, options);
    co_return bucket.publicUrl(path);
  } catch (const std::exception& e) {
    log(u"RiderGallery", u"upload failed: " + errorText(e));
    throw;
  }
}

QCoro::Task<std::optional<QString>> RiderGalleryService::addEntry(QString imageUrl) {
  const auto user = SupabaseService::currentUser();
  if (!user) co_return std::nullopt;
  try {
    const QJsonObject row{{"rider_id", user->id}, {"image_url", imageUrl}, {"display_order", 0}};
    const auto result =
        co_await SupabaseService::client().from(kTable).insert(row).select(QStringLiteral("id")).single();
    const QJsonValue id = result.row().value(QStringLiteral("id"));
    if (id.isString()) co_return id.toString();
    if (const auto n = jsonWholeInteger(id, OutOfRange::refuse)) co_return QString::number(*n);
    co_return std::nullopt;
  } catch (const std::exception& e) {
    log(u"RiderGallery", u"add failed: " + errorText(e));
    co_return std::nullopt;
  }
}

QCoro::Task<bool> RiderGalleryService::deleteEntry(QString id) {
  try {
    // The row comes back when it was deleted: none back (not the rider's,
    // or gone already) is no success.
    const auto result = co_await SupabaseService::client()
                            .from(kTable)
                            .remove()
                            .eq(QStringLiteral("id"), id)
                            .select(QStringLiteral("id"))
                            .execute();
    co_return !result.rows().isEmpty();
  } catch (...) {
    co_return false;
  }
}

QCoro::Task<bool> RiderGalleryService::removeUpload(QString imageUrl) {
  const auto user = SupabaseService::currentUser();
  if (!user) co_return false;
  const QString path = riderGalleryObjectPath(imageUrl, user->id);
  if (path.isEmpty()) co_return false;
  QStringList paths;
  paths.append(path);
  auto removal = SupabaseService::client().storage().from(kBucket).remove(paths);
  Settled<QList<backend::StorageObject>> removed = co_await settle(std::move(removal));
  if (removed.failure) {
    log(QStringLiteral("RiderGallery"), QStringLiteral("remove failed: ") + errorText(removed.failure));
    co_return false;
  }
  co_return !removed.value->isEmpty();
}

}  // namespace qor
