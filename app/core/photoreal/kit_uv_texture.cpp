/*
 * Paints kit textures in two layouts from the same inputs. Both entry points limit the scale, try
 * the generated look through generatedTexture(), and fall back to the classic kit when there is
 * none or it cannot be read. classicNominal() draws the classic kit flat; classicV3() takes that
 * result, at a larger scale, as the source it warps into the UV layout. There the drawing order
 * matters: torso, sleeves, the back sponsor's band if there is one, and the collar last, each laid
 * over what came before.
 */
#include "app/core/photoreal/kit_uv_texture.h"

#include "app/core/kit/kit_painter.h"
#include "app/core/kit/v3/kit_v3_painter.h"
#include "app/core/photoreal/kit_uv_warp.h"
#include "app/core/utils/record_format_error.h"
#include "lib/base/log.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QPainter>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// Past these a texture would only allocate: no view shows a jersey that
// large (the warp's flat source is 2.4 times larger again).
constexpr double kMaxNominalScale = 12;
constexpr double kMaxV3Scale = 8;

// NaN, infinity, zero and negative scales yield none, and the callers then return a null image.
// Larger scales are cut to the cap: a nominal texture asked for at 20 is painted at 12, which
// makes a classic kit 2304 x 1440 pixels.
std::optional<double> usableScale(double s, double cap) {
  if (!std::isfinite(s) || s <= 0) return std::nullopt;
  return std::min(s, cap);
}

int roundedSize(double units, double s) {
  return int(std::lround(units * s));
}

// A stored design that cannot be read paints on every frame of every view
// of its team: one line per design is enough.
void reportUnreadable(const KitV3Look& look, const QString& why) {
  static QSet<QByteArray> reported;
  const QByteArray key = QJsonDocument(look.design).toJson(QJsonDocument::Compact);
  if (reported.contains(key)) return;
  // Emptying the set at 256 designs bounds its memory; a design logged before can then be logged
  // once more.
  if (reported.size() >= 256) reported.clear();
  reported.insert(key);
  log("Kit", QStringLiteral("generated kit of ") + look.teamName +
                 QStringLiteral(" cannot be read; its texture shows the classic kit: ") + why);
}

KitV3Marks marksOf(const KitTextureInputs& in) {
  KitV3Marks marks;
  marks.sponsors = in.sponsors;
  marks.fontFamily = in.fontFamily;
  if (in.crest && kitCrestPainter()) {
    // The closure holds its own copies of the inputs and looks the hook up again when it runs, in
    // case the hook has been removed since.
    marks.crest = [crest = *in.crest, font = in.fontFamily, monogram = in.monogram](QPainter& p, const QRectF& r) {
      if (kitCrestPainter()) kitCrestPainter()(p, r, crest, font, monogram);
    };
  }
  return marks;
}

// The generated look's own texture, or none when the look cannot be read
// (the caller then paints the classic kit).
template <class MakeTexture>
std::optional<QImage> generatedTexture(const KitTextureInputs& in, const MakeTexture& make) {
  if (!in.rendition.v3) return std::nullopt;
  try {
    // Only a RecordFormatError leads to the classic kit: a null image from make still counts as a
    // result, and other exceptions pass through.
    return make(*in.rendition.v3, marksOf(in));
  } catch (const RecordFormatError& e) {
    reportUnreadable(*in.rendition.v3, e.message());
  }
  return std::nullopt;
}

// The flat kit of both sides in the nominal layout, its painted sides bled
// outwards by up to 2.2 units into the transparency around them so that
// filtering at an outline never reaches the background.
QImage classicNominal(const KitTextureInputs& in, double s) {
  const int w = roundedSize(96, s);
  const int h = roundedSize(120, s);
  if (w <= 0 || h <= 0) return {};
  KitPainter painter;
  // The generated look is taken out, so an unreadable design that led here is not handed to the
  // painter again.
  painter.rendition = in.rendition.withV3(std::nullopt);
  painter.logos = in.logos;
  painter.monogram = in.monogram;
  painter.quality = KitQuality::flat;
  painter.fontFamily = in.fontFamily;
  painter.crest = in.crest;
  painter.sponsors = in.sponsors;
  painter.lod = KitV3Lod::tiny;

  QImage flat(2 * w, h, QImage::Format_ARGB32_Premultiplied);
  flat.fill(Qt::transparent);
  {
    QPainter p(&flat);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (KitSide side : {KitSide::front, KitSide::back}) {
      p.save();
      if (side == KitSide::back) p.translate(w, 0);
      // Set before scaling, so the clip is in whole pixels and keeps each side inside its own
      // half.
      p.setClipRect(QRect(0, 0, w, h));
      p.scale(s, s);
      painter.side = side;
      painter.paintNominal(p, KitV3Lod::tiny);
      p.restore();
    }
  }

  QImage bled(flat.size(), QImage::Format_ARGB32_Premultiplied);
  bled.fill(Qt::transparent);
  QPainter p(&bled);
  p.drawImage(QPointF(0, 0), flat);
  // Each copy goes under what is there already: the nearest ring wins.
  p.setCompositionMode(QPainter::CompositionMode_DestinationOver);
  // The rings run from near to far, since a pixel that has become opaque no longer changes; at s =
  // 2 the last ring shifts its copies by 4.4 pixels.
  for (double r : {0.5, 1.0, 1.5, 2.2}) {
    for (int k = 0; k < 8; ++k) {
      const double theta = k * M_PI / 4;
      p.drawImage(QPointF(r * s * std::cos(theta), r * s * std::sin(theta)), flat);
    }
  }
  p.end();
  return bled;
}

