/*
 * Keeps encoded images as files, with each file's modification time as the only record of when it
 * was last used. A read stamps the file it returns; a write stamps the new file and then prunes,
 * which deletes by that stamp. No index is held in memory, so sizes and order come from listing
 * the folder.
 */
#include "lib/ui/image/image_disk_cache.h"

#include "lib/base/clock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace qor {

ImageDiskCache::ImageDiskCache(QString folder, qint64 maxBytes) : folder_(std::move(folder)), maxBytes_(maxBytes) {}

QString ImageDiskCache::pathFor(const QUrl& url) const {
  const QByteArray digest =
      QCryptographicHash::hash(url.toString(QUrl::FullyEncoded).toUtf8(), QCryptographicHash::Sha256).toHex();
  return QDir(folder_).filePath(QString::fromLatin1(digest) + QStringLiteral(".img"));
}

std::optional<QByteArray> ImageDiskCache::read(const QUrl& url, qint64 maxBytes) const {
  if (!isEnabled()) return std::nullopt;
  QFile file(pathFor(url));
  if (!file.exists() || file.size() > maxBytes || !file.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray bytes = file.readAll();
  file.close();
  // Marks it as used now, for the eviction order.
  if (file.open(QIODevice::ReadWrite)) file.setFileTime(clock().nowDateTime(), QFileDevice::FileModificationTime);
  return bytes;
}

void ImageDiskCache::write(const QUrl& url, const QByteArray& bytes) {
  // Bytes over the whole budget would make prune() remove every other file and then this one.
  if (!isEnabled() || bytes.size() > maxBytes_) return;
  if (!QDir().mkpath(folder_)) return;
  // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves an
  // earlier entry intact.
  QSaveFile file(pathFor(url));
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(bytes);
  if (!file.commit()) return;
  QFile written(pathFor(url));
  if (written.open(QIODevice::ReadWrite)) written.setFileTime(clock().nowDateTime(), QFileDevice::FileModificationTime);
  written.close();
  prune();
}

qint64 ImageDiskCache::totalBytes() const {
  qint64 total = 0;
  for (const QFileInfo& info : QDir(folder_).entryInfoList({QStringLiteral("*.img")}, QDir::Files))
    total += info.size();
  return total;
}

void ImageDiskCache::prune() {
  QFileInfoList files = QDir(folder_).entryInfoList({QStringLiteral("*.img")}, QDir::Files, QDir::Time);
  qint64 total = 0;
  for (const QFileInfo& info : files) total += info.size();
  // QDir::Time lists the newest first: remove from the back.
  while (total > maxBytes_ && !files.isEmpty()) {
    // With a limit of 100 and files of 60, 30 and 40 bytes, newest first, the 40 goes and 90
    // remain.
    const QFileInfo oldest = files.takeLast();
    total -= oldest.size();
    QFile::remove(oldest.filePath());
  }
}

}  // namespace qor
