/*
 * Downloads one image under a byte cap and wires that download into the app's image loader.
 * fetch() asks clientFor_ for a stack, sends a GET, then checks cancel, status, final address and
 * declared length before it reads a byte of the body. Each refusal cancels the body and throws.
 * installQorImageLoader() supplies the function that picks the stack by address.
 */
#include "app/core/backend/qor_image_fetch.h"

#include "app/core/constants/build_settings.h"
#include "app/core/backend/connection_reporting_client.h"
#include "app/core/backend/qor_http_client.h"
#include "app/core/backend/supabase_service.h"
#include "lib/base/error.h"
#include "lib/base/loopback_host.h"
#include "lib/net/http_types.h"
#include "lib/net/net_errors.h"
#include "lib/ui/image/image_loader.h"

#include <QDir>
#include <QStandardPaths>

namespace qor {

namespace {

Error imageError(const QString& message) {
  return Error(QStringLiteral("image"), message);
}

}  // namespace

QorImageFetcher::QorImageFetcher(ClientFor clientFor, bool allowLoopbackHttp)
    : clientFor_(std::move(clientFor)), allowLoopbackHttp_(allowLoopbackHttp) {}

QCoro::Task<QByteArray> QorImageFetcher::fetch(QUrl url, qint64 maxBytes, ImageFetchProgress progress,
                                               std::shared_ptr<ImageFetchCancel> cancel) {
  // Nothing of this fetcher is touched after the first suspension.
  const bool allowLoopbackHttp = allowLoopbackHttp_;
  net::HttpClient* http = clientFor_ ? clientFor_(url) : nullptr;
  if (!http) throw imageError(QStringLiteral("no HTTP stack yet"));
  net::HttpRequest request = net::HttpRequest::plain("GET", url);
  request.headers.set("Accept", "image/*");
  const net::HttpResponse response = co_await http->send(std::move(request));
  const std::shared_ptr<net::BodyStream> body = response.body;
  auto stop = [&body] {
    if (body) body->cancel();
  };
  if (cancel->isCancelled()) {
    stop();
    throw net::AbortedError();
  }
  if (response.status < 200 || response.status >= 300) {
    stop();
    throw imageError(QStringLiteral("status %1").arg(response.status));
  }
  // A redirect may not lead somewhere a first address could not go.
  if (response.finalUrl.isValid() && !ImageLoader::isAllowed(response.finalUrl, allowLoopbackHttp)) {
    stop();
    throw imageError(QStringLiteral("redirected to a refused address"));
  }
  bool lengthKnown = false;
  // A missing or malformed length leaves lengthKnown false; the cap is then enforced only while
  // reading, and progress gets -1 as the total.
  const qint64 total = response.headers.valueOr("Content-Length").trimmed().toLongLong(&lengthKnown);
  if (lengthKnown && total > maxBytes) {
    stop();
    throw imageError(QStringLiteral("%1 bytes is over the cap").arg(total));
  }
  if (!body) co_return QByteArray();
  // The handler may stay with the cancel object after the download, so it holds the body weakly
  // and does nothing once the body is gone.
  std::weak_ptr<net::BodyStream> weak = body;
  cancel->setHandler([weak] {
    if (auto b = weak.lock()) b->cancel();
  });
  QByteArray all;
  while (auto chunk = co_await body->next()) {
    all += *chunk;
    // The declared length can be absent or smaller than what arrives, so received bytes are
    // counted too. With a cap of 1000, chunks of 600 and 500 end the download at 1100.
    if (all.size() > maxBytes) {
      stop();
      throw imageError(QStringLiteral("over the cap of %1 bytes").arg(maxBytes));
    }
    if (progress) progress(all.size(), lengthKnown ? total : -1);
  }
  co_return all;
}

namespace {

bool backendIsLoopbackHttp() {
  const QUrl backend(BuildSettings::current().backendUrl);
  return backend.scheme() == u"http" && isLoopbackHost(backend.host());
}

}  // namespace

void installQorImageLoader(QorImageLoaderOptions options) {
  ImageLoaderSettings settings;
  // A local run's backend speaks plain http on loopback; its pictures must load too.
  settings.allowLoopbackHttp = options.allowLoopbackHttp || backendIsLoopbackHttp();
  settings.diskCacheFolder =
      !options.diskCacheFolder.isEmpty()
          ? options.diskCacheFolder
          : QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("images"));
  // Made at the first outside image; it goes with the loader.
  auto outside = std::make_shared<std::unique_ptr<QorHttpClient>>();
  // std::function needs a copyable callable, hence the shared pointer around the unique one:
  // copies of this lambda use the same outside client. Before the service is initialized it
  // returns null, which fetch() reports as an error, so no outside client is made that early.
  auto clientFor = [outside](const QUrl& url) -> net::HttpClient* {
    if (!SupabaseService::isInitialized()) return nullptr;
    if (SupabaseService::isBackendAddress(url)) return &SupabaseService::http();
    if (!*outside) *outside = createQorHttpClient();
    return outside->get();
  };
  auto fetcher = std::make_shared<QorImageFetcher>(std::move(clientFor), settings.allowLoopbackHttp);
  ImageLoader::install(std::make_unique<ImageLoader>(std::move(fetcher), std::move(settings)));
}

}  // namespace qor
