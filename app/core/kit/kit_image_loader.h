#pragma once

#include <QImage>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qor {

namespace net {
class HttpClient;
}

// How kit views load the images they draw (the team logo, sponsor logos).
// Start-up installs loadKitImageThroughAppImages (installKit), so every view
// shares the app image loader's caches; until then a team asset is fetched
// through the app's HTTP stack and decoded, uncached. Either way only
// addresses of the backend's team-assets bucket are loaded; none for any failure.
using KitImageLoadFn = std::function<QCoro::Task<std::optional<QImage>>(QString url)>;
void setKitImageLoader(KitImageLoadFn fn);
QCoro::Task<std::optional<QImage>> loadKitImage(QString url);
// Through the installed app image loader (memory and disk cache, one download
// for every view that asks at once); none without one.
QCoro::Task<std::optional<QImage>> loadKitImageThroughAppImages(QString url);
// One GET of a team asset through the app's HTTP stack (none before the
// backend client exists): the exporter's and the uncached loader's fetch.
QCoro::Task<std::optional<QByteArray>> fetchKitAsset(QString url);
// One GET of a team asset within 20 s: the body of a 200 answer, else none.
// Addresses outside the backend's team-assets bucket are never fetched.
QCoro::Task<std::optional<QByteArray>> fetchTeamAsset(std::shared_ptr<net::HttpClient> client, QString url);

// Decodes the first frame of encoded image bytes; none for empty or broken bytes.
std::optional<QImage> decodeKitImage(const QByteArray& bytes);

}  // namespace qor
