/*
 * Uploads a direct-message file to the storage bucket and returns the attachment record that
 * describes it. A file on disk is checked and read first, then joins the path taken by bytes
 * already in memory: size and folder checks, media type, storage path, upload. After the upload a
 * signed link is made and kept in the resolver, which later link lookups share. Uploading needs a
 * signed-in user, whose id becomes part of the storage path. Failures reach the caller as
 * exceptions, except a failed signing, which is only logged.
 */
#include "app/features/mail_dm/services/dm_attachment_service.h"

#include "app/core/backend/supabase_service.h"
#include "lib/backend/storage_bucket.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/instance.h"
#include "lib/base/log.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QRegularExpression>

namespace qor {

namespace {

const QString& bucketName() {
  static const QString name = QStringLiteral("forum-uploads");
  return name;
}

// Takes the path by value so the coroutine frame keeps its own copy while the request is pending.
QCoro::Task<QString> signForumUpload(QString path, int lifetimeSeconds) {
  co_return co_await SupabaseService::client().storage().from(bucketName()).createSignedUrl(path, lifetimeSeconds);
}

Error stateError(QString message) {
  return Error(QStringLiteral("Bad state"), std::move(message));
}

// The upload's folder is a conversation id: never a path of its own.
bool isPlainId(const QString& text) {
  // The pattern is anchored, so the whole text must match: "a1-b2" passes, while "a/b", "..", an
  // empty string or 65 characters fail.
  static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9-]{1,64}")));
  return re.match(text).hasMatch();
}

}  // namespace

DmAttachmentService::DmAttachmentService() = default;
DmAttachmentService::~DmAttachmentService() = default;

DmAttachmentService& DmAttachmentService::instance() {
  return Instance<DmAttachmentService>::get();
}

void DmAttachmentService::setInstanceForTesting(DmAttachmentService* service) {
  Instance<DmAttachmentService>::setForTesting(service);
}

// The resolver is created on first use, with the signing coroutine above as its source of links.
ForumUploadUrlResolver& DmAttachmentService::urls() {
  if (!urls_) urls_ = std::make_unique<ForumUploadUrlResolver>(signForumUpload);
  return *urls_;
}

// Drops the links remembered so far; with no resolver built yet there is nothing to clear.
void DmAttachmentService::resetForUser() {
  if (urls_) urls_->clear();
}

QString DmAttachmentService::tooLargeText() {
  return QStringLiteral("The file is too large.");
}

// Keeps ASCII letters and digits in lower case and turns each run of other characters between them
// into one underscore. Runs at either end vanish, so " Hello, World! " gives "hello_world", and a
// name with no ASCII letter or digit gives an empty string.
QString DmAttachmentService::slug(const QString& text) {
  QString out;
  bool gap = false;
  for (const QChar c : text.toLower()) {
    const bool keep = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
    if (keep) {
      // The underscore is written only when another kept character follows, which is why none can
      // lead or trail.
      if (gap && !out.isEmpty()) out += u'_';
      out += c;
      gap = false;
    } else {
      gap = true;
    }
  }
  return out;
}

QString DmAttachmentService::extensionFromMime(const QString& mediaType) {
  static const QHash<QString, QString> table{
      {QStringLiteral("image/png"), QStringLiteral(".png")},
      {QStringLiteral("image/jpeg"), QStringLiteral(".jpg")},
      {QStringLiteral("image/gif"), QStringLiteral(".gif")},
      {QStringLiteral("image/webp"), QStringLiteral(".webp")},
      {QStringLiteral("video/mp4"), QStringLiteral(".mp4")},
      {QStringLiteral("audio/mpeg"), QStringLiteral(".mp3")},
      {QStringLiteral("application/pdf"), QStringLiteral(".pdf")},
  };
  // A type outside the table yields an empty string, so the stored name then has no extension.
  return table.value(mediaType);
}

// The name's own extension as it is written (the storage path is
// percent-encoded on upload, so any character is safe in it).
QString DmAttachmentService::extensionFor(const QString& fileName, const QString& mediaType) {
  const qsizetype dot = fileName.lastIndexOf(u'.');
  // A lone trailing dot does not count: "notes." falls through to the media type, while
  // "archive.tar.gz" gives ".gz".
  if (dot >= 0 && dot + 1 < fileName.size()) return fileName.mid(dot);
  return extensionFromMime(mediaType);
}

