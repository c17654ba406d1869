/*
 * Maps one file record between JSON and DmAttachment, with defaults for absent keys on reading and
 * unset optionals left out on writing.
 */
#include "app/features/mail_dm/models/dm_attachment.h"

#include "app/core/utils/strict_fields.h"

namespace qor {

DmAttachment DmAttachment::fromJson(const QJsonObject& json) {
  DmAttachment a;
  a.url = strict::text(json, u"url", QString());
  a.path = strict::optText(json, u"path");
  a.name = strict::text(json, u"name", QStringLiteral("attachment"));
  a.mimeType = strict::optText(json, u"mime_type");
  a.size = strict::optInteger(json, u"size");
  a.width = strict::optInt(json, u"width");
  a.height = strict::optInt(json, u"height");
  return a;
}

QJsonObject DmAttachment::toJson() const {
  QJsonObject json;
  if (path)
    json.insert(QStringLiteral("path"), *path);
  else
    json.insert(QStringLiteral("url"), url);
  json.insert(QStringLiteral("name"), name);
  if (mimeType) json.insert(QStringLiteral("mime_type"), *mimeType);
  // The 64-bit size goes into JSON as a double, exact up to 2^53 bytes.
  if (size) json.insert(QStringLiteral("size"), double(*size));
  if (width) json.insert(QStringLiteral("width"), *width);
  if (height) json.insert(QStringLiteral("height"), *height);
  return json;
}

bool DmAttachment::isImage() const {
  // Without a MIME type the empty text fails the prefix test; the match is case-sensitive, so
  // "Image/png" is no image.
  return mimeType.value_or(QString()).startsWith(u"image/");
}

}  // namespace qor
