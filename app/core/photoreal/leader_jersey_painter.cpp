/*
 * Paints a leader jersey's texture in layers and builds the widget that wears it. On each side the
 * generated kit goes down first, then the mountains jersey's dots, then marks and lettering, each
 * over the last. leaderJersey passes the look's identity and a shared texture builder to a
 * PhotorealJersey, which calls the builder later with the scale it needs. The builder cache is
 * shared by all leader jerseys and is a plain QHash without a lock, so its callers belong on one
 * thread.
 */
#include "app/core/photoreal/leader_jersey_painter.h"

#include "app/core/kit/v3/kit_v3_cut.h"
#include "app/core/kit/v3/kit_v3_painter.h"
#include "app/core/photoreal/product_mark_painter.h"
#include "app/core/team_identity/kit/kit_resolver.h"
#include "app/core/team_identity/team_identity.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace qor {

namespace {

// The same colour as the mountains jersey's body in the palette, so the plates merge with the
// fabric; change the two together.
const QColor kPlate = QColor::fromRgb(0xF8, 0xF8, 0xF6);

// The white plate behind the print of the mountains jersey, so the red
// dots never run through the letters.
void plate(QPainter& p, const QRectF& box) {
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(kPlate);
  p.drawRoundedRect(box.adjusted(-2.2, -2.2, 2.2, 2.2), 3, 3);
  p.restore();
}

QColor faded(QColor c, double alpha) {
  c.setAlphaF(c.alphaF() * alpha);
  return c;
}

using TextureKey = QPair<QString, QString>;

QHash<TextureKey, std::shared_ptr<const PhotorealTextureBuilder>>& textureCache() {
  static QHash<TextureKey, std::shared_ptr<const PhotorealTextureBuilder>> cache;
  return cache;
}

}  // namespace

QImage LeaderJerseyPainter::uvTexture(const LeaderJerseyLook& look, const std::optional<QString>& fontFamily,
                                      double scale) {
  const int w = int(std::lround(240 * scale));
  const int h = int(std::lround(250 * scale));
  if (w < 1 || h < 1 || !std::isfinite(scale)) return {};
  QImage image(2 * w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  for (KitSide side : {KitSide::front, KitSide::back}) {
    // The back panel starts at the rounded pixel width, and the clip is set before scaling, so the
    // panels meet on a whole pixel. At scale 1.5 each is 360 x 375 and the back begins at pixel
    // 360. The restore undoes shift, clip and scale for the next side.
    p.save();
    if (side == KitSide::back) p.translate(w, 0);
    p.setClipRect(QRect(0, 0, w, h));
    p.scale(scale, scale);
    paintPanel(p, look, side, fontFamily);
    p.restore();
  }
  return image;
}

void LeaderJerseyPainter::paintPanel(QPainter& p, const LeaderJerseyLook& look, KitSide side,
                                     const std::optional<QString>& fontFamily) {
  KitV3Marks marks;
  marks.fontFamily = fontFamily;
  const KitV3Look kit{look.kit().toJson(), QStringLiteral("Qorvane Dizuro"), QStringLiteral("QV")};
  p.save();
  KitV3Painter::paintUvPanelV3(p, kit, side, marks);
  p.restore();
  if (look.kind == LeaderKind::kom) dots(p, side);
  details(p, look, side, fontFamily);
}

void LeaderJerseyPainter::dots(QPainter& p, KitSide side) {
  QPainterPath region;
  region.addRect(QRectF(QPointF(-40, -40), QPointF(280, 290)));
  region = region.subtracted(KitV3Cut::collar(side));
  region = region.subtracted(KitV3Cut::cuffBand(true));
  region = region.subtracted(KitV3Cut::cuffBand(false));
  QPainterPath label;
  label.addRect(QRectF(QPointF(88, -10), QPointF(152, 33)));
  region = region.subtracted(label);
  p.save();
  // Intersecting keeps the caller's clip to one panel; replacing it would let dots spill into the
  // neighbouring side.
  p.setClipPath(region, Qt::IntersectClip);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(komRed));
  // Rows lie 14.79 apart and odd ones are shifted by 8.5, half the pitch of 17. Diagonal
  // neighbours are then about 17.06 apart, nearly the same as neighbours in a row. The grid begins
  // and ends outside the 240 x 250 panel, so no edge is left bare.
  const double rowStep = 17 * 0.87;
  for (int r = 0; r * rowStep < 270; ++r) {
    const double y = r * rowStep - 6;
    for (double x = (r % 2 == 1) ? -1.5 : -10; x < 260; x += 17) p.drawEllipse(QPointF(x, y), 4.6, 4.6);
  }
  p.restore();
}

