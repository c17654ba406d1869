#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace qor {

// The encoded bytes of downloaded images in a folder of the app's cache,
// one file per address (named by its SHA-256), at most `maxBytes` in all:
// the files used longest ago go first.
class ImageDiskCache {
 public:
  ImageDiskCache(QString folder, qint64 maxBytes);

  bool isEnabled() const { return !folder_.isEmpty() && maxBytes_ > 0; }
  // The cached bytes, when present and at most `maxBytes` long.
  std::optional<QByteArray> read(const QUrl& url, qint64 maxBytes) const;
  void write(const QUrl& url, const QByteArray& bytes);
  qint64 totalBytes() const;

 private:
  QString pathFor(const QUrl& url) const;
  void prune();

  QString folder_;
  qint64 maxBytes_;
};

}  // namespace qor
