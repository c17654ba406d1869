#pragma once

#include "app/core/kit/kit_image_loader.h"
#include "app/core/kit/kit_painter.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qor {

namespace net {
class HttpClient;
}
class TeamIdentity;

// The kit pictures of a saved team look: PNG images of 512 x 640 pixels on a
// transparent ground.
struct KitPictures {
  QByteArray front;
  QByteArray back;
};

// Renders the front and back kit pictures of a team look.
class KitPictureRenderer {
 public:
  virtual ~KitPictureRenderer() = default;
  static KitPictureRenderer& instance();
  // Tests: replaces the app's renderer (none restores it).
  static void setInstanceForTesting(KitPictureRenderer* renderer);

  // Throws when rendering fails.
  virtual QCoro::Task<KitPictures> render(TeamIdentity identity, std::optional<QString> fontFamily,
                                          std::optional<QByteArray> newLogo = std::nullopt) = 0;
};

// Fetches a team asset's bytes; none for any failure.
using KitAssetFetcher = std::function<QCoro::Task<std::optional<QByteArray>>(QString url)>;

class AppKitPictureRenderer : public KitPictureRenderer {
 public:
  explicit AppKitPictureRenderer(KitAssetFetcher fetch);
  QCoro::Task<KitPictures> render(TeamIdentity identity, std::optional<QString> fontFamily,
                                  std::optional<QByteArray> newLogo = std::nullopt) override;

 private:
  QCoro::Task<KitPictures> renderBoth(TeamIdentity identity, std::optional<QString> fontFamily,
                                      std::optional<QByteArray> newLogo);
  KitAssetFetcher fetch_;
};

namespace KitExporter {
// The PNG bytes of one side, 512 x 640 pixels.
QByteArray render(const TeamIdentity& identity, KitSide side, const std::optional<QString>& fontFamily,
                  const std::optional<QImage>& logo, const KitRendition& rendition, const KitSponsorImages& images);
}  // namespace KitExporter

// The text by which the team look saver tells whether the stored pictures are
// still current: everything that changes them, nothing else.
QString kitPictureFingerprint(const TeamIdentity& identity);

}  // namespace qor
