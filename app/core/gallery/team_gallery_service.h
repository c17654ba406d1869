#pragma once

#include "app/core/gallery/team_gallery_urls.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace qor {

enum class GalleryVisibility { publicItem, teamOnly };
QString galleryVisibilityName(GalleryVisibility v);  // "public" / "team_only"

// What a team upload stored: "image" or "video" and the object path.
struct GalleryUpload {
  QString mediaType;
  QString path;
};

// A team's media gallery: items and folders in "team_gallery_items" and
// "team_gallery_folders", files in the private bucket "team-gallery" shown
// through signed URLs. Writes answer none or false on failure and log.
class TeamGalleryService {
 public:
  static TeamGalleryService& instance();
  // Tests: forget the resolver and its cache.
  static void resetForTesting();

  static constexpr qint64 kMaxBytes = 33554432;

  QCoro::Task<QList<QJsonObject>> list(QString teamId, std::optional<QString> folderId = {});
  QCoro::Task<QList<QJsonObject>> listFolders(QString teamId);
  // Picks one file and uploads it; none when the user cancels. Too large or
  // unsupported files fail with the text the upload line shows.
  QCoro::Task<std::optional<GalleryUpload>> pickAndUpload(QString teamId);
  QCoro::Task<std::optional<QString>> addEntry(QString teamId, QString mediaType, QString reference,
                                               std::optional<QString> folderId = {});
  QCoro::Task<bool> updateEntry(QString itemId, std::optional<QString> caption,
                                std::optional<GalleryVisibility> visibility);
  // Deletes the row (asking for it back: no row back is a failure). The file
  // goes too, but only when the reference names an object in the gallery
  // team's own folder ("<teamId>/...") and no row left references it; a
  // file of another team's folder, or one that another row still shows, is
  // never removed. Without a team id the file stays.
  QCoro::Task<bool> deleteEntry(QString itemId, std::optional<QString> reference = {},
                                std::optional<QString> teamId = {});
  // Whether a row of the team stores exactly this reference: the re-read
  // after an insert whose answer was lost. Fails when the read fails.
  QCoro::Task<bool> hasEntry(QString teamId, QString reference);
  // Whether any row still references the object path (as a bare path or a
  // storage URL of the bucket). Fails when the read fails.
  QCoro::Task<bool> isReferenced(QString path);
  QCoro::Task<> removeFile(QString path);
  QCoro::Task<std::optional<QString>> createFolder(int displayOrder, QString name, QString teamId);
  QCoro::Task<QStringList> urlsFor(QStringList references);

  TeamGalleryUrlResolver& resolver();

 private:
  std::unique_ptr<TeamGalleryUrlResolver> resolver_;
};

// The signed-in rider's own picture gallery: rows of "rider_gallery", files
// in the public bucket "rider-gallery".
class RiderGalleryService {
 public:
  static RiderGalleryService& instance();

  static constexpr qint64 kMaxBytes = 8388608;

  // The rider's rows; a failed read fails, so a page can tell "no photos"
  // from "not loaded".
  QCoro::Task<QList<QJsonObject>> read(QString riderId);
  // The public URL of the uploaded picture; none when signed out or cancelled.
  // Only a PNG, JPEG, GIF or WebP picture whose bytes begin as its extension
  // says is sent; anything else, or a file too large, fails with the text
  // the upload line shows.
  QCoro::Task<std::optional<QString>> pickAndUpload();
  QCoro::Task<std::optional<QString>> addEntry(QString imageUrl);
  // Deletes one of the signed-in rider's own rows (the filter names the
  // rider too, so another rider's row is never touched); no row back is a
  // failure, as is being signed out. The picture's file goes with it when
  // the row named an object of the rider's own folder and no row left
  // references it.
  QCoro::Task<bool> deleteEntry(QString id);
  // Removes an uploaded picture whose row could not be saved: only an object
  // of the signed-in rider's own folder of the bucket, named by its public
  // URL; false for any other address or a failed removal.
  QCoro::Task<bool> removeUpload(QString imageUrl);
};

}  // namespace qor
