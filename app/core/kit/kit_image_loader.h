#pragma once

#include <QImage>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

// How kit views load the images they draw (the team logo, sponsor logos):
// the app's cached image loader installs itself here. Until then the team
// assets are fetched and decoded directly. Either way only addresses of the
// backend's team-assets bucket are loaded; none for any failure.
using KitImageLoadFn = std::function<QCoro::Task<std::optional<QImage>>(QString url)>;
void setKitImageLoader(KitImageLoadFn fn);
QCoro::Task<std::optional<QImage>> loadKitImage(QString url);
// Decodes the first frame of encoded image bytes; none for empty or broken bytes.
std::optional<QImage> decodeKitImage(const QByteArray& bytes);

}  // namespace qor