QString DmAttachmentService::mediaTypeOf(const QString& fileName, const QByteArray& head,
                                         const std::optional<QString>& declared) {
  const QMimeDatabase db;
  // A recognised content signature wins over the name; bytes that merely look
  // like text prove nothing.
  const QMimeType byContent = db.mimeTypeForData(head.left(16));
  if (byContent.isValid() && !byContent.isDefault() && !byContent.inherits(QStringLiteral("text/plain")) &&
      byContent.name() != u"text/plain")
    return byContent.name();
  if (!fileName.isEmpty()) {
    const QMimeType byName = db.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    if (byName.isValid() && !byName.isDefault()) return byName.name();
  }
  // The caller's declared type is used only when neither content nor name settles it.
  if (declared && !declared->trimmed().isEmpty()) return declared->trimmed();
  return QStringLiteral("application/octet-stream");
}

QCoro::Task<DmAttachment> DmAttachmentService::uploadFile(QString prefix, QString filePath,
                                                          std::optional<QString> declaredType) {
  if (!SupabaseService::currentUserId()) throw stateError(QStringLiteral("Sign in required"));
  const QFileInfo info(filePath);
  // Checked on disk first: a huge file is never read into memory.
  if (info.exists() && info.size() > kMaxBytes) {
    log(u"DmAttachmentService", QStringLiteral("uploadXFile failed: file too large"));
    throw stateError(tooLargeText());
  }
  QFile file(filePath);
  if (!file.open(QIODevice::ReadOnly)) {
    log(u"DmAttachmentService", QStringLiteral("uploadXFile failed: ") + file.errorString());
    throw stateError(QStringLiteral("The file could not be read."));
  }
  // Reading one byte past the limit lets the size check in uploadData catch a file that grew after
  // the check above, without reading all of it.
  QByteArray bytes = file.read(kMaxBytes + 1);
  co_return co_await uploadData(std::move(prefix), std::move(bytes), info.fileName(), std::move(declaredType));
}

QCoro::Task<DmAttachment> DmAttachmentService::uploadData(QString prefix, QByteArray bytes, QString fileName,
                                                          std::optional<QString> declaredType) {
  const std::optional<QString> me = SupabaseService::currentUserId();
  if (!me) throw stateError(QStringLiteral("Sign in required"));
  try {
    if (bytes.size() > kMaxBytes) throw stateError(tooLargeText());
    if (!isPlainId(prefix)) throw Error(QStringLiteral("Invalid argument(s)"), QStringLiteral("Not a conversation"));
    const QString name = QFileInfo(fileName).fileName();
    const QString mediaType = mediaTypeOf(name, bytes.left(16), declaredType);
    const QString extension = extensionFor(name, mediaType);
    const qsizetype dot = name.lastIndexOf(u'.');
    // The extension is cut off only if it came from the name itself. "Trip Photo.PNG" leaves "Trip
    // Photo" and the path ends in "_trip_photo.PNG"; "photo" with type image/png stays whole and
    // gains ".png".
    const QString stem = dot >= 0 && name.mid(dot) == extension ? name.left(dot) : name;
    const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(clock().now().time_since_epoch()).count();
    const QString path = prefix + u'/' + *me + u'/' + QString::number(ms) + u'_' + slug(stem) + extension;
    // Awaiting inside the try block sends upload failures through the log below as well, before
    // they are rethrown.
    co_return co_await uploadBytes(std::move(bytes), mediaType, name, path);
  } catch (const std::exception& e) {
    log(u"DmAttachmentService", QStringLiteral("uploadXFile failed: ") + errorText(e));
    throw;
  }
}

QCoro::Task<DmAttachment> DmAttachmentService::uploadBytes(QByteArray bytes, QString mediaType, QString fileName,
                                                           QString path) {
  backend::StorageFileOptions options;
  options.contentType = mediaType;
  options.cacheControl = QStringLiteral("3600");
  // An object already stored at this path is not overwritten.
  options.upsert = false;
  // Taken before the bytes are moved into the upload, since their size can't be relied on
  // afterwards.
  const qint64 size = bytes.size();
  co_await SupabaseService::client().storage().from(bucketName()).upload(path, std::move(bytes), options);
  // The file is already stored here, so a signing failure must not make the whole upload look
  // failed.
  try {
    const QString url = co_await signForumUpload(path, int(ForumUploadUrlResolver::kLifetime.count()));
    urls().remember(path, url);
  } catch (const std::exception& e) {
    log(u"DmAttachmentService", QStringLiteral("pre-sign failed (will retry on render): ") + errorText(e));
  }
  DmAttachment attachment;
  attachment.path = path;
  attachment.name = fileName;
  attachment.mimeType = mediaType;
  attachment.size = size;
  co_return attachment;
}

}  // namespace qor
