/*
 * Renders the front and back pictures of a team's kit to PNG and computes the text that tells
 * whether stored pictures are still current. AppKitPictureRenderer first gathers what needs
 * waiting for (the Zwift catalogue, the logo and the sponsor images), then calls
 * KitExporter::render() once per side with the same inputs. That function does no fetching. A
 * change to what gets painted usually needs a matching change in kitPictureFingerprint(), or old
 * pictures would count as current.
 */
#include "app/core/team_identity/kit/kit_exporter.h"

#include "app/core/kit/kit_asset_urls.h"
#include "app/core/kit/kit_image_loader.h"
#include "app/core/team_identity/kit/kit_resolver.h"
#include "app/core/team_identity/team_identity.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/net/http_types.h"

#include <QBuffer>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QPicture>

using namespace std::chrono_literals;

namespace qor {

namespace {

// Not owned: whoever sets it must keep it alive until it is set back to null.
KitPictureRenderer* gOverride = nullptr;

// Gives none for absent, empty or unreadable bytes alike, so a broken image is left out and does
// not stop the export.
std::optional<QImage> decode(const std::optional<QByteArray>& bytes) {
  if (!bytes || bytes->isEmpty()) return std::nullopt;
  QBuffer buffer;
  buffer.setData(*bytes);
  // The reader opens the buffer itself and finds the image format from the content.
  QImageReader reader(&buffer);
  QImage frame = reader.read();
  if (frame.isNull()) return std::nullopt;
  return frame;
}

}  // namespace

KitPictureRenderer& KitPictureRenderer::instance() {
  // Checked on each call, so an override also takes effect after the app's renderer has been made.
  if (gOverride) return *gOverride;
  // Holds no stack of its own: the fetches go through the app's one stack.
  static AppKitPictureRenderer renderer(fetchKitAsset);
  return renderer;
}

void KitPictureRenderer::setInstanceForTesting(KitPictureRenderer* renderer) {
  gOverride = renderer;
}

AppKitPictureRenderer::AppKitPictureRenderer(KitAssetFetcher fetch) : fetch_(std::move(fetch)) {}

// The parameters are taken by value because the coroutine can outlive the caller's arguments while
// it is suspended.
QCoro::Task<KitPictures> AppKitPictureRenderer::render(TeamIdentity identity, std::optional<QString> fontFamily,
                                                       std::optional<QByteArray> newLogo) {
  try {
    // The co_await must stay inside the try: returning the inner task unawaited would let its
    // exceptions pass by the log line.
    co_return co_await renderBoth(std::move(identity), std::move(fontFamily), std::move(newLogo));
  } catch (const std::exception& e) {
    log("KitExporter", QStringLiteral("could not render the kit pictures: ") + errorText(e));
    throw;
  }
}

QCoro::Task<KitPictures> AppKitPictureRenderer::renderBoth(TeamIdentity identity, std::optional<QString> fontFamily,
                                                           std::optional<QByteArray> newLogo) {
  const KitSpec kit = kitSpecOf(identity);
  // Awaited before the rendition is resolved, since that result is used for both sides.
  if (kit.source == KitSource::zwift) co_await ZwiftKitCatalog::instance().ensureLoaded();
  const KitRendition rendition = resolveKitRendition(identity).rendition;
  std::optional<QImage> logo;
  const bool crestShown = kit.logos.values().contains(KitLogoKind::crest);
  // Nothing is fetched unless the crest is the logo and the kit shows it somewhere. A new logo
  // goes before the stored URL; if it is present but empty, no fetch follows and the logo stays
  // none.
  if (crestIsLogo(identity) && crestShown) {
    std::optional<QByteArray> bytes = newLogo;
    if (!bytes && identity.logoUrl()) bytes = co_await fetch_(*identity.logoUrl());
    logo = decode(bytes);
  }
  KitSponsorImages images;
  for (const KitSponsor& s : kit.sponsors) {
    const auto key = s.imageKey();
    if (!key) continue;
    std::optional<QByteArray> bytes;
    // An image not yet uploaded goes before the stored URL. The fetches run one after another, and
    // a sponsor whose image can't be had gets no entry in images.
    if (s.pendingPng())
      bytes = *s.pendingPng();
    else if (s.logoUrl())
      bytes = co_await fetch_(*s.logoUrl());
    if (auto image = decode(bytes)) images.insert(*key, *image);
  }
  // The front picture is the front of the jersey, the back its back.
  KitPictures out;
  out.front = KitExporter::render(identity, KitSide::front, fontFamily, logo, rendition, images);
  out.back = KitExporter::render(identity, KitSide::back, fontFamily, logo, rendition, images);
  co_return out;
}

QByteArray KitExporter::render(const TeamIdentity& identity, KitSide side, const std::optional<QString>& fontFamily,
                               const std::optional<QImage>& logo, const KitRendition& rendition,
                               const KitSponsorImages& images) {
  const KitSpec kit = kitSpecOf(identity);
  KitPainter painter;
  painter.rendition = rendition;
  painter.logos = kit.logos;
  painter.monogram = identity.monogram();
  painter.quality = KitQuality::shaded;
  painter.logoImage = logo;
  painter.fontFamily = fontFamily;
  painter.side = side;
  painter.crest = kitCrestOf(identity);
  painter.sponsors = kit.sponsors;
  painter.sponsorImages = images;
  painter.sponsorPalette = kitSponsorPaletteOf(identity, rendition);
  QPicture picture;
  {
    QPainter p(&picture);
    // Set before the scaling, so the clip is in output pixels. The scale then maps a drawing area
    // of 96 x 120 units to 512 x 640.
    p.setClipRect(QRect(0, 0, 512, 640));
    p.scale(16.0 / 3, 16.0 / 3);
    painter.paintNominal(p);
  }
  // The recorded picture is replayed only after its painter has gone out of scope, which ends the
  // recording. The image's painter likewise ends before the image is saved.
  QImage image(512, 640, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined content, so the transparent ground must be filled in.
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.drawPicture(0, 0, picture);
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) throw Error(QStringLiteral("KitExportError"), QStringLiteral("PNG encoding failed"));
  return png;
}

QString kitPictureFingerprint(const TeamIdentity& identity) {
  const KitSpec kit = kitSpecOf(identity);
  QJsonObject kitJson = kit.toJson();
  // The confirmation does not alter the drawing, so setting it must not make the pictures count as
  // outdated.
  kitJson.remove(QStringLiteral("confirmed_in_game"));
  QJsonArray sponsors;
  for (const KitSponsor& s : kit.sponsors) {
    QJsonObject o = s.toJson();
    const auto key = s.imageKey();
    // Replaces the URL by the key under which renderBoth() files the sponsor's image, so the text
    // follows the image in use.
    o.insert(QStringLiteral("logo_url"), key ? QJsonValue(*key) : QJsonValue(QJsonValue::Null));
    sponsors.append(o);
  }
  kitJson.insert(QStringLiteral("sponsors"), sponsors);
  const bool logoCrest = crestIsLogo(identity);
  const QJsonValue logoUrl =
      logoCrest && identity.logoUrl() ? QJsonValue(*identity.logoUrl()) : QJsonValue(QJsonValue::Null);
  // Beyond the kit, palette, crest, monogram and logo: the team name that a
  // generated look paints, and whether a Zwift kit is drawn yet (an undrawn
  // one is exported as a placeholder that must be replaced once it is drawn).
  const QJsonValue v3Name = kit.v3 ? QJsonValue(identity.name()) : QJsonValue(QJsonValue::Null);
  const QJsonValue zwiftDrawn = kit.source == KitSource::zwift ? QJsonValue(!resolveKitRendition(identity).undrawn)
                                                               : QJsonValue(QJsonValue::Null);
  // The parts are told apart by position only, and null keeps the place of one that does not
  // apply: a kit that has no v3 and is not from Zwift ends in two nulls. A new order or an added
  // part changes the text for all teams, so their stored pictures would no longer match.
  const QJsonArray parts = {kitJson,
                            identity.toJson().value(QStringLiteral("colors")),
                            identity.crest().toJson(),
                            identity.monogram(),
                            logoUrl,
                            v3Name,
                            zwiftDrawn};
  return QString::fromUtf8(QJsonDocument(parts).toJson(QJsonDocument::Compact));
}

}  // namespace qor
