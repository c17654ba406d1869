/*
 * Turns a picked file's name and first bytes into the parts of an upload: slug, extension, object
 * path and content type. Extensions travel between these functions lower-cased and with their dot,
 * as extensionOf() returns them; only the allowed lists are written without it.
 */
#include "app/core/gallery/gallery_upload.h"

#include "lib/base/error.h"

#include <QHash>

namespace qor::gallery {

namespace {

bool isSlugChar(QChar c) {
  return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

}  // namespace

// "Sunset Ride (2).JPG" loses its extension, becomes "sunset-ride-2-" in the loop and
// "sunset-ride-2" after trimming. A name such as ".png" has an empty base and gives the fallback.
QString slugOf(const QString& fileName, const QString& fallback) {
  const qsizetype dot = fileName.lastIndexOf(u'.');
  const QString base = (dot < 0 ? fileName : fileName.left(dot)).toLower();
  QString slug;
  bool inRun = false;
  for (const QChar c : base) {
    if (isSlugChar(c)) {
      slug.append(c);
      inRun = false;
    } else if (!inRun) {
      slug.append(u'-');
      inRun = true;
    }
  }
  while (slug.startsWith(u'-')) slug.remove(0, 1);
  while (slug.endsWith(u'-')) slug.chop(1);
  slug = slug.left(40);
  return slug.isEmpty() ? fallback : slug;
}

QString extensionOf(const QString& fileName) {
  const qsizetype dot = fileName.lastIndexOf(u'.');
  return dot < 0 ? QString() : fileName.mid(dot).toLower();
}

// A name without a dot has an empty extension and is refused by the first test, before the list is
// looked at.
QString checkedExtension(const QString& fileName, const QStringList& allowed) {
  const QString extension = extensionOf(fileName);
  if (!extension.startsWith(u'.') || !allowed.contains(extension.mid(1)))
    throw Error(QStringLiteral("StateError"), QStringLiteral("Unsupported file type: ") + extension);
  return extension;
}

bool hasImageSignature(const QString& extension, const QByteArray& bytes) {
  if (extension == u".png") return bytes.startsWith(QByteArrayView("\x89PNG\r\n\x1a\n", 8));
  if (extension == u".jpg" || extension == u".jpeg") return bytes.startsWith(QByteArrayView("\xff\xd8\xff", 3));
  if (extension == u".gif") return bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a");
  // A WebP file is a RIFF container: bytes 4 to 7 hold a length that varies, so they are skipped
  // and the format name is read at offset 8.
  if (extension == u".webp") return bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP";
  return false;
}

QString objectPath(const QString& owner, qint64 epochMillis, const QString& slug, const QString& extension) {
  return owner + u'/' + QString::number(epochMillis) + u'_' + slug + extension;
}

QString contentTypeOf(const QString& extension) {
  static const QHash<QString, QString> types{
      {QStringLiteral(".png"), QStringLiteral("image/png")},
      {QStringLiteral(".jpg"), QStringLiteral("image/jpeg")},
      {QStringLiteral(".jpeg"), QStringLiteral("image/jpeg")},
      {QStringLiteral(".webp"), QStringLiteral("image/webp")},
      {QStringLiteral(".gif"), QStringLiteral("image/gif")},
      {QStringLiteral(".mp4"), QStringLiteral("video/mp4")},
      {QStringLiteral(".webm"), QStringLiteral("video/webm")},
      {QStringLiteral(".mov"), QStringLiteral("video/quicktime")},
  };
  // The keys carry the dot and are lower case, so "png" or ".PNG" would find nothing and give an
  // empty text.
  return types.value(extension);
}

}  // namespace qor::gallery
