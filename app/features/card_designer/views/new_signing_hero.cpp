/*
 * Paints a short animation in which a rider card arrives, turns over and is joined by a team
 * crest. The picture depends on a single number: t() reads it from the clock watch, frameAt turns
 * it into opacities, scales and a transform, and paintEvent draws the card and then the crest from
 * that frame. Identity, design and facts are looked up again on each paint, so a change signal
 * from the badge cache needs no more than an update().
 */
#include "app/features/card_designer/views/new_signing_hero.h"

#include "app/core/feedback/qor_moment_clock_watch.h"
#include "app/core/team_card/kit_card/views/kit_card.h"
#include "app/core/team_identity/crest/crest_painter.h"
#include "app/core/team_identity/team_badge_cache.h"
#include "app/features/peloton/peloton_api.h"

#include <QEasingCurve>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qor {

namespace {

// The curve runs from (0, 0), which is implied, to (1, 1); the arguments are the two control
// points between them.
QEasingCurve bezier(double x1, double y1, double x2, double y2) {
  QEasingCurve curve(QEasingCurve::BezierSpline);
  curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
  return curve;
}

// The share of t spent inside [from, to], eased; 0 before, 1 after.
double phase(double t, double from, double to, const QEasingCurve& curve) {
  // The interval must not be empty, as its length is the divisor. For t = 0.34 in 0.26 to 0.42, x
  // is 0.08 / 0.16 = 0.5 before easing.
  const double x = std::clamp((t - from) / (to - from), 0.0, 1.0);
  return curve.valueForProgress(x);
}

constexpr double kPerspective = 0.0012;

}  // namespace

NewSigningHero::NewSigningHero(QString teamId, QString teamName, QString riderId, QString riderName, QWidget* parent)
    : QWidget(parent),
      teamId_(std::move(teamId)),
      teamName_(std::move(teamName)),
      riderId_(std::move(riderId)),
      riderName_(std::move(riderName)) {
  setObjectName(QStringLiteral("new-signing-hero"));
  setFixedHeight(232);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  watch_ = new QorMomentClockWatch(this);
  // Passing this as the context ends the connection when the widget is destroyed, so the shared
  // cache cannot call into a dead one.
  connect(&TeamBadgeCache::instance(), &Notifier::changed, this, [this] { update(); });
}

QSize NewSigningHero::sizeHint() const {
  return {320, 232};
}

double NewSigningHero::t() const {
  const std::optional<double> value = watch_->value();
  return value ? std::clamp(*value, 0.0, 1.0) : 1.0;
}

