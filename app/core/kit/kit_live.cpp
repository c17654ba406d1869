/*
 * Keeps a widget's logo and sponsor images in step with its settings and paints with whatever has
 * arrived so far. A settings change compares old with new and restarts only the loads it affects.
 * The loads are detached coroutines that end by storing an image and asking for a repaint. A late
 * result is dropped when the widget is gone, when its logo ticket is no longer the newest, or when
 * its sponsor key has left listening_.
 */
#include "app/core/kit/kit_live.h"

#include "app/core/kit/kit_image_loader.h"
#include "lib/base/unhandled.h"

#include <QPainter>
#include <QPointer>

namespace qor {

namespace {

bool wantsLogo(const KitLiveSettings& s) {
  return s.logoUrl && !s.logoUrl->isEmpty() && s.logos.values().contains(KitLogoKind::crest);
}

}  // namespace

KitLive::KitLive(KitLiveSettings settings, QWidget* parent) : QWidget(parent), settings_(std::move(settings)) {
  setObjectName(QStringLiteral("kit-live"));
  resolveLogo();
  resolveSponsors();
}

void KitLive::setSettings(KitLiveSettings settings) {
  // Both comparisons need the old settings, so they come before the move into settings_.
  const bool logoChanged =
      settings.logoUrl != settings_.logoUrl || !KitPainter::logosEqual(settings.logos, settings_.logos);
  const bool sponsorsChanged = !(settings.sponsors == settings_.sponsors);
  settings_ = std::move(settings);
  if (logoChanged) resolveLogo();
  if (sponsorsChanged) resolveSponsors();
  update();
}

void KitLive::resolveLogo() {
  // Taken even when no logo is wanted, so a load still running for the previous URL cannot put its
  // image back after the reset.
  const LoadTicket ticket = logoLoads_.take();
  logo_.reset();
  if (wantsLogo(settings_)) startDetached(loadLogo(QPointer<KitLive>(this), *settings_.logoUrl, ticket));
}

// Takes its arguments by value because the coroutine outlives the call that starts it; self turns
// null if the widget is destroyed during the wait.
QCoro::Task<> KitLive::loadLogo(QPointer<KitLive> self, QString url, LoadTicket ticket) {
  std::optional<QImage> image;
  try {
    image = co_await loadKitImage(url);
  } catch (...) {
    // A logo that does not load leaves the crest slots without it.
  }
  if (!self || !ticket.isNewest() || !image) co_return;
  self->logo_ = std::move(image);
  self->update();
}

void KitLive::resolveSponsors() {
  QHash<QString, KitSponsor> wanted;
  for (const KitSponsor& s : settings_.sponsors)
    if (s.kind() == KitSponsorKind::logo && (s.pendingPng() || (s.logoUrl() && !s.logoUrl()->isEmpty())))
      if (auto key = s.imageKey()) wanted.insert(*key, s);
  // Walks a copy, since removing from the set being iterated would invalidate the loop.
  for (const QString& key : QSet<QString>(listening_))
    if (!wanted.contains(key)) listening_.remove(key);
  for (const QString& key : sponsorImages_.keys())
    if (!wanted.contains(key)) sponsorImages_.remove(key);
  for (auto it = wanted.begin(); it != wanted.end(); ++it) {
    // A key stays listed after its load ends, even a failed one, so it is tried again only once it
    // has left the settings and come back.
    if (listening_.contains(it.key())) continue;
    // Must precede the start: a sponsor with pending PNG data finishes without suspending, and its
    // result is kept only if the key is listed.
    listening_.insert(it.key());
    startDetached(loadSponsor(QPointer<KitLive>(this), it.key(), it.value()));
  }
}

QCoro::Task<> KitLive::loadSponsor(QPointer<KitLive> self, QString key, KitSponsor sponsor) {
  std::optional<QImage> image;
  try {
    if (sponsor.pendingPng())
      image = decodeKitImage(*sponsor.pendingPng());
    else
      image = co_await loadKitImage(*sponsor.logoUrl());
  } catch (...) {
    // A sponsor whose logo does not load is drawn by its name.
  }
  if (!self || !self->listening_.contains(key) || !image) co_return;
  self->sponsorImages_.insert(key, *image);
  self->update();
}

void KitLive::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  const std::optional<QString> family = font().family();
  if (settings_.figure) {
    KitFigurePainter f{settings_.rendition,
                       *settings_.figure,
                       settings_.logos,
                       settings_.monogram,
                       settings_.side,
                       family,
                       logo_,
                       settings_.crest,
                       settings_.sponsors,
                       sponsorImages_,
                       settings_.sponsorPalette};
    f.paint(p, QSizeF(size()));
    return;
  }
  KitPainter k;
  k.rendition = settings_.rendition;
  k.logos = settings_.logos;
  k.monogram = settings_.monogram;
  k.quality = KitQuality::shaded;
  k.logoImage = logo_;
  k.fontFamily = family;
  k.side = settings_.side;
  k.crest = settings_.crest;
  k.sponsors = settings_.sponsors;
  k.sponsorImages = sponsorImages_;
  k.sponsorPalette = settings_.sponsorPalette;
  k.paint(p, QSizeF(size()));
}

}  // namespace qor
