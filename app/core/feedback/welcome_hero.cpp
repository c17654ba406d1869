/*
 * Plays the jersey turn and crest entrance from one clock value and keeps the team's look up to
 * date. Each clock tick goes through onClock(), which asks for repaints; the hero, Jersey and
 * Crest then read frame() while painting, so they agree on the moment shown. Separately, rebuild()
 * takes the identity given or cached, and derives the header ground, the kit and the logo to load
 * from it. The two coroutines can outlive the hero and check a QPointer after waiting.
 */
#include "app/core/feedback/welcome_hero.h"

#include "app/core/feedback/hero_header_ground.h"
#include "app/core/feedback/qor_moment_clock_watch.h"
#include "app/core/feedback/welcome_hero_painters.h"
#include "app/core/kit/kit_painter.h"
#include "app/core/team_identity/kit/kit_resolver.h"
#include "app/core/kit/kit_shapes.h"
#include "app/core/kit/zwift_kit_catalog.h"
#include "app/core/team_identity/team_badge_cache.h"
#include "app/core/team_identity/widgets/team_badge.h"
#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_text_on_gradient.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/backdrop/qor_app_backdrop.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/motion/cubic_bezier.h"

#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qor {

namespace {

constexpr double kBoxWidth = 124.8;  // the kit's 96 x 120 box at 1.3 times
constexpr double kBoxHeight = 156;
constexpr int kBoxTop = 40;
constexpr int kRoom = 12;  // the turn's perspective reaches a little past the box
constexpr int kCrestSize = 56;
constexpr int kCrestTop = 118;
constexpr double kCrestShift = 56.4;
// The shadow's 6 px drop and 14 px blur add up to this margin.
constexpr int kCrestRoom = 20;

// Maps the clock window a to b onto 0..1 and eases it; before a it holds the curve's start, after
// b its end. For 0.30 to 0.48, clock 0.39 enters the curve as 0.5. The bounds must differ, as
// their distance is the divisor.
double through(double c, double a, double b, const CubicBezier& curve) {
  return curve(std::clamp((c - a) / (b - a), 0.0, 1.0));
}

QColor primaryOf(const TeamIdentity& identity) {
  return identity.primaryColor();
}

QColor accentOf(const TeamIdentity& identity) {
  return identity.accentColor();
}

// The card's own background: the card colour laid over the surface.
QColor cardBase() {
  const QColor over = QorColors::cardBg();
  QColor base = QorColors::surface();
  const double a = over.alphaF();
  // Blends by hand into one opaque colour: with a at 0.25, a channel is a quarter card and three
  // quarters surface.
  base.setRgbF(over.redF() * a + base.redF() * (1 - a), over.greenF() * a + base.greenF() * (1 - a),
               over.blueF() * a + base.blueF() * (1 - a), 1.0);
  return base;
}

// Fills in the hero's own team name when the cache's identity has none.
TeamIdentity cachedIdentity(const QString& teamId, const QString& teamName) {
  const TeamIdentity identity = TeamBadgeCache::instance().identityOf(teamId, teamName);
  if (identity.name().isEmpty()) return identity.copyWith({.name = teamName});
  return identity;
}

}  // namespace

// The turning jersey: the silhouette until the turn's midpoint, the team's
// kit after it, turned about its vertical centre line with perspective.
class WelcomeHero::Jersey : public QWidget {
 public:
  explicit Jersey(WelcomeHero* hero) : QWidget(hero), hero_(hero) {
    // Clicks on the jersey pass through to whatever lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(int(std::ceil(kBoxWidth)) + 2 * kRoom, int(kBoxHeight) + 2 * kRoom);
  }
  // Stores the kit without asking for a repaint; rebuild() does that afterwards.
  void setKit(KitRendition rendition) { rendition_ = std::move(rendition); }