// The stages run entry to 0.26, flip to 0.42, sheen to 0.54 and crest from 0.52 to 0.64; after
// that the picture stands still. The curves are static so that they are built once, not on every
// frame.
NewSigningHero::Frame NewSigningHero::frameAt(double t) {
  static const QEasingCurve emphasizedDecelerate = bezier(0.05, 0.7, 0.1, 1.0);
  static const QEasingCurve standard = bezier(0.2, 0.0, 0.0, 1.0);
  static const QEasingCurve easeInOutCubic = bezier(0.645, 0.045, 0.355, 1.0);
  static const QEasingCurve linear(QEasingCurve::Linear);
  Frame f;
  f.entry = phase(t, 0.0, 0.26, emphasizedDecelerate);
  f.flip = phase(t, 0.26, 0.42, easeInOutCubic);
  // Outside its interval the sheen stays empty, which differs from a sheen resting at 0 or 1.
  if (t > 0.42 && t < 0.54) f.sheen = phase(t, 0.42, 0.54, standard);
  f.crest = phase(t, 0.52, 0.64, linear);
  f.showBack = f.flip < 0.5;
  f.opacity = std::clamp(f.entry, 0.0, 1.0);
  // The crest shrinks onto its place and is opaque after a third of its stage: at 0.25 the scale
  // is 1.45 and the opacity 0.75.
  f.crestScale = 1.6 - 0.6 * f.crest;
  f.crestOpacity = std::clamp(3 * f.crest, 0.0, 1.0);

  // About the card's centre: perspective, the drop from above, the roll, the
  // growth and the turn about the vertical axis, applied last to first.
  const double e = f.entry;
  // The back turns from 0 to 90 degrees and the front from -90 to 0, so the faces swap while the
  // card is edge-on and the front is not mirrored. A flip of 0.25 gives 45 degrees, 0.75 gives
  // -45.
  const double turn = f.showBack ? f.flip * std::numbers::pi : (f.flip - 1) * std::numbers::pi;
  const double s = 0.6 + 0.4 * e;
  // In a QTransform product the left factor acts first. At entry 0 the card is at 0.6 of its size,
  // rolled by -0.35 radians and 160 px up; at entry 1 only the turn is left. The flip starts when
  // the entry has ended, so perspective never mixes with roll or drop.
  QTransform affine = QTransform::fromScale(std::cos(turn), 1) * QTransform::fromScale(s, s);
  QTransform roll;
  roll.rotateRadians(-0.35 * (1 - e));
  affine = affine * roll * QTransform::fromTranslate(0, -160 * (1 - e));
  // The turn gives depth z = -x sin(turn); the perspective entry divides by
  // 1 + 0.0012 z.
  f.card = QTransform(affine.m11(), affine.m12(), -kPerspective * std::sin(turn), affine.m21(), affine.m22(), 0,
                      affine.dx(), affine.dy(), 1);
  return f;
}

TeamIdentity NewSigningHero::identity() const {
  return TeamBadgeCache::instance().identityOf(teamId_, teamName_);
}

KitCardDesign NewSigningHero::design() const {
  return KitCardSettings::ofIdentity(identity()).designFor(KitCardVariant::rider);
}

KitCardFacts NewSigningHero::facts() const {
  std::optional<int> number;
  const JerseyNumberMap& numbers = PelotonExtrasService::instance().localNumbers();
  // A number set for another team is not this team's shirt.
  if (const auto it = numbers.constFind(riderId_);
      it != numbers.constEnd() && it->teamId == teamId_ && it->number >= 0 && it->number <= 9999)
    number = int(it->number);
  return riderCardFacts(riderName_, number, QStringLiteral("Rider"));
}

void NewSigningHero::paintEvent(QPaintEvent*) {
  const Frame f = frameAt(t());
  const TeamIdentity team = identity();
  const KitCardFace face(team, facts(), design(), f.showBack, f.sheen);
  const double dpr = devicePixelRatioF();
  // The card is requested in device pixels to stay sharp, 280 wide at a ratio of 2, and its size
  // is divided back to view pixels below.
  QImage card = face.image(kCardWidth * dpr, true);
  card.setDevicePixelRatio(dpr);
  const QSizeF size = QSizeF(card.size()) / dpr;

  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const QPointF centre = QRectF(rect()).center();
  p.save();
  p.translate(centre);
  // Passing true combines the frame's transform with the translation to the centre; replacing it
  // would turn the card about the widget's corner.
  p.setTransform(f.card, true);
  p.setOpacity(f.opacity);
  p.drawImage(QRectF(-size.width() / 2, -size.height() / 2, size.width(), size.height()), card);
  p.restore();

  if (f.crestOpacity > 0) {
    p.save();
    // The card's transform has been restored away, so the crest does not turn with it. Its centre
    // lies 64 right of the middle, 6 px inside the edge of a card 140 wide.
    p.translate(centre + QPointF(64, 74));
    p.scale(f.crestScale, f.crestScale);
    p.setOpacity(f.crestOpacity);
    CrestPainter::paintCrest(p, QRectF(-22, -22, 44, 44), CrestRendition::of(team), std::nullopt, team.monogram());
    p.restore();
  }
}

}  // namespace qor
