#include "app/core/kit/kit_image_loader.h"

#include "app/core/kit/kit_asset_urls.h"
#include "app/core/kit/kit_exporter.h"
#include "app/core/services/supabase_service.h"
#include "lib/base/async.h"
#include "lib/ui/image/image_loader.h"

#include <QBuffer>
#include <QImageReader>

namespace qor {

namespace {
KitImageLoadFn& loader() {
  static KitImageLoadFn fn;
  return fn;
}
}  // namespace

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
  if (loader()) co_return co_await loader()(url);
  const auto bytes = co_await fetchKitAsset(url);
  co_return bytes ? decodeKitImage(*bytes) : std::nullopt;
}

}  // namespace qor
