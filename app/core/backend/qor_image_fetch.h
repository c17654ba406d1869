#pragma once

#include "lib/ui/image/image_fetcher.h"

#include <functional>

namespace qor {

namespace net {
class HttpClient;
}

// Image downloads through the app's HTTP stacks: a plain GET, the body read
// chunk by chunk so that a cap or a cancel stops it at once.
class QorImageFetcher final : public ImageFetcher {
 public:
  // `clientFor` gives the stack to send an address on (null when there is none yet).
  using ClientFor = std::function<net::HttpClient*(const QUrl& url)>;
  QorImageFetcher(ClientFor clientFor, bool allowLoopbackHttp);

  QCoro::Task<QByteArray> fetch(QUrl url, qint64 maxBytes, ImageFetchProgress progress,
                                std::shared_ptr<ImageFetchCancel> cancel) override;

 private:
  ClientFor clientFor_;
  bool allowLoopbackHttp_;
};

struct QorImageLoaderOptions {
  // Plain http to loopback addresses: tests set it; it is also on whenever the
  // configured backend itself is plain http on loopback (a local run).
  bool allowLoopbackHttp = false;
  // The disk cache folder; the app's cache folder's "images" when empty.
  QString diskCacheFolder;
};

// Installs the app's image loader, caching under the app's cache folder. Once
// SupabaseService exists, the backend's own addresses are fetched through its
// stack, which reports to the connection status; every other host's (a GIF
// service, an image a message links to) through a stack of the loader's own
// that reports nothing: a dead outside host is no outage of the backend, and
// its answer ends none.
void installQorImageLoader(QorImageLoaderOptions options = {});

}  // namespace qor
