/*
 * Shows a team's kit in a fixed-size box. The large size keeps a KitLive child and, when needed, a
 * badge; the other sizes hold no child and draw through the shared picture cache on each paint.
 * The team is either fixed at construction or looked up by id in the badge cache. Catalogue
 * changes, team changes and finished loads all lead to rebuild(), which refreshes the child or
 * asks for a repaint.
 */
#include "app/core/team_identity/kit/kit_swatch.h"

#include "app/core/kit/kit_live.h"
#include "app/core/kit/kit_picture_cache.h"
#include "app/core/team_identity/kit/kit_resolver.h"
#include "app/core/kit/not_drawn_badge.h"
#include "app/core/kit/zwift_kit_catalog.h"
#include "app/core/team_identity/team_badge_cache.h"
#include "lib/base/unhandled.h"

#include <QPainter>
#include <QPointer>

namespace qor {

KitSwatch::KitSwatch(std::optional<TeamIdentity> identity, KitSwatchSize size, QString teamId,
                     std::optional<QString> fallbackName, std::optional<QString> fallbackTag, QWidget* parent)
    : QWidget(parent),
      identity_(std::move(identity)),
      size_(size),
      teamId_(std::move(teamId)),
      fallbackName_(std::move(fallbackName)),
      fallbackTag_(std::move(fallbackTag)) {
  setObjectName(QStringLiteral("kit-swatch"));
  setFixedSize(boxOf(size));
  connect(&ZwiftKitCatalog::instance(), &Notifier::changed, this, [this] { rebuild(); });
  // Resolving a kit never loads the catalogue, so the swatch starts the load itself and relies on
  // the changed signal to redraw.
  startDetached(ZwiftKitCatalog::instance().ensureLoaded());
  // Only a swatch without its own identity depends on the badge cache, so only that one listens to
  // it and loads it.
  if (!identity_) {
    connect(&TeamBadgeCache::instance(), &Notifier::changed, this, [this] { rebuild(); });
    startDetached(loadTeams(QPointer<KitSwatch>(this)));
  }
  // Builds at once from what the caches already hold, so something is shown before the loads
  // finish.
  rebuild();
}

QSize KitSwatch::boxOf(KitSwatchSize size) {
  switch (size) {
    case KitSwatchSize::s:
      return {20, 25};
    case KitSwatchSize::m:
      return {40, 50};
    case KitSwatchSize::l:
      return {96, 120};
  }
  return {40, 50};
}

// Static with a QPointer because the swatch may be destroyed while the load is awaited; the
// pointer is then null and the rebuild is skipped.
QCoro::Task<> KitSwatch::loadTeams(QPointer<KitSwatch> self) {
  try {
    co_await TeamBadgeCache::instance().ensureLoaded();
  } catch (...) {
    // The fallback identity stays.
  }
  if (self) self->rebuild();
}

TeamIdentity KitSwatch::identity() const {
  if (identity_) return *identity_;
  return TeamBadgeCache::instance().identityOf(teamId_, fallbackName_, fallbackTag_);
}

void KitSwatch::rebuild() {
  const TeamIdentity team = identity();
  const QString name = team.name().trimmed().isEmpty() ? QStringLiteral("Team") : team.name();
  setAccessibleName(name + QStringLiteral(" kit"));
  // These sizes resolve the kit afresh in paintEvent, so a repaint is enough.
  if (size_ != KitSwatchSize::l) {
    update();
    return;
  }
  const ResolvedKit resolved = resolveKitRendition(team);
  const KitSpec kit = kitSpecOf(team);
  KitLiveSettings settings{resolved.rendition,
                           kit.logos,
                           team.monogram(),
                           crestIsLogo(team) ? team.logoUrl() : std::nullopt,
                           kitCrestOf(team),
                           KitSide::front,
                           std::nullopt,
                           kit.sponsors,
                           kitSponsorPaletteOf(team, resolved.rendition)};
  // The live view is created once and then only given new settings; as a child widget it is
  // deleted with the swatch.
  if (!live_) {
    live_ = new KitLive(std::move(settings), this);
  } else {
    live_->setSettings(std::move(settings));
  }
  live_->setGeometry(rect());
  // Created on first need, after live_, so it stacks above the kit. Once the kit can be drawn it
  // is hidden, not deleted.
  if (resolved.undrawn && !badge_) badge_ = new NotDrawnBadge(this);
  if (badge_) {
    badge_->setVisible(resolved.undrawn);
    const int h = badge_->sizeHint().height();
    // A full-width strip along the bottom edge: in the 120 high box, a hint of 16 puts it at y =
    // 104.
    badge_->setGeometry(0, height() - h, width(), h);
  }
}

void KitSwatch::resizeEvent(QResizeEvent*) {
  if (live_) rebuild();
}

void KitSwatch::paintEvent(QPaintEvent*) {
  // The KitLive child covers the whole box and does the drawing at this size.
  if (size_ == KitSwatchSize::l) return;
  QPainter p(this);
  paint(p, identity(), size_, QRectF(rect()), font().family());
}

void KitSwatch::paint(QPainter& p, const TeamIdentity& team, KitSwatchSize size, const QRectF& box,
                      const QString& fontFamily) {
  const ResolvedKit resolved = resolveKitRendition(team);
  const KitSpec kit = kitSpecOf(team);
  // The small size asks for flat quality; any other size passed here gets the shaded one.
  const KitPictureKey key{resolved.rendition,
                          kit.logos,
                          team.monogram(),
                          size == KitSwatchSize::s ? KitQuality::flat : KitQuality::shaded,
                          fontFamily,
                          KitSide::front,
                          kitCrestOf(team),
                          kit.sponsors,
                          kitSponsorPaletteOf(team, resolved.rendition)};
  KitPictureCache::instance().draw(p, key, box);
}

}  // namespace qor
