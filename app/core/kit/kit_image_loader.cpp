/*
 * Fetches and decodes team logos for kit views. loadKitImage refuses foreign addresses, then hands
 * over to the loader stored by setKitImageLoader, or, while none is stored, downloads through
 * fetchKitAsset and decodes the bytes itself. Callback-style work is turned into awaitable answers
 * by completers, and failures to load or decode end as none.
 */
#include "app/core/kit/kit_image_loader.h"

#include "app/core/kit/kit_asset_urls.h"
#include "app/core/backend/supabase_service.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/unhandled.h"
#include "lib/net/http_types.h"
#include "lib/ui/image/image_loader.h"

#include <QBuffer>
#include <QImageReader>

namespace qor {

using namespace std::chrono_literals;

namespace {
KitImageLoadFn& loader() {
  static KitImageLoadFn fn;
  return fn;
}

// The parameters are taken by value because the task runs detached: the caller may have finished
// before the answer arrives.
QCoro::Task<> fetchInto(std::shared_ptr<net::HttpClient> client, QString url,
                        Completer<std::optional<QByteArray>> done) {
  try {
    const net::HttpResponse response = co_await client->send(net::HttpRequest::plain("GET", QUrl(url)));
    if (response.status != 200) {
      done.complete(std::nullopt);
      co_return;
    }
    done.complete(co_await response.readAll());
  } catch (...) {
    // Nobody awaits this task, so an exception has to end here and become an answer; otherwise the
    // caller would learn of it only by the timeout.
    done.complete(std::nullopt);
  }
}

}  // namespace

QCoro::Task<std::optional<QByteArray>> fetchTeamAsset(std::shared_ptr<net::HttpClient> client, QString url) {
  if (!client || !isTeamAssetUrl(url)) co_return std::nullopt;
  Completer<std::optional<QByteArray>> done;
  // The timer and the detached fetch share one completer. When the timer answers first the caller
  // goes on with none, but nothing here cancels the request.
  TimerHandle timeout = clock().singleShot(20s, [done]() mutable { done.complete(std::nullopt); });
  startDetached(fetchInto(client, url, done));
  co_return co_await done;
}


void setKitImageLoader(KitImageLoadFn fn) {
  loader() = std::move(fn);
}

std::optional<QImage> decodeKitImage(const QByteArray& bytes) {
  if (bytes.isEmpty()) return std::nullopt;
  QBuffer buffer;
  buffer.setData(bytes);
  QImageReader reader(&buffer);
  QImage frame = reader.read();
  if (frame.isNull()) return std::nullopt;
  return frame;
}

QCoro::Task<std::optional<QByteArray>> fetchKitAsset(QString url) {
  std::shared_ptr<net::HttpClient> http = SupabaseService::isInitialized() ? SupabaseService::sharedHttp() : nullptr;
  co_return co_await fetchTeamAsset(std::move(http), std::move(url));
}

QCoro::Task<std::optional<QImage>> loadKitImageThroughAppImages(QString url) {
  ImageLoader* images = ImageLoader::instance();
  if (!images) co_return std::nullopt;
  Completer<std::optional<QImage>> done;
  ImageCallbacks callbacks;
  callbacks.loaded = [done](const QImage& image) mutable { done.complete(std::optional<QImage>(image)); };
  callbacks.failed = [done]() mutable { done.complete(std::nullopt); };
  // No requester: a view that goes meanwhile drops the answer itself, and
  // the image stays in the cache for the next view of the team.
  images->load(ImageRequest{QUrl(url), {}}, nullptr, std::move(callbacks));
  co_return co_await done;
}

QCoro::Task<std::optional<QImage>> loadKitImage(QString url) {
  if (!isTeamAssetUrl(url)) co_return std::nullopt;
  // The address was checked above, so an installed loader gets only team asset addresses from
  // here.
  if (loader()) co_return co_await loader()(url);
  const auto bytes = co_await fetchKitAsset(url);
  co_return bytes ? decodeKitImage(*bytes) : std::nullopt;
}

}  // namespace qor