void LeaderJerseyPainter::details(QPainter& p, const LeaderJerseyLook& look, KitSide side,
                                  const std::optional<QString>& fontFamily) {
  const QColor ink = look.ink();
  const bool kom = look.kind == LeaderKind::kom;
  const QString line = leaderKindLine(look.kind);
  auto box = [](double l, double t, double r, double b) { return QRectF(QPointF(l, t), QPointF(r, b)); };
  if (side == KitSide::front) {
    if (kom) {
      p.save();
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(Qt::NoPen);
      p.setBrush(kPlate);
      p.drawEllipse(QPointF(152, 72), 13.5, 13.5);
      p.restore();
    }
    QorMarkPainter{ink, 1}.paint(p, QRectF(140, 60, 24, 24));
    // One plate spans both the wordmark and the line below it, and it must be painted before them.
    if (kom) plate(p, box(74, 104, 166, 123));
    text(p, QStringLiteral("QORVANE RACING"), box(74, 104, 166, 114), ink, fontFamily, 900, 1.2);
    text(p, line, box(84, 118, 156, 123), faded(ink, 0.85), fontFamily, 700, 1.6);
    if (!kom) {
      p.save();
      p.setPen(Qt::NoPen);
      p.setBrush(faded(look.kit().accent(), 0.9));
      p.drawRect(box(56, 222, 184, 223.4));
      p.drawRect(box(56, 225.4, 184, 226.4));
      p.restore();
    }
    return;
  }
  if (kom) plate(p, box(70, 54, 170, 75.5));
  text(p, QStringLiteral("QORVANE RACING"), box(70, 54, 170, 66), ink, fontFamily, 900, 1.4);
  text(p, line, box(80, 70, 160, 75.5), faded(ink, 0.85), fontFamily, 700, 1.6);
  // An empty caption is skipped here, before the plate, so no blank plate appears on the back.
  if (look.caption && !look.caption->isEmpty()) {
    if (kom) plate(p, box(86, 166, 154, 172));
    text(p, look.caption->toUpper(), box(86, 166, 154, 172), faded(ink, 0.9), fontFamily, 700, 1.2);
  }
}

void LeaderJerseyPainter::text(QPainter& p, const QString& text, const QRectF& box, const QColor& color,
                               const std::optional<QString>& fontFamily, int weight, double spacing) {
  if (text.trimmed().isEmpty() || box.width() <= 0 || box.height() <= 0) return;
  QFont font;
  if (fontFamily && !fontFamily->isEmpty()) font.setFamily(*fontFamily);
  font.setPixelSize(40);
  font.setWeight(QFont::Weight(std::clamp(weight, 1, 1000)));
  font.setLetterSpacing(QFont::AbsoluteSpacing, spacing * 4);
  const QFontMetricsF metrics(font);
  const double tw = metrics.horizontalAdvance(text);
  const double th = 40;  // line height 1.0
  if (tw <= 0) return;
  const double k = std::min(box.width() / tw, box.height() / th);
  p.save();
  p.setRenderHint(QPainter::TextAntialiasing);
  p.translate(box.center());
  p.scale(k, k);
  p.setFont(font);
  p.setPen(color);
  // The line's box is 40 high; its baseline sits where the ascent and
  // descent share the rest evenly.
  const double baseline = (metrics.ascent() - metrics.descent()) / 2;
  p.drawText(QPointF(-tw / 2, baseline), text);
  p.restore();
}

// An absent family and an empty one share a key. The closure copies look and family, since it
// outlives this call, and paints anew each time it is asked; the finished image is kept by the
// jersey. Returning the same pointer matters: PhotorealJersey::setSettings compares it to decide
// whether its texture still holds.
std::shared_ptr<const PhotorealTextureBuilder> leaderJerseyTextures(const LeaderJerseyLook& look,
                                                                    const std::optional<QString>& fontFamily) {
  const TextureKey key{look.toKey(), fontFamily.value_or(QString())};
  auto& cache = textureCache();
  auto it = cache.find(key);
  if (it != cache.end()) return it.value();
  auto builder = std::make_shared<const PhotorealTextureBuilder>(
      [look, fontFamily](double scale) -> std::optional<QImage> {
        QImage image = LeaderJerseyPainter::uvTexture(look, fontFamily, scale);
        if (image.isNull()) return std::nullopt;
        return image;
      });
  cache.insert(key, builder);
  return builder;
}

int leaderJerseyTextureCount() { return int(textureCache().size()); }

PhotorealJersey* leaderJersey(const LeaderJerseyLook& look, PhotorealJerseyView view, bool animate, QWidget* parent) {
  const TeamIdentity identity = look.identity();
  PhotorealJerseySettings s;
  s.rendition = customKitRendition(identity);
  s.logos = identity.kit().logos;
  s.monogram = identity.monogram();
  s.crest = std::nullopt;
  s.view = view;
  s.animate = animate;
  // The family of the app's default text: the texture's key beside the look.
  const QString family = QFont().family();
  s.textureFor = leaderJerseyTextures(look, family.isEmpty() ? std::nullopt : std::optional<QString>(family));
  auto* jersey = new PhotorealJersey(std::move(s), parent);
  jersey->setObjectName(QStringLiteral("leader-jersey"));
  jersey->setProperty("leaderLook", look.toKey());
  return jersey;
}

// A text that is no valid key gives the default look, the yellow jersey without a caption.
QWidget* leaderJerseyFromKey(const QString& leader, PhotorealJerseyView view, bool animate, QWidget* parent) {
  const LeaderJerseyLook look = LeaderJerseyLook::fromKey(leader).value_or(LeaderJerseyLook{});
  return leaderJersey(look, view, animate, parent);
}

}  // namespace qor
