#pragma once

#include "app/core/kit/kit_painter.h"

#include <QHash>
#include <QPicture>

#include <list>
#include <memory>

namespace qor {

// Everything that changes a recorded small kit picture. The side is not
// compared: recorded pictures always show the front.
struct KitPictureKey {
  KitRendition rendition;
  KitLogos logos;
  QString monogram;
  KitQuality quality = KitQuality::flat;
  std::optional<QString> fontFamily;
  KitSide side = KitSide::front;
  std::optional<KitCrest> crest;
  QList<KitSponsor> sponsors;
  QList<QColor> sponsorPalette;

  bool operator==(const KitPictureKey& o) const;
};

size_t qHash(const KitPictureKey& k, size_t seed = 0);

// Small kits recorded once as vector pictures of the nominal 96 x 120 box and
// replayed scaled wherever they are shown again; least recently used beyond
// 256 pictures are dropped. UI thread only.
class KitPictureCache {
 public:
  static KitPictureCache& instance();
  static constexpr int kCapacity = 256;

  // The picture of the key, recorded on a miss. The cache owns it; the shared
  // handle keeps it alive while a caller draws it.
  std::shared_ptr<const QPicture> pictureFor(const KitPictureKey& key);
  void clear();
  int size() const { return int(index_.size()); }
  // How many pictures were recorded since the last clear (tests): the cache
  // is one for the process, so a count since its start depends on what ran before.
  int recordings() const { return recordings_; }

  // Draws the key's picture scaled into the rectangle. Where the painter only
  // scales and moves, the picture is replayed once per device pixel size into
  // an image that later draws blit (at most a few sizes a key); otherwise it is
  // replayed each time.
  void draw(QPainter& p, const KitPictureKey& key, const QRectF& target);
  // Replays the picture itself, never an image of it.
  void replay(QPainter& p, const KitPictureKey& key, const QRectF& target);

 private:
  struct Entry {
    KitPictureKey key;
    std::shared_ptr<const QPicture> picture;
    QList<std::pair<QSize, QImage>> rasters;
  };
  std::list<Entry>::iterator touch(const KitPictureKey& key);
  std::list<Entry> order_;  // least recently used first
  QHash<KitPictureKey, std::list<Entry>::iterator> index_;
  int recordings_ = 0;
};

}  // namespace qor
