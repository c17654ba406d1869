#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace qor {

// One file of a direct message: stored in the "forum-uploads" bucket under
// `path`, or (older rows) linked by `url`.
struct DmAttachment {
  QString url;  // empty when the file is addressed by its path
  std::optional<QString> path;
  QString name = QStringLiteral("attachment");
  std::optional<QString> mimeType;
  std::optional<qint64> size;
  std::optional<int> width;
  std::optional<int> height;

  // All keys optional; a text key holding a non-text or a number key holding
  // a non-number fails with a format error. Numbers are truncated.
  static DmAttachment fromJson(const QJsonObject& json);
  // "path" when set (and then no "url"), else "url"; "name" always; the rest when set.
  QJsonObject toJson() const;
  bool isImage() const;

  bool operator==(const DmAttachment&) const = default;
};

}  // namespace qor
