/*
 * Shows a team as a crest, a logo or a monogram. A badge made from an id asks the cache for its
 * identity at each use and rebuilds when the cache changes; one made from an identity keeps that
 * for life. rebuild settles which picture logo_ holds, starting a load if the address is new, and
 * loadLogo fills it in later. paintEvent then passes identity and picture to the static
 * paintBadge, which falls back to the monogram while the picture is null.
 */
#include "app/core/team_identity/widgets/team_badge.h"

#include "app/core/kit/kit_image_loader.h"
#include "app/core/team_identity/crest/crest_painter.h"
#include "app/core/team_identity/crest/crest_rendition.h"
#include "app/core/team_identity/team_badge_cache.h"
#include "app/core/team_identity/team_colours.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "lib/base/unhandled.h"

#include <QPainter>

#include <cmath>

namespace qor {

namespace {

// rebuild and paintBadge both ask this, so a team with a designed crest neither starts a logo load
// nor shows a logo left from before.
bool designed(const TeamIdentity& identity) {
  return identity.crest().mode == CrestMode::designed;
}

}  // namespace

QImage TeamBadge::coverCrop(const QImage& image, int pixels) {
  if (image.isNull() || pixels <= 0) return {};
  const QImage scaled = image.scaled(pixels, pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
  // A 200 x 100 picture for 40 pixels is scaled to 80 x 40 and cut from x = 20.
  return scaled.copy((scaled.width() - pixels) / 2, (scaled.height() - pixels) / 2, pixels, pixels);
}

QCoro::Task<QImage> TeamBadge::coverLogo(QString url, int pixels) {
  std::optional<QImage> image;
  try {
    image = co_await loadKitImage(url);
  } catch (...) {
    // The monogram view stays.
  }
  // A loader that threw and one that found nothing both end as a null image, so callers have one
  // case to test.
  co_return image ? coverCrop(*image, pixels) : QImage();
}

int teamBadgeSide(TeamBadgeSize size) {
  switch (size) {
    case TeamBadgeSize::s:
      return 24;
    case TeamBadgeSize::m:
      return 40;
    case TeamBadgeSize::l:
      return 72;
  }
  return 40;
}

QPainterPath teamBadgePath(TeamBadgeShape shape, QSizeF size) {
  const double w = size.width(), h = size.height();
  QPainterPath p;
  p.setFillRule(Qt::WindingFill);
  switch (shape) {
    case TeamBadgeShape::circle:
      p.addEllipse(QRectF(0, 0, w, h));
      break;
    case TeamBadgeShape::shield:
      // At 40 x 40 the shoulders sit at y = 7.2, the sides run straight to 22, and two curves meet
      // in the tip at (20, 40).
      p.moveTo(0.5 * w, 0);
      p.lineTo(w, 0.18 * h);
      p.lineTo(w, 0.55 * h);
      p.quadTo(w, 0.85 * h, 0.5 * w, h);
      p.quadTo(0, 0.85 * h, 0, 0.55 * h);
      p.lineTo(0, 0.18 * h);
      p.closeSubpath();
      break;
    case TeamBadgeShape::hex:
      p.moveTo(0.5 * w, 0);
      p.lineTo(w, 0.25 * h);
      p.lineTo(w, 0.75 * h);
      p.lineTo(0.5 * w, h);
      p.lineTo(0, 0.75 * h);
      p.lineTo(0, 0.25 * h);
      p.closeSubpath();
      break;
  }
  return p;
}

TeamBadge::TeamBadge(QString teamId, TeamBadgeSize size, std::optional<QString> fallbackName,
                     std::optional<QString> fallbackTag, QWidget* parent)
    : QWidget(parent),
      teamId_(std::move(teamId)),
      size_(size),
      fallbackName_(std::move(fallbackName)),
      fallbackTag_(std::move(fallbackTag)) {
  setObjectName(QStringLiteral("team-badge"));
  setFixedSize(teamBadgeSide(size), teamBadgeSide(size));
  TeamBadgeCache& cache = TeamBadgeCache::instance();
  // Connected before the load starts, so a change it signals is not missed. With this as the
  // context the connection ends with the badge. The rebuild below shows what the cache can tell
  // already.
  connect(&cache, &Notifier::changed, this, [this] { rebuild(); });
  startDetached(cache.ensureLoaded());
  rebuild();
}

TeamBadge::TeamBadge(TeamIdentity identity, TeamBadgeSize size, std::optional<QByteArray> logoBytes, QWidget* parent)
    : QWidget(parent), identity_(std::move(identity)), size_(size), logoBytes_(std::move(logoBytes)) {
  setObjectName(QStringLiteral("team-badge"));
  setFixedSize(teamBadgeSide(size), teamBadgeSide(size));
  rebuild();
}

TeamIdentity TeamBadge::identity() const {
  if (identity_) return *identity_;
  return TeamBadgeCache::instance().identityOf(teamId_, fallbackName_, fallbackTag_);
}

QSize TeamBadge::sizeHint() const {
  return {teamBadgeSide(size_), teamBadgeSide(size_)};
}

QColor TeamBadge::ringColour(const TeamIdentity& identity) {
  // The choice goes by presence alone: an accent that is set but that hexToColor cannot turn into
  // a colour leads to the theme's primary, not to the secondary.
  const std::optional<QString>& text = identity.accentHex() ? identity.accentHex() : identity.secondaryHex();
  return hexToColor(text).value_or(QorColors::primary());
}

void TeamBadge::rebuild() {
  const TeamIdentity team = identity();
  setAccessibleName(team.name().trimmed().isEmpty() ? QStringLiteral("Team") : team.name());
  const int side = teamBadgeSide(size_);
  const double ratio = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1.0;
  // Device pixels, to keep the logo sharp: a side of 40 at a ratio of 1.5 asks for 60.
  const int pixels = int(std::lround(side * ratio));
  if (designed(team)) {
    logo_ = {};
    // Clearing the address does two things: a load still under way finds another address and drops
    // its result, and the same logo is loaded anew should the team return to it.
    logoUrl_.clear();
  } else if (logoBytes_) {
    QImage picked;
    picked.loadFromData(*logoBytes_);
    // Bytes that do not decode leave picked null, which coverCrop passes on, so the monogram
    // shows.
    logo_ = coverCrop(picked, pixels);
  } else if (team.logoUrl() && !team.logoUrl()->isEmpty()) {
    // A cache change that leaves the address as it was keeps the picture and starts no second
    // load.
    if (*team.logoUrl() != logoUrl_) {
      logoUrl_ = *team.logoUrl();
      logo_ = {};
      startDetached(loadLogo(QPointer<TeamBadge>(this), logoUrl_, pixels));
    }
  } else {
    logo_ = {};
    logoUrl_.clear();
  }
  update();
}

QCoro::Task<> TeamBadge::loadLogo(QPointer<TeamBadge> self, QString url, int pixels) {
  const QImage logo = co_await coverLogo(url, pixels);
  // The badge may be gone after the wait, hence the QPointer, tested before it is used. If the
  // address moved from A to B meanwhile, A's late picture is dropped.
  if (!self || self->logoUrl_ != url || logo.isNull()) co_return;
  self->logo_ = logo;
  self->update();
}

namespace {

void paintMonogramView(QPainter& p, double side, const TeamIdentity& team) {
  const QColor fill = team.primaryColor();
  p.fillRect(QRectF(0, 0, side, side), fill);
  // 0.36 of the side, exactly: set at a large pixel size and scaled down.
  constexpr double kGlyphSize = 100;
  // setPixelSize takes whole pixels, so a side of 40 could not have its 14.4 directly. Here k =
  // 0.144 scales the 100 down; spacing and rectangle are divided by k so that they come out at 0.5
  // and 40.
  const double k = 0.36 * side / kGlyphSize;
  QFont font = QorType::bodyStyle().font;
  font.setWeight(QFont::Weight(800));
  font.setPixelSize(int(kGlyphSize));
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5 / k);
  p.save();
  p.scale(k, k);
  p.setFont(font);
  p.setPen(TeamIdentity::onColor(fill));
  p.drawText(QRectF(0, 0, side / k, side / k), Qt::AlignCenter | Qt::TextSingleLine, team.monogram());
  p.restore();
}

}  // namespace

void TeamBadge::paintBadge(QPainter& p, double side, const TeamIdentity& team, const QImage& logo,
                           const QString& fontFamily) {
  const QSizeF size(side, side);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  if (designed(team)) {
    CrestPainter{CrestRendition::of(team), team.monogram(), fontFamily, team.name()}.paint(p, size);
    p.restore();
    return;
  }
  const QPainterPath outline = teamBadgePath(team.badgeShape(), size);
  p.save();
  // Intersecting keeps a clip the caller has already set on its painter.
  p.setClipPath(outline, Qt::IntersectClip);
  if (!logo.isNull())
    p.drawImage(QRectF(QPointF(0, 0), size), logo);
  else
    paintMonogramView(p, side, team);
  p.restore();
  // Stroked after the clip is lifted: half of the ring's width lies outside the outline and would
  // be cut off.
  p.strokePath(outline, QPen(ringColour(team), 1));
  p.restore();
}

void TeamBadge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintBadge(p, teamBadgeSide(size_), identity(), logo_, font().family());
}

}  // namespace qor
