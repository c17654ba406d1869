#pragma once

#include "lib/ui/image/image_disk_cache.h"
#include "lib/ui/image/image_fetcher.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QUrl>

#include <functional>
#include <memory>

namespace qor {

struct ImageLoaderSettings {
  // Downloads longer than this fail (and stop as soon as that is known).
  qint64 maxDownloadBytes = 16 * 1024 * 1024;
  // Images with more pixels than this fail before they are decoded.
  qint64 maxDecodedPixels = 6000LL * 6000LL;
  // Decoded images kept in memory (least recently used go first).
  qint64 memoryCacheBytes = 64 * 1024 * 1024;
  // Encoded images kept on disk; no disk cache when the folder is empty.
  QString diskCacheFolder;
  qint64 diskCacheBytes = 128 * 1024 * 1024;
  // Plain http to a loopback address (127.0.0.1, ::1, localhost): tests and
  // local runs against a loopback backend only. Every other address must be https.
  bool allowLoopbackHttp = false;
};

// What a view asks for: an address and, optionally, the largest size it will
// show (the image is decoded scaled down to fit, keeping its proportions).
struct ImageRequest {
  QUrl url;
  QSize maxSize;
  // Stands for the address in the memory and disk caches when set: a file
  // behind signed links whose token changes is cached once, under its own key.
  QString cacheKey;
};

// What the view hears back, only while the object that asked lives.
struct ImageCallbacks {
  std::function<void(qint64 received, qint64 total)> progress;
  std::function<void(const QImage& image)> loaded;
  std::function<void()> failed;
};

// The app's one image loader: memory cache of decoded images, disk cache of
// downloaded bytes, a cap on bytes and on decoded pixels, https only for
// outside addresses. Requests for the same image share one download; a
// download is cancelled once every object that asked for it is gone.
// Answers from the memory cache and refusals come at once, inside load().
class ImageLoader final : public QObject {
  Q_OBJECT
 public:
  ImageLoader(std::shared_ptr<ImageFetcher> fetcher, ImageLoaderSettings settings);
  ~ImageLoader() override;

  // The installed loader; null until start-up (or a test) installs one.
  static ImageLoader* instance();
  // Installs `loader` (owned); nullptr removes it. The installed loader is
  // removed as the application object goes.
  static void install(std::unique_ptr<ImageLoader> loader);

  // Loads for `requester` (normally the widget that shows the image): the
  // callbacks run only while it lives, and its going away cancels the
  // download when no one else waits for the same image.
  void load(ImageRequest request, QObject* requester, ImageCallbacks callbacks);

  // Whether the address may be fetched: https, or http to a loopback host when allowed.
  static bool isAllowed(const QUrl& url, bool allowLoopbackHttp);

  const ImageLoaderSettings& settings() const { return settings_; }
  int downloadsInFlight() const { return int(pending_.size()); }
  void clearMemoryCache() { memory_.clear(); }

 private:
  struct Waiter {
    QPointer<QObject> requester;
    bool guarded = false;  // asked with a requester: answered only while it lives
    ImageCallbacks callbacks;
    bool alive() const { return !guarded || requester; }
  };
  struct Pending {
    QString key;
    ImageRequest request;
    QList<Waiter> waiters;
    std::shared_ptr<ImageFetchCancel> cancel = std::make_shared<ImageFetchCancel>();
  };

  static QString keyOf(const ImageRequest& request);
  static QCoro::Task<> run(QPointer<ImageLoader> self, std::shared_ptr<Pending> pending);
  void forget(QObject* requester);
  void finish(const std::shared_ptr<Pending>& pending, const QImage& image);
  QImage decode(const QByteArray& bytes, QSize maxSize) const;

  std::shared_ptr<ImageFetcher> fetcher_;
  ImageLoaderSettings settings_;
  ImageDiskCache disk_;
  QCache<QString, QImage> memory_;  // cost in KiB
  QHash<QString, std::shared_ptr<Pending>> pending_;
};

}  // namespace qor
