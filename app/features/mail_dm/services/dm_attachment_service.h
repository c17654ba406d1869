#pragma once

#include "app/features/mail_dm/models/dm_attachment.h"
#include "app/features/mail_dm/services/forum_upload_url.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace qor {

// Files of direct messages: uploads into the "forum-uploads" bucket under
// "<conversation>/<rider>/<ms>_<slug><ext>" and the signed links to show them.
class DmAttachmentService {
 public:
  static constexpr qint64 kMaxBytes = 25LL * 1024 * 1024;

  DmAttachmentService();
  ~DmAttachmentService();
  DmAttachmentService(const DmAttachmentService&) = delete;
  DmAttachmentService& operator=(const DmAttachmentService&) = delete;

  static DmAttachmentService& instance();
  static void setInstanceForTesting(DmAttachmentService* service);

  // A picked or dropped file on disk: its size is checked before it is read
  // (over 25 MB fails with "The file is too large."), its name is the file
  // name alone, its type comes from its content, else its name, else
  // `declaredType`, else "application/octet-stream".
  QCoro::Task<DmAttachment> uploadFile(QString prefix, QString filePath, std::optional<QString> declaredType = {});
  // A file known only by its bytes (and maybe a name).
  QCoro::Task<DmAttachment> uploadData(QString prefix, QByteArray bytes, QString fileName,
                                       std::optional<QString> declaredType = {});

  ForumUploadUrlResolver& urls();
  // Forgets the signed links (they belong to the signed-in user).
  void resetForUser();

  // Lower case, every run of characters other than a-z and 0-9 as one "_", no "_" at the ends.
  static QString slug(const QString& text);
  static QString extensionFromMime(const QString& mediaType);
  // The name's extension with its dot, as written, when it is 1 to 10 ASCII
  // letters or digits; else the media type's; else empty.
  static QString extensionFor(const QString& fileName, const QString& mediaType);
  static QString mediaTypeOf(const QString& fileName, const QByteArray& head, const std::optional<QString>& declared);
  static QString tooLargeText();

 private:
  QCoro::Task<DmAttachment> uploadBytes(QByteArray bytes, QString mediaType, QString fileName, QString path);

  std::unique_ptr<ForumUploadUrlResolver> urls_;
};

}  // namespace qor
