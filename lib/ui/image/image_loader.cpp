/*
 * Answers an image request from the memory cache, a load already running for the same key, the
 * disk cache or the injected fetcher, in that order. load() files a Pending under its key and
 * starts run(), which gets and decodes the bytes; finish() then takes the Pending out and answers
 * its waiters. forget() drops waiters whose requester has died and cancels a Pending left with
 * none. The loader may be gone when a download resumes, so run() checks for that before touching
 * members.
 */
#include "lib/ui/image/image_loader.h"

#include "lib/base/log.h"
#include "lib/base/loopback_host.h"
#include "lib/base/unhandled.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>

#include <algorithm>

namespace qor {

namespace {

std::unique_ptr<ImageLoader>& installed() {
  static std::unique_ptr<ImageLoader> loader;
  return loader;
}

}  // namespace

// Memory costs are in KiB to fit QCache's int: the default 64 MiB becomes 65536. The decode limit
// is in MiB: 36,000,000 pixels at 4 bytes give 137, plus 1 for the part rounded off. It is static
// in QImageReader, so it holds for the whole process.
ImageLoader::ImageLoader(std::shared_ptr<ImageFetcher> fetcher, ImageLoaderSettings settings)
    : fetcher_(std::move(fetcher)),
      settings_(std::move(settings)),
      disk_(settings_.diskCacheFolder, settings_.diskCacheBytes) {
  memory_.setMaxCost(int(std::clamp<qint64>(settings_.memoryCacheBytes / 1024, 1, INT_MAX)));
  // The reader's own ceiling on what one decode may allocate (32-bit pixels).
  QImageReader::setAllocationLimit(
      int(std::clamp<qint64>(settings_.maxDecodedPixels * 4 / (1024 * 1024) + 1, 1, INT_MAX)));
}

// Cancelled loads end in run() without reaching finish(), so their waiters hear nothing.
ImageLoader::~ImageLoader() {
  for (const auto& pending : std::as_const(pending_)) pending->cancel->cancel();
}

ImageLoader* ImageLoader::instance() {
  return installed().get();
}

void ImageLoader::install(std::unique_ptr<ImageLoader> loader) {
  // The loader and the HTTP stacks its fetcher holds go while the application
  // object still exists, not after it among the statics at exit.
  static bool dropsWithTheApplication = false;
  if (!dropsWithTheApplication) {
    dropsWithTheApplication = true;
    qAddPostRoutine([] {
      // Cleared so that an install under a later application object registers the routine again.
      dropsWithTheApplication = false;
      installed().reset();
    });
  }
  installed() = std::move(loader);
}

bool ImageLoader::isAllowed(const QUrl& url, bool allowLoopbackHttp) {
  if (!url.isValid() || url.host().isEmpty()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == QStringLiteral("https")) return true;
  return scheme == QStringLiteral("http") && allowLoopbackHttp && isLoopbackHost(url.host());
}

// The size is part of the key, so one address wanted at two sizes makes two loads and two memory
// entries. A cacheKey of "a" at 200 x 100 gives "key:a@200x100".
QString ImageLoader::keyOf(const ImageRequest& request) {
  QString key = request.cacheKey.isEmpty() ? request.url.toString(QUrl::FullyEncoded)
                                           : QStringLiteral("key:") + request.cacheKey;
  if (request.maxSize.isValid())
    key += QStringLiteral("@%1x%2").arg(request.maxSize.width()).arg(request.maxSize.height());
  return key;
}

void ImageLoader::load(ImageRequest request, QObject* requester, ImageCallbacks callbacks) {
  if (!isAllowed(request.url, settings_.allowLoopbackHttp) || !fetcher_) {
    log("Images", QStringLiteral("refused an image address with scheme %1").arg(request.url.scheme()));
    if (callbacks.failed) callbacks.failed();
    return;
  }
  const QString key = keyOf(request);
  if (const QImage* cached = memory_.object(key)) {
    if (callbacks.loaded) callbacks.loaded(*cached);
    return;
  }
  // Unique, so a requester with many loads still triggers forget() once.
  if (requester) connect(requester, &QObject::destroyed, this, &ImageLoader::forget, Qt::UniqueConnection);
  if (auto it = pending_.find(key); it != pending_.end()) {
    (*it)->waiters.append({requester, requester != nullptr, std::move(callbacks)});
    return;
  }
  auto pending = std::make_shared<Pending>();
  pending->key = key;
  pending->request = std::move(request);
  pending->waiters.append({requester, requester != nullptr, std::move(callbacks)});
  // Filed before run() starts: a QCoro task runs at once up to its first suspension, and a disk
  // hit reaches finish() without one.
  pending_.insert(key, pending);
  startDetached(run(QPointer<ImageLoader>(this), pending));
}

void ImageLoader::forget(QObject* requester) {
  for (auto it = pending_.begin(); it != pending_.end();) {
    const auto pending = *it;
    // QPointers are cleared before destroyed() is emitted, so the dying requester is already null
    // here and comparing addresses alone would miss it. Waiters without a requester stay and keep
    // the download going.
    pending->waiters.removeIf(
        [requester](const Waiter& w) { return w.guarded && (w.requester == requester || !w.requester); });
    if (pending->waiters.isEmpty()) {
      it = pending_.erase(it);
      pending->cancel->cancel();
    } else {
      ++it;
    }
  }
}

QCoro::Task<> ImageLoader::run(QPointer<ImageLoader> self, std::shared_ptr<Pending> pending) {
  const QUrl url = pending->request.url;
  // The disk key leaves out the size, so one stored file serves every size asked for.
  const QUrl diskKey = pending->request.cacheKey.isEmpty()
                           ? url
                           : QUrl(QStringLiteral("key:") + QString::fromLatin1(QUrl::toPercentEncoding(pending->request.cacheKey)));
  QByteArray bytes;
  bool fromDisk = false;
  try {
    if (auto cached = self->disk_.read(diskKey, self->settings_.maxDownloadBytes)) {
      bytes = std::move(*cached);
      fromDisk = true;
    } else {
      std::weak_ptr<Pending> weak = pending;
      auto progress = [weak](qint64 received, qint64 total) {
        auto p = weak.lock();
        if (!p) return;
        for (const Waiter& w : std::as_const(p->waiters))
          if (w.alive() && w.callbacks.progress) w.callbacks.progress(received, total);
      };
      // Held here: the fetch outlives the loader if the loader goes first.
      const std::shared_ptr<ImageFetcher> fetcher = self->fetcher_;
      bytes = co_await fetcher->fetch(url, self->settings_.maxDownloadBytes, progress, pending->cancel);
    }
  } catch (const std::exception& e) {
    if (self && !pending->cancel->isCancelled())
      log("Images", QStringLiteral("an image did not load: %1").arg(QString::fromUtf8(e.what())));
    bytes.clear();
  } catch (...) {
    bytes.clear();
  }
  // Both checks are needed: while the destructor is cancelling, the QPointer is not null yet.
  if (!self || pending->cancel->isCancelled()) co_return;
  QImage image;
  // Failures leave the bytes empty and so reach finish() as a null image. Only bytes that decoded
  // are stored.
  if (!bytes.isEmpty()) {
    image = self->decode(bytes, pending->request.maxSize);
    if (!image.isNull() && !fromDisk) self->disk_.write(diskKey, bytes);
  }
  self->finish(pending, image);
}

QImage ImageLoader::decode(const QByteArray& bytes, QSize maxSize) const {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  // The header's size is checked before anything is decoded; a format that
  // does not tell it is held by the reader's allocation limit instead.
  if (size.isValid() && qint64(size.width()) * size.height() > settings_.maxDecodedPixels) {
    log("Images", QStringLiteral("an image of %1 x %2 pixels is too large").arg(size.width()).arg(size.height()));
    return {};
  }
  // Only ever shrinks: 4000 x 3000 within 400 x 400 is decoded at 400 x 300.
  if (size.isValid() && maxSize.isValid() && (size.width() > maxSize.width() || size.height() > maxSize.height()))
    reader.setScaledSize(size.scaled(maxSize, Qt::KeepAspectRatio));
  QImage image = reader.read();
  if (!image.isNull() && qint64(image.width()) * image.height() > settings_.maxDecodedPixels) return {};
  return image;
}

void ImageLoader::finish(const std::shared_ptr<Pending>& pending, const QImage& image) {
  // Taken out before the callbacks run, so a callback that asks for the same image again does not
  // join this finished load.
  if (pending_.value(pending->key) == pending) pending_.remove(pending->key);
  if (!image.isNull()) {
    // QCache owns this copy and deletes it at once when its cost exceeds the limit, so the waiters
    // are answered from `image`.
    memory_.insert(pending->key, new QImage(image), int(std::max<qint64>(1, image.sizeInBytes() / 1024)));
  }
  const QList<Waiter> waiters = pending->waiters;
  for (const Waiter& w : waiters) {
    // Checked for each waiter in turn, since an earlier callback may have destroyed this one's
    // requester.
    if (!w.alive()) continue;
    if (image.isNull()) {
      if (w.callbacks.failed) w.callbacks.failed();
    } else if (w.callbacks.loaded) {
      w.callbacks.loaded(image);
    }
  }
}

}  // namespace qor
