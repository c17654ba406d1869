/*
 * Reads and writes a team's gallery items and folders, and keeps the files in a bucket that is
 * read through signed links. Because such links expire, pickAndUpload() returns the object's path
 * for the item to store, and urlsFor() turns stored references into links when they are needed.
 * One shared resolver does that work, with signOne() and signMany() as its way to the backend.
 * Reads let their errors through to the caller, while row changes log them and answer none or
 * false.
 */
#include "app/core/gallery/team_gallery_service.h"

#include "app/core/platform/pick_file.h"
#include "app/core/gallery/gallery_store.h"
#include "app/core/gallery/gallery_upload.h"
#include "app/core/backend/supabase_service.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QJsonArray>

namespace qor {

namespace {

const QString kBucket = QStringLiteral("team-gallery");
const QString kItems = QStringLiteral("team_gallery_items");
const QString kFolders = QStringLiteral("team_gallery_folders");

const QStringList kImageExtensions{"png", QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("webp"),
                                   QStringLiteral("gif")};
const QStringList kVideoExtensions{QStringLiteral("mp4"), QStringLiteral("webm"), QStringLiteral("mov")};

QCoro::Task<QString> signOne(QString path, int expiresIn) {
  co_return co_await SupabaseService::client().storage().from(kBucket).createSignedUrl(path, expiresIn);
}

// Signs a batch in one request. The answer is copied into the resolver's own item type and
// filtered by signedUrlsFromBatch(), whose map sets the order of the result. A link therefore has
// to be matched by its path, not by its position in the request.
QCoro::Task<QList<SignedUrlItem>> signMany(QStringList paths, int expiresIn) {
  const auto answer = co_await SupabaseService::client().storage().from(kBucket).createSignedUrls(paths, expiresIn);
  QList<SignedUrlItem> items;
  for (const auto& a : answer) items.append({a.path, a.signedUrl});
  QList<SignedUrlItem> usable;
  const auto urls = signedUrlsFromBatch(paths, items);
  for (auto it = urls.constBegin(); it != urls.constEnd(); ++it) usable.append({it.key(), it.value()});
  co_return usable;
}

QList<QJsonObject> objectsOf(const QJsonArray& rows) {
  QList<QJsonObject> out;
  for (const QJsonValue& v : rows) out.append(v.toObject());
  return out;
}

// The same description serves the reference check and the removal, so both read media_url through
// teamGalleryPathOf().
GalleryFiles teamFiles() {
  return {QStringLiteral("TeamGallery"), kBucket, kItems, QStringLiteral("media_url"), &teamGalleryPathOf};
}

}  // namespace

QString galleryVisibilityName(GalleryVisibility v) {
  return v == GalleryVisibility::teamOnly ? QStringLiteral("team_only") : QStringLiteral("public");
}

TeamGalleryService& TeamGalleryService::instance() {
  static TeamGalleryService service;
  return service;
}

// Dropping the resolver also drops the links it was given; the next resolver() call builds a fresh
// one. A reference obtained from resolver() before this call is invalid afterwards.
void TeamGalleryService::resetForTesting() {
  instance().resolver_.reset();
}

// Built on first use and then shared, so a link remembered by pickAndUpload() is in the same
// resolver that urlsFor() asks.
TeamGalleryUrlResolver& TeamGalleryService::resolver() {
  if (!resolver_) resolver_ = std::make_unique<TeamGalleryUrlResolver>(signOne, signMany);
  return *resolver_;
}

QCoro::Task<QList<QJsonObject>> TeamGalleryService::list(QString teamId, std::optional<QString> folderId) {
  auto query =
      SupabaseService::client()
          .from(kItems)
          .select(QStringLiteral(
              "id, media_url, media_type, caption, visibility, folder_id, display_order, uploaded_by, created_at"))
          .eq(QStringLiteral("team_id"), teamId);
  // Without a folder id no filter is added, so the list holds the team's items from all folders,
  // not just those outside any folder.
  if (folderId) query = query.eq(QStringLiteral("folder_id"), *folderId);
  const auto result =
      co_await query.order(QStringLiteral("display_order")).order(QStringLiteral("created_at")).execute();
  co_return objectsOf(result.rows());
}

QCoro::Task<QList<QJsonObject>> TeamGalleryService::listFolders(QString teamId) {
  const auto result = co_await SupabaseService::client()
                          .from(kFolders)
                          .select(QStringLiteral("id, name, display_order, created_by, created_at"))
                          .eq(QStringLiteral("team_id"), teamId)
                          .order(QStringLiteral("display_order"))
                          .order(QStringLiteral("created_at"))
                          .execute();
  co_return objectsOf(result.rows());
}

// Runs in three stages with different failure rules: picking and uploading log and throw, while
// signing the new file only logs. None means that the user picked nothing.
QCoro::Task<std::optional<GalleryUpload>> TeamGalleryService::pickAndUpload(QString teamId) {
  std::optional<PickedFile> picked;
  try {
    picked = co_await pickOneFile(QStringLiteral("Add to the gallery"), kImageExtensions + kVideoExtensions);
  } catch (const std::exception& e) {
    log(u"TeamGallery", u"upload failed: " + errorText(e));
    throw;
  }
  if (!picked) co_return std::nullopt;
  GalleryUpload stored;
  try {
    // Refuses by the reported size before the file is read into memory; the second test below
    // covers a file that has grown since it was picked.
    if (picked->size > kMaxBytes)
      throw Error(QStringLiteral("StateError"), QStringLiteral("File too large: max 32 MB"));
    const QString extension = gallery::checkedExtension(picked->name, kImageExtensions + kVideoExtensions);
    // The lists hold extensions without the dot, hence mid(1). checkedExtension() has let through
    // only entries of the two lists, so what is not an image is a video: ".mov" becomes "mov", is
    // missing from the image list and is stored as "video".
    const bool image = kImageExtensions.contains(extension.mid(1));
    const QByteArray bytes = readPickedFile(*picked);
    if (bytes.size() > kMaxBytes)
      throw Error(QStringLiteral("StateError"), QStringLiteral("File too large: max 32 MB"));
    // The team's id leads the path, and deleteEntry() relies on that folder when it decides
    // whether a file is the team's own.
    const QString path = gallery::objectPath(teamId, clock().nowDateTime().toMSecsSinceEpoch(),
                                             gallery::slugOf(picked->name, QStringLiteral("media")), extension);
    backend::StorageFileOptions options;
    options.contentType = gallery::contentTypeOf(extension);
    options.cacheControl = QStringLiteral("3600");
    options.upsert = false;
    co_await SupabaseService::client().storage().from(kBucket).upload(path, bytes, options);
    stored = GalleryUpload{image ? QStringLiteral("image") : QStringLiteral("video"), path};
  } catch (const std::exception& e) {
    log(u"TeamGallery", u"upload failed: " + errorText(e));
    throw;
  }
  // The file is stored by now, so an error here must not escape: a finished upload would look
  // failed and its path would be lost. The link is signed early and handed to the resolver only to
  // have it ready.
  try {
    const QString url = co_await signOne(stored.path, TeamGalleryUrlResolver::kLifetimeSeconds);
    resolver().remember(stored.path, url);
  } catch (const std::exception& e) {
    log(u"TeamGallery", u"pre-sign failed (will retry on render): " + errorText(e));
  }
  co_return stored;
}

// Stores the reference as given, together with the starting values: public and display order 0.
// Items added this way share that order, so list() falls back on created_at to arrange them.
QCoro::Task<std::optional<QString>> TeamGalleryService::addEntry(QString teamId, QString mediaType, QString reference,
                                                                 std::optional<QString> folderId) {
  const auto user = SupabaseService::currentUser();
  if (!user) co_return std::nullopt;
  try {
    QJsonObject row{{"team_id", teamId},       {"media_url", reference},
                    {"media_type", mediaType}, {"visibility", QStringLiteral("public")},
                    {"display_order", 0},      {"uploaded_by", user->id}};
    // For an item outside any folder the column is left out of the insert altogether.
    if (folderId) row.insert(QStringLiteral("folder_id"), *folderId);
    const auto result =
        co_await SupabaseService::client().from(kItems).insert(row).select(QStringLiteral("id")).single();
    co_return galleryRowId(result.row());
  } catch (const std::exception& e) {
    log(u"TeamGallery", u"addEntry failed: " + errorText(e));
    co_return std::nullopt;
  }
}

// None leaves a field as it is, which differs from an empty caption: "  " is trimmed to nothing
// and stored as null, while " Finish " is stored as "Finish".
QCoro::Task<bool> TeamGalleryService::updateEntry(QString itemId, std::optional<QString> caption,
                                                  std::optional<GalleryVisibility> visibility) {
  QJsonObject change;
  if (caption) {
    const QString trimmed = caption->trimmed();
    change.insert(QStringLiteral("caption"), trimmed.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(trimmed));
  }
  if (visibility) change.insert(QStringLiteral("visibility"), galleryVisibilityName(*visibility));
  // With neither field given there is nothing to send, and the call counts as a success without a
  // request.
  if (change.isEmpty()) co_return true;
  try {
    const auto result = co_await SupabaseService::client()
                            .from(kItems)
                            .update(change)
                            .eq(QStringLiteral("id"), itemId)
                            .select(QStringLiteral("id"))
                            .execute();
    // An update that matches no row is not an error for the backend, so the returned ids are what
    // tells a changed item from a missing one.
    co_return !result.rows().isEmpty();
  } catch (const std::exception& e) {
    log(u"TeamGallery", u"updateEntry failed: " + errorText(e));
    co_return false;
  }
}

// Only itemId is needed to delete the row. The reference and the team id serve the file: if either
// is none, the row goes, the file stays and the answer is still true.
QCoro::Task<bool> TeamGalleryService::deleteEntry(QString itemId, std::optional<QString> reference,
                                                  std::optional<QString> teamId) {
  try {
    const auto result = co_await SupabaseService::client()
                            .from(kItems)
                            .remove()
                            .eq(QStringLiteral("id"), itemId)
                            .select(QStringLiteral("id"))
                            .execute();
    // No row back means that nothing was deleted, so the file is not touched either.
    if (result.rows().isEmpty()) co_return false;
  } catch (const std::exception& e) {
    log(u"TeamGallery", u"deleteEntry failed: " + errorText(e));
    co_return false;
  }
  const std::optional<QString> path = reference ? teamGalleryPathOf(*reference) : std::nullopt;
  // Only a file of the team's own folder, compared as a path: "t1/../t2/x.png" is not t1's.
  if (!path || !teamId || !isOwnTeamGalleryPath(*teamId, *path)) co_return true;
  // Comes after the row's delete, so the item no longer counts as a reference to its own file;
  // another item with the same file keeps it. Whatever happens to the file, the result stays true.
  co_await removeUnreferencedGalleryFile(teamFiles(), *path);
  co_return true;
}

// Compares the stored text exactly and within one team, whereas isReferenced() goes by the path a
// reference names and looks at the items of all teams. One row is enough for the answer, hence the
// limit.
QCoro::Task<bool> TeamGalleryService::hasEntry(QString teamId, QString reference) {
  const auto result = co_await SupabaseService::client()
                          .from(kItems)
                          .select(QStringLiteral("id"))
                          .eq(QStringLiteral("team_id"), teamId)
                          .eq(QStringLiteral("media_url"), reference)
                          .limit(1)
                          .execute();
  co_return !result.rows().isEmpty();
}

QCoro::Task<bool> TeamGalleryService::isReferenced(QString path) {
  co_return co_await galleryFileReferenced(teamFiles(), std::move(path));
}

// Removes the object without looking for items that still use it; a caller that needs to know asks
// isReferenced() first. A failed removal is only logged.
QCoro::Task<> TeamGalleryService::removeFile(QString path) {
  co_await removeGalleryFile(teamFiles(), std::move(path));
}

// The caller chooses the folder's place through displayOrder; listFolders() separates equal values
// by created_at. None stands for no signed-in user, a failed insert or an unreadable id.
QCoro::Task<std::optional<QString>> TeamGalleryService::createFolder(int displayOrder, QString name, QString teamId) {
  const auto user = SupabaseService::currentUser();
  if (!user) co_return std::nullopt;
  try {
    const QJsonObject row{
        {"team_id", teamId}, {"name", name}, {"display_order", displayOrder}, {"created_by", user->id}};
    const auto result =
        co_await SupabaseService::client().from(kFolders).insert(row).select(QStringLiteral("id")).single();
    co_return galleryRowId(result.row());
  } catch (const std::exception& e) {
    log(u"TeamGallery", u"createFolder failed: " + errorText(e));
    co_return std::nullopt;
  }
}

// The list is taken by value so that it lives in this coroutine until the resolver is done with
// it.
QCoro::Task<QStringList> TeamGalleryService::urlsFor(QStringList references) {
  co_return co_await resolver().resolveAll(references);
}

}  // namespace qor
