#include "app/core/kit/kit_image_loader.h"

#include "app/core/kit/kit_asset_urls.h"
#include "app/core/kit/kit_exporter.h"
#include "app/core/services/connection_reporting_client.h"
#include "lib/net/http_types.h"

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

QCoro::Task<std::optional<QImage>> loadKitImage(QString url) {
  if (!isTeamAssetUrl(url)) co_return std::nullopt;
  if (loader()) co_return co_await loader()(url);
  static std::shared_ptr<net::HttpClient> client(createAppHttpStack().release());
  const auto bytes = co_await fetchTeamAsset(client, url);
  co_return bytes ? decodeKitImage(*bytes) : std::nullopt;
}

}  // namespace qor