 protected:
  void paintEvent(QPaintEvent*) override {
    const Frame f = hero_->frame();
    const double b = f.turn;
    // The angle runs from 0 to 90 degrees, then jumps to -90 and returns to 0: b = 0.25 is 45
    // degrees, b = 0.75 is -45. The jump falls where the jersey is edge-on, and it brings the kit
    // in unmirrored.
    const double theta = b < 0.5 ? std::numbers::pi * b : (b - 1) * std::numbers::pi;
    // 0 when the jersey faces the viewer, 1 when it is edge-on; the painters darken the cloth by
    // it.
    const double edge = b < 1 ? std::clamp(std::sin(std::abs(theta)), 0.0, 1.0) : 0.0;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(kRoom, kRoom);
    if (b < 1) {
      // A turn about the box's vertical centre line, seen in perspective
      // (w = 1 + 0.0012 z after the rotation).
      const double cx = kBoxWidth / 2;
      const double cy = kBoxHeight / 2;
      const QTransform turn(std::cos(theta), 0, -0.0012 * std::sin(theta), 0, 1, 0, 0, 0, 1);
      // Qt applies the leftmost factor first: the centre line moves to x = 0, the turn happens
      // there, and the box moves back. At 45 degrees the right edge, 62.4 from the centre, gets w
      // of about 0.947 and so looks nearer.
      p.setTransform(QTransform::fromTranslate(-cx, -cy) * turn * QTransform::fromTranslate(cx, cy), true);
    }
    const QSizeF box(kBoxWidth, kBoxHeight);
    if (b < 0.5) {
      SilhouettePainter{f.sweep, edge}.paint(p, box);
      return;
    }
    KitPainter kit;
    kit.rendition = rendition_;
    for (KitLogoSlot slot : allKitLogoSlots()) kit.logos.insert(slot, KitLogoKind::none);
    kit.quality = KitQuality::shaded;
    kit.side = KitSide::front;
    // Keeps the kit painter's changes to p away from the glint, which needs the same box and turn.
    p.save();
    kit.paint(p, box);
    p.restore();
    GlintPainter{f.glint, edge}.paint(p, box);
  }

 private:
  WelcomeHero* hero_;
  KitRendition rendition_;
};

