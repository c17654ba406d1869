/*
 * Keeps a rider's pictures in two halves, an object in storage and a row whose image_url points at
 * it. pickAndUpload() stores the object and returns its public URL, addEntry() puts a URL in a
 * row, and removeUpload() takes an object back by its URL. deleteEntry() removes the row first and
 * the file second, so a failure in between leaves an extra file and not a row without a picture.
 * The signed-in user's id names the folder and the owner of the rows; with nobody signed in, the
 * writing methods do nothing and answer none or false.
 */
#include "app/core/gallery/team_gallery_service.h"

#include "app/core/platform/pick_file.h"
#include "app/core/gallery/gallery_store.h"
#include "app/core/gallery/gallery_upload.h"
#include "app/core/gallery/team_gallery_links.h"
#include "app/core/backend/supabase_service.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QJsonArray>

namespace qor {

namespace {

const QString kBucket = QStringLiteral("rider-gallery");
const QString kTable = QStringLiteral("rider_gallery");
const QStringList kExtensions{"png", QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("webp"),
                              QStringLiteral("gif")};

// The rows of every rider that name an object of `riderId`'s folder.
GalleryFiles riderFiles(const QString& riderId) {
  // The lambda keeps its own copy of riderId, since the returned GalleryFiles outlives this call.
  return {QStringLiteral("RiderGallery"), kBucket, kTable, QStringLiteral("image_url"),
          [riderId](const QString& reference) -> std::optional<QString> {
            const QString path = riderGalleryObjectPath(reference, riderId);
            // The link helper says "no match" with an empty text, while GalleryFiles expects none;
            // passing the empty text on would make it look like a path.
            if (path.isEmpty()) return std::nullopt;
            return path;
          }};
}

}  // namespace

RiderGalleryService& RiderGalleryService::instance() {
  static RiderGalleryService service;
  return service;
}

// Rows with the same display_order are told apart by created_at, which matters because addEntry()
// gives every row 0. A failed read is not caught here and reaches the caller.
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

// None means that nobody is signed in or nothing was picked. Every failure after that is logged
// and thrown on, so the caller can tell a cancelled pick from a failed upload and show the error's
// text.
QCoro::Task<std::optional<QString>> RiderGalleryService::pickAndUpload() {
  const auto user = SupabaseService::currentUser();
  if (!user) co_return std::nullopt;
  try {
    const auto picked = co_await pickOneFile(QStringLiteral("Add a photo"), kExtensions);
    if (!picked) co_return std::nullopt;
    // The reported size is tested before reading, so an oversized file is not loaded into memory.
    if (picked->size > kMaxBytes) throw Error(QStringLiteral("StateError"), QStringLiteral("File too large: max 8 MB"));
    const QString extension = gallery::checkedExtension(picked->name, kExtensions);
    const QByteArray bytes = readPickedFile(*picked);
    // Tested again on what was really read, because the file can have grown since it was picked.
    if (bytes.size() > kMaxBytes) throw Error(QStringLiteral("StateError"), QStringLiteral("File too large: max 8 MB"));
    // The public bucket serves what it holds: a file that only carries a
    // picture's name is not sent.
    if (!gallery::hasImageSignature(extension, bytes))
      throw Error(QStringLiteral("StateError"),
                  QStringLiteral("This file is not a ") + extension.mid(1).toUpper() + QStringLiteral(" picture"));
    // For user "r7" and a file "Sunset.JPG" this gives "r7/<milliseconds>_sunset.jpg". The leading
    // folder is what riderGalleryObjectPath() later checks to tell whose picture it is.
    const QString path = gallery::objectPath(user->id, clock().nowDateTime().toMSecsSinceEpoch(),
                                             gallery::slugOf(picked->name, QStringLiteral("photo")), extension);
    backend::StorageFileOptions options;
    options.contentType = gallery::contentTypeOf(extension);
    options.cacheControl = QStringLiteral("3600");
    // If the path is already taken the upload fails, and the stored picture is not overwritten.
    options.upsert = false;
    const auto bucket = SupabaseService::client().storage().from(kBucket);
    co_await bucket.upload(path, bytes, options);
    co_return bucket.publicUrl(path);
  } catch (const std::exception& e) {
    log(u"RiderGallery", u"upload failed: " + errorText(e));
    throw;
  }
}

// Unlike pickAndUpload(), a failure is logged and answered with none. None also stands for an id
// in the answer that galleryRowId() cannot read.
QCoro::Task<std::optional<QString>> RiderGalleryService::addEntry(QString imageUrl) {
  const auto user = SupabaseService::currentUser();
  if (!user) co_return std::nullopt;
  try {
    const QJsonObject row{{"rider_id", user->id}, {"image_url", imageUrl}, {"display_order", 0}};
    const auto result =
        co_await SupabaseService::client().from(kTable).insert(row).select(QStringLiteral("id")).single();
    co_return galleryRowId(result.row());
  } catch (const std::exception& e) {
    log(u"RiderGallery", u"add failed: " + errorText(e));
    co_return std::nullopt;
  }
}

// The result speaks of the row alone: true stays true when the file was kept or could not be
// removed, which is only logged.
QCoro::Task<bool> RiderGalleryService::deleteEntry(QString id) {
  const auto user = SupabaseService::currentUser();
  if (!user) co_return false;
  QString reference;
  try {
    // The row comes back when it was deleted: none back (not the rider's,
    // or gone already) is no success.
    const auto result = co_await SupabaseService::client()
                            .from(kTable)
                            .remove()
                            .eq(QStringLiteral("id"), id)
                            .eq(QStringLiteral("rider_id"), user->id)
                            .select(QStringLiteral("id, image_url"))
                            .execute();
    if (result.rows().isEmpty()) co_return false;
    // Taken from the delete's own answer, as the row can no longer be queried afterwards.
    reference = result.rows().first().toObject().value(QStringLiteral("image_url")).toString();
  } catch (const std::exception& e) {
    log(u"RiderGallery", u"delete failed: " + errorText(e));
    co_return false;
  }
  // The file follows what the deleted row stored, and only in the rider's own folder.
  const GalleryFiles files = riderFiles(user->id);
  if (const std::optional<QString> path = files.pathOf(reference))
    co_await removeUnreferencedGalleryFile(files, *path);
  co_return true;
}

QCoro::Task<bool> RiderGalleryService::removeUpload(QString imageUrl) {
  const auto user = SupabaseService::currentUser();
  if (!user) co_return false;
  // Gives an empty path for an address outside the user's own folder, so such a call ends before
  // storage is asked.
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
  // Storage answers with the objects it removed. An empty list is no error, but it means nothing
  // was deleted, so it counts as false.
  co_return !removed.value->isEmpty();
}

}  // namespace qor