QImage classicV3(const KitTextureInputs& in, double s) {
  // The torso spreads 52.8 flat units over 128 UV units, a factor of about 2.42, so a source 2.4
  // times larger gives it roughly one source pixel per texture pixel.
  const double a = 2.4 * s;
  const QImage source = classicNominal(in, a);
  const int w = roundedSize(240, s);
  const int h = roundedSize(250, s);
  if (source.isNull() || w <= 0 || h <= 0) return {};
  // Has to round as classicNominal() does, or the back would be read from beside its half: s = 1.3
  // gives a scale of 3.12, and 299.52 becomes 300.
  const double sourceBack = roundedSize(96, a);

  QImage image(2 * w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  const bool backSponsor = std::any_of(in.sponsors.begin(), in.sponsors.end(),
                                       [](const KitSponsor& sp) { return sp.zones().contains(KitSponsorZone::back); });

  for (KitSide side : {KitSide::front, KitSide::back}) {
    const int x0 = side == KitSide::front ? 0 : w;
    const double srcX0 = side == KitSide::front ? 0 : sourceBack;
    const QRect sideRect(x0, 0, w, h);
    QTransform toDevice;
    toDevice.translate(x0, 0);
    toDevice.scale(s, s);
    auto toSrc = [a, srcX0](QPointF n) { return QPointF(srcX0 + n.x() * a, n.y() * a); };

    // The mesh overhangs the 240 x 250 space by 4 units so that the border pixels are covered;
    // sideRect cuts off the rest.
    const QRectF torsoRect(QPointF(-4, -4), QPointF(244, 254));
    auto torsoMap = [&](QPointF p) { return toSrc(kituv::torso(p, side)); };
    kituv::drawMesh(image, toDevice, sideRect, nullptr, source, torsoRect, 6, torsoMap);

    for (bool left : {true, false}) {
      const QImage mask = kituv::clipMask(image.size(), toDevice, sideRect, kituv::sleeveClip(left));
      if (left) {
        kituv::drawMesh(image, toDevice, sideRect, &mask, source, QRectF(QPointF(-4, -4), QPointF(124, 160)), 4,
                        [&](QPointF p) { return toSrc(kituv::sleeve(p)); });
      } else {
        kituv::drawMesh(image, toDevice, sideRect, &mask, source, QRectF(QPointF(116, -4), QPointF(244, 160)), 4,
                        [&](QPointF p) {
                          // The right sleeve reuses the left mapping, mirrored in both spaces: x =
                          // 200 is looked up as 40, and a flat x of 20 comes back as 76.
                          const QPointF flat = kituv::sleeve(QPointF(240 - p.x(), p.y()));
                          return toSrc(QPointF(96 - flat.x(), flat.y()));
                        });
      }
    }

    if (side == KitSide::back && backSponsor) {
      // Sleeve triangles reach across the back sponsor's band; the torso
      // is laid over it once more so the sponsor reads whole.
      const QPointF c0 = kituv::torsoInverse(QPointF(26.88, 22.8), side);
      const QPointF c1 = kituv::torsoInverse(QPointF(69.12, 32.4), side);
      // The two corners land at about (68.8, 32.1) and (171.2, 55.0) in UV units, and the band is
      // widened by one unit all round.
      const QRectF band = QRectF(c0, c1).normalized().adjusted(-1, -1, 1, 1);
      QPainterPath bandPath;
      bandPath.addRect(band);
      const QImage mask = kituv::clipMask(image.size(), toDevice, sideRect, bandPath);
      kituv::drawMesh(image, toDevice, sideRect, &mask, source, torsoRect, 6, torsoMap);
    }

    const QImage mask = kituv::clipMask(image.size(), toDevice, sideRect, kituv::collarClip(side));
    kituv::drawMesh(image, toDevice, sideRect, &mask, source, QRectF(QPointF(80, -4), QPointF(160, 46)), 4,
                    [&](QPointF p) { return toSrc(kituv::collar(p, side)); });
  }
  return image;
}

}  // namespace

QImage KitUvTexture::paint(const KitTextureInputs& in, double s) {
  const std::optional<double> scale = usableScale(s, kMaxNominalScale);
  if (!scale) return {};
  if (auto texture = generatedTexture(in, [&](const KitV3Look& look, const KitV3Marks& marks) {
        return KitV3Painter::uvTexture(look, marks, *scale);
      })) {
    return *texture;
  }
  return classicNominal(in, *scale);
}

QImage KitV3UvTexture::paint(const KitTextureInputs& in, double s) {
  const std::optional<double> scale = usableScale(s, kMaxV3Scale);
  if (!scale) return {};
  if (auto texture = generatedTexture(in, [&](const KitV3Look& look, const KitV3Marks& marks) {
        return KitV3Painter::uvTextureV3(look, marks, *scale);
      })) {
    return *texture;
  }
  return classicV3(in, *scale);
}

double JerseyV3Layout::necklineY(KitSide side) {
  return kituv::necklineY(side);
}

}  // namespace qor