// The team's crest in a disc of its colour, with a soft shadow, popping in.
class WelcomeHero::Crest : public QWidget {
 public:
  explicit Crest(WelcomeHero* hero) : QWidget(hero), hero_(hero) {
    setObjectName(QStringLiteral("welcome-crest"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(kCrestSize + 2 * kCrestRoom, kCrestSize + 2 * kCrestRoom);
  }
  // Opaque after the first quarter of the entrance, while the scale is still growing.
  double opacity() const { return std::clamp(4 * hero_->frame().crest, 0.0, 1.0); }
  double scale() const {
    const double d = hero_->frame().crest;
    return d > 0 ? WelcomeHero::crestScale(d) : 0.6;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const double o = opacity();
    if (o <= 0) return;
    const TeamIdentity& identity = hero_->identity();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(o);
    const QPointF centre(width() / 2.0, height() / 2.0);
    // Scales about the widget's centre, which is also the disc's, so the crest grows in place.
    p.translate(centre);
    p.scale(scale(), scale());
    p.translate(-centre);
    const QRectF disc(kCrestRoom, kCrestRoom, kCrestSize, kCrestSize);
    paintBoxShadow(p, disc, kCrestSize / 2.0, QColor::fromRgbF(0, 0, 0, 0.5), QPointF(0, 6), 14);
    // The team's badge: its designed crest, else its logo or monogram.
    p.translate(disc.topLeft());
    TeamBadge::paintBadge(p, kCrestSize, identity, hero_->badgeLogo(), font().family());
  }

 private:
  WelcomeHero* hero_;
};

// Works out what paintEvent() and BackdropPainter draw at t = 1. The 0.45 towards black, the stop
// at 0.62 and the half mix appear there too and have to change together, or the card picks its
// text colours for another ground.
QList<QColor> WelcomeHero::headerGround(const TeamIdentity& identity) {
  // At rest the backdrop runs down from the team's deep colour into the
  // card; the vignette darkens the top corners by up to a quarter, and the
  // halo's rim reaches the eyebrow's end.
  const QColor top = mixColor(primaryOf(identity), Qt::black, 0.45);
  const QColor base = cardBase();
  const QGradientStops fill{{0.0, top}, {0.62, mixColor(top, base, 0.5)}, {1.0, base}};
  const QColor foot = qorGradientColorAt(fill, double(kHeroHeaderHeight) / kHeight);
  return {top, mixColor(top, Qt::black, 0.26), mixColor(top, glowOf(identity), 0.1), foot,
          mixColor(foot, Qt::black, 0.2)};
}

double WelcomeHero::crestScale(double x) {
  // The first 60 % climbs from 0.6 to 1.06 and the rest eases back to 1. Both branches give 1.06
  // at x = 0.6, so there is no jump.
  if (x < 0.6) return 0.6 + 0.46 * CubicBezier::emphasizedDecelerate()(x / 0.6);
  return 1.06 - 0.06 * CubicBezier::standard()((x - 0.6) / 0.4);
}

QColor WelcomeHero::glowOf(const TeamIdentity& identity) {
  for (const QColor& c : {identity.secondaryColor(), identity.accentColor()}) {
    if (TeamIdentity::relativeLuminance(c) > 0.08) return c;
  }
  return QorColors::primary();
}

// The windows overlap on purpose of the sequence: at clock 0.50 the sweep and turn are done, the
// backdrop is 0.10 / 0.18, about 0.56, into its window, and the crest has yet to start. At 1 the
// result equals a default Frame, the picture at rest.
WelcomeHero::Frame WelcomeHero::frameAt(double c) {
  Frame f;
  f.sweep = through(c, 0.04, 0.30, CubicBezier::linear());
  f.turn = through(c, 0.30, 0.48, CubicBezier::easeOut());
  f.backdrop = through(c, 0.40, 0.58, CubicBezier::standard());
  // Outside the window glint stays empty, which tells GlintPainter to draw no bar.
  if (c > 0.50 && c < 0.64) f.glint = through(c, 0.50, 0.64, CubicBezier::standard());
  f.crest = through(c, 0.56, 0.70, CubicBezier::linear());
  return f;
}

WelcomeHero::Frame WelcomeHero::frame() const {
  // Both a watch not yet made and a watch without a value give the last frame.
  return frameAt(watch_ ? watch_->value().value_or(1.0) : 1.0);
}

void WelcomeHero::onClock() {
  update();
  jersey_->update();
  crest_->update();
}

WelcomeHero::WelcomeHero(QString teamId, QString teamName, std::optional<TeamIdentity> identity, QWidget* parent)
    : QWidget(parent),
      teamId_(std::move(teamId)),
      teamName_(std::move(teamName)),
      given_(std::move(identity)),
      jersey_(new Jersey(this)),
      crest_(new Crest(this)) {
  setObjectName(QStringLiteral("welcome-hero"));
  setFixedHeight(kHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Connected even for a given identity, because the kit resolved from it can change with the
  // catalogue.
  connect(&ZwiftKitCatalog::instance(), &Notifier::changed, this, [this] { rebuild(); });
  rebuild();
  // Comes after jersey_ and crest_ exist, since onClock() uses both.
  watch_ = new QorMomentClockWatch(this, [this] { onClock(); });
  if (!given_) {
    connect(&TeamBadgeCache::instance(), &Notifier::changed, this, [this] { rebuild(); });
    startDetached(loadBadges());
  }
}

WelcomeHero::~WelcomeHero() = default;

QCoro::Task<> WelcomeHero::loadBadges() {
  // Taken before the wait, because the hero may be destroyed during it and `this` must not be
  // touched then.
  QPointer<WelcomeHero> self(this);
  try {
    co_await TeamBadgeCache::instance().ensureLoaded();
  } catch (const std::exception& e) {
    log("WelcomeHero", QStringLiteral("team badges not loaded: ") + QString::fromUtf8(e.what()));
  }
  // Reached after a logged failure too, so the hero shows what the cache has.
  if (self) self->rebuild();
}

void WelcomeHero::rebuild() {
  identity_ = given_ ? *given_ : cachedIdentity(teamId_, teamName_);
  setHeroHeaderGround(this, headerGround(identity_));
  jersey_->setKit(resolveKitRendition(identity_).rendition);
  const QString logoUrl = identity_.logoUrl().value_or(QString());
  // A rebuild with an unchanged address keeps the loaded logo and starts no second load.
  if (logoUrl != badgeLogoUrl_) {
    // Address and image are reset before the load starts: loadBadgeLogo() compares against this
    // address, and a later reset could wipe a logo that arrived at once.
    badgeLogoUrl_ = logoUrl;
    badgeLogo_ = {};
    if (!logoUrl.isEmpty()) startDetached(loadBadgeLogo(QPointer<WelcomeHero>(this), logoUrl));
  }
  update();
  jersey_->update();
  crest_->update();
}

QCoro::Task<> WelcomeHero::loadBadgeLogo(QPointer<WelcomeHero> self, QString url) {
  // Asks for device pixels: at a ratio of 1.5 the 56 px crest needs a logo of 84.
  const double ratio = self && self->devicePixelRatioF() > 0 ? self->devicePixelRatioF() : 1.0;
  const QImage logo = co_await TeamBadge::coverLogo(url, int(std::lround(kCrestSize * ratio)));
  // Drops a late logo if the team's address changed during the wait, so an older load can't
  // replace a newer one.
  if (!self || self->badgeLogoUrl_ != url) co_return;
  self->badgeLogo_ = logo;
  self->crest_->update();
}

void WelcomeHero::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place();
}

// The margins are subtracted so that the drawn shapes, not the widgets, land on the layout. At
// width 400 the jersey's box starts at x = 138 and its widget at 126; the disc starts at 228 and
// its widget at 208.
void WelcomeHero::place() {
  const double mid = width() / 2.0;
  jersey_->move(int(std::round(mid - kBoxWidth / 2)) - kRoom, kBoxTop - kRoom);
  crest_->move(int(std::round(mid + kCrestShift - kCrestSize / 2.0)) - kCrestRoom, kCrestTop - kCrestRoom);
}

void WelcomeHero::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const TeamIdentity& id = identity_;
  const QColor base = cardBase();
  BackdropPainter{mixColor(primaryOf(id), Qt::black, 0.45), glowOf(id), accentOf(id), base, frame().backdrop}.paint(
      p, QSizeF(size()));
}

}  // namespace qor
