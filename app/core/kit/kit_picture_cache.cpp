/*
 * Records kits as vector pictures, looks them up by key and keeps a few ready-scaled images beside
 * each. Every lookup goes through touch(), which finds or records an entry, moves it to the recent
 * end of the list and evicts from the other end. draw() chooses between blitting an image and
 * replaying the picture. The index stores list iterators, so list and index must change together.
 */
#include "app/core/kit/kit_picture_cache.h"

#include "app/core/kit/kit_hash.h"

#include <QPainter>

namespace qor {

bool KitPictureKey::operator==(const KitPictureKey& o) const {
  return rendition == o.rendition && monogram == o.monogram && quality == o.quality && fontFamily == o.fontFamily &&
         crest == o.crest && sponsors == o.sponsors && sponsorPalette == o.sponsorPalette &&
         KitPainter::logosEqual(logos, o.logos);
}

size_t qHash(const KitPictureKey& k, size_t seed) {
  // Hashes a constant side instead of the key's own, because equality ignores the side and equal
  // keys must hash alike.
  size_t h = kithash::combine(seed, k.rendition, k.monogram, k.quality, k.fontFamily, KitSide::front, k.crest);
  for (const KitSponsor& s : k.sponsors) h = kithash::combine(h, s);
  for (const QColor& c : k.sponsorPalette) h = kithash::combine(h, c.rgba());
  for (KitLogoSlot s : allKitLogoSlots())
    h = kithash::combine(h, k.logos.contains(s) ? static_cast<int>(k.logos.value(s)) : -1);
  return h;
}

KitPictureCache& KitPictureCache::instance() {
  static KitPictureCache cache;
  return cache;
}

std::list<KitPictureCache::Entry>::iterator KitPictureCache::touch(const KitPictureKey& key) {
  if (auto it = index_.find(key); it != index_.end()) {
    // Splicing relinks the node without copying it, so the iterator held in the index stays valid.
    order_.splice(order_.end(), order_, it.value());
    return it.value();
  }
  auto picture = std::make_shared<QPicture>();
  {
    // The inner scope ends the painter, which completes the recording before the picture is
    // stored.
    QPainter p(picture.get());
    p.setClipRect(QRectF(0, 0, 96, 120));
    KitPainter painter;
    painter.rendition = key.rendition;
    painter.logos = key.logos;
    painter.monogram = key.monogram;
    painter.quality = key.quality;
    painter.fontFamily = key.fontFamily;
    painter.side = KitSide::front;
    painter.crest = key.crest;
    painter.sponsors = key.sponsors;
    painter.sponsorPalette = key.sponsorPalette;
    painter.lod = key.quality == KitQuality::flat ? KitV3Lod::tiny : KitV3Lod::small;
    painter.paintNominal(p);
  }
  picture->setBoundingRect(QRect(0, 0, 96, 120));
  ++recordings_;
  order_.push_back(Entry{key, picture, {}});
  index_.insert(key, std::prev(order_.end()));
  while (int(index_.size()) > kCapacity) {
    // The index entry goes first, since its key is read from the list node that is then destroyed.
    index_.remove(order_.front().key);
    order_.pop_front();
  }
  return std::prev(order_.end());
}

std::shared_ptr<const QPicture> KitPictureCache::pictureFor(const KitPictureKey& key) {
  return touch(key)->picture;
}

void KitPictureCache::clear() {
  index_.clear();
  order_.clear();
  recordings_ = 0;
}

void KitPictureCache::replay(QPainter& p, const KitPictureKey& key, const QRectF& target) {
  const std::shared_ptr<const QPicture> picture = pictureFor(key);
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.translate(target.topLeft());
  p.scale(target.width() / 96, target.height() / 120);
  p.drawPicture(0, 0, *picture);
  p.restore();
}

void KitPictureCache::draw(QPainter& p, const KitPictureKey& key, const QRectF& target) {
  const QTransform t = p.worldTransform();
  // Rotated or sheared painters cannot use an upright image, so they replay the vectors.
  if (t.type() > QTransform::TxScale || target.isEmpty()) {
    replay(p, key, target);
    return;
  }
  const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
  const QRectF device = t.mapRect(target);
  // A 24 x 30 target under a world scale of 2 and a pixel ratio of 1.5 needs 72 x 90 pixels.
  const QSize pixels(qRound(device.width() * dpr), qRound(device.height() * dpr));
  if (pixels.isEmpty() || pixels.width() > 512 || pixels.height() > 640) {
    replay(p, key, target);
    return;
  }
  Entry& entry = *touch(key);
  const QImage* raster = nullptr;
  for (const auto& [size, image] : entry.rasters)
    if (size == pixels) raster = &image;
  if (!raster) {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
      QPainter ip(&image);
      ip.setRenderHint(QPainter::Antialiasing, true);
      ip.scale(pixels.width() / 96.0, pixels.height() / 120.0);
      ip.drawPicture(0, 0, *entry.picture);
    }
    // Set after drawing: the painter above already scales to full pixels, and an earlier ratio
    // would scale it again.
    image.setDevicePixelRatio(dpr);
    // Drops the image added first, not the least used. The pointer is taken after the append
    // because changing the list can move its elements.
    if (entry.rasters.size() >= 4) entry.rasters.removeFirst();
    entry.rasters.append({pixels, image});
    raster = &entry.rasters.constLast().second;
  }
  p.drawImage(target, *raster);
}

}  // namespace qor
