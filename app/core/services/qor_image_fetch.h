#pragma once

#include "lib/ui/image/image_fetcher.h"

#include <functional>

namespace qor {

namespace net {
class HttpClient;
}

// Image downloads through the app's HTTP stack (the same pools, retries and
// connection reporting as every other request): a plain GET, the body read
// chunk by chunk so that a cap or a cancel stops it at once.
class QorImageFetcher final : public ImageFetcher {
 public:
  // `client` gives the stack to send on (null when there is none yet).
  QorImageFetcher(std::function<net::HttpClient*()> client, bool allowLoopbackHttp);

  QCoro::Task<QByteArray> fetch(QUrl url, qint64 maxBytes, ImageFetchProgress progress,
                                std::shared_ptr<ImageFetchCancel> cancel) override;

 private:
  std::function<net::HttpClient*()> client_;
  bool allowLoopbackHttp_;
};

struct QorImageLoaderOptions {
  // Plain http to loopback addresses: only tests and local runs set it.
  bool allowLoopbackHttp = false;
  // The disk cache folder; the app's cache folder's "images" when empty.
  QString diskCacheFolder;
};

// Installs the app's image loader: fetches through SupabaseService's stack
// once it exists, caches under the app's cache folder.
void installQorImageLoader(QorImageLoaderOptions options = {});

}  // namespace qor
