/*
 * Notices that a team's kit differs from the one remembered in the local preferences and swings
 * the header card into view when it does. kitChangeSince compares signatures, and its answer is
 * passed to kitChangeMoment, which wraps the card in a KitTurn and the small moment and derives
 * the once-key. While the moment's clock runs, KitTurn turns each clock value into an angle for
 * its graphics effect. The comparison also stores the new signature, so a second call for the same
 * kit answers none and the caller has to keep the first answer.
 */
#include "app/features/roster/views/kit_change_moment.h"

#include "app/core/feedback/qor_moment_clock.h"
#include "app/core/feedback/qor_moment_clock_watch.h"
#include "app/core/feedback/qor_small_moment.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "lib/base/prefs.h"

#include <QCryptographicHash>
#include <QGraphicsEffect>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace qor {

namespace {

// An unset colour becomes JSON null, which keeps its place in the array, so moving a colour from
// one slot to another changes the signature.
QJsonValue colour(const std::optional<QString>& hex) {
  return hex ? QJsonValue(*hex) : QJsonValue(QJsonValue::Null);
}

// Draws the card turned about its vertical axis, in perspective.
class TurnEffect : public QGraphicsEffect {
 public:
  using QGraphicsEffect::QGraphicsEffect;
  void setAngle(double radians) {
    angle_ = radians;
    update();
  }

 protected:
  // The pixmap is fetched in device coordinates, so the turn replaces the painter's world
  // transform instead of being combined with it, and the old one is put back afterwards.
  void draw(QPainter* painter) override {
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::PadToEffectiveBoundingRect);
    const QPointF centre = QRectF(offset, pixmap.deviceIndependentSize()).center();
    // QTransform::translate acts before what is already there, so a point is first moved to the
    // centre, then projected, then moved back. At 1.2 rad a point 100 right of the centre lands
    // about 41 right of it, and one 100 left lands about 33 left.
    QTransform turn;
    turn.translate(centre.x(), centre.y());
    // A turn about the vertical axis seen in perspective: x scales by the
    // cosine and the far side shrinks with the depth it moves to.
    turn = QTransform(std::cos(angle_), 0, -kitTurnPerspective * std::sin(angle_), 0, 1, 0, 0, 0, 1) * turn;
    turn.translate(-centre.x(), -centre.y());
    const QTransform saved = painter->worldTransform();
    painter->setWorldTransform(turn);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawPixmap(offset, pixmap);
    painter->setWorldTransform(saved);
  }

 private:
  double angle_ = 0;
};

}  // namespace

double kitTurnAt(std::optional<double> clockValue) {
  if (!clockValue) return 0;
  return (1 - qorMomentInterval(*clockValue, 0, 0.5, CubicBezier::easeOut())) * 1.2;
}

KitTurn::KitTurn(QWidget* child, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("kit-turn"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(child);
  watch_ = new QorMomentClockWatch(this, [this] { onClock(); });
}

double KitTurn::angle() const {
  // The watch is still null if its callback runs while it is being constructed; that counts as at
  // rest.
  return kitTurnAt(watch_ ? watch_->value() : std::nullopt);
}

void KitTurn::onClock() {
  const double a = angle();
  // At rest the card is drawn as it is, without an effect in the way.
  if (a == 0) {
    // The widget deletes its effect here, which also clears the QPointer, so the next turn creates
    // a fresh one.
    if (effect_) setGraphicsEffect(nullptr);
    return;
  }
  if (!effect_) {
    effect_ = new TurnEffect(this);
    setGraphicsEffect(effect_);
  }
  static_cast<TurnEffect*>(effect_.data())->setAngle(a);
}

// The text is compared with stored copies, so changing the order or the set of parts makes each
// remembered kit look new.
QString kitSignature(const TeamIdentity& identity) {
  const QJsonArray parts{QJsonValue(identity.primaryHex()), colour(identity.secondaryHex()),
                         colour(identity.accentHex()), colour(identity.tertiaryHex()), identity.kit().toJson()};
  return QString::fromUtf8(QJsonDocument(parts).toJson(QJsonDocument::Compact));
}

std::optional<QString> kitChangeSince(const QString& teamId, const std::optional<TeamIdentity>& identity) {
  if (!identity) return std::nullopt;
  const QString signature = kitSignature(*identity);
  const QString key = QStringLiteral("qor_moments_kit:") + teamId;
  try {
    const std::optional<QString> stored = prefs().getString(key);
    if (stored == signature) return std::nullopt;
    // Written before the first-seen test, so that a first visit leaves a baseline for later
    // comparisons.
    prefs().setString(key, signature);
    if (!stored) return std::nullopt;  // first seen here: only remembered
    return signature;
  } catch (...) {
    return std::nullopt;  // a store that fails shows the card as it is
  }
}

QString kitChangeSubject(const QString& teamId, const QString& signature) {
  const QByteArray digest = QCryptographicHash::hash(signature.toUtf8(), QCryptographicHash::Sha1);
  quint32 hash = 0;
  // Packs the first four digest bytes with the highest first: 01 02 03 04 gives 16909060. The cast
  // to quint8 keeps bytes from 0x80 up from being sign-extended over the earlier ones.
  for (int i = 0; i < 4; ++i) hash = (hash << 8) | quint8(digest[i]);
  return teamId + QStringLiteral(":") + QString::number(hash);
}

// The card is wrapped even without a pending change; the moment is then inactive and has no
// once-key set here.
QWidget* kitChangeMoment(QWidget* card, const QString& teamId, const std::optional<QString>& pendingSignature) {
  QorSmallMoment::Options options;
  options.spec = moment::newTeamKit;
  options.active = pendingSignature.has_value();
  options.announce = QStringLiteral("Your team has a new kit");
  if (pendingSignature) options.onceKey = moment::newTeamKit.onceKey(kitChangeSubject(teamId, *pendingSignature));
  options.ribbonRadius = 12;
  options.ribbon = true;
  auto* moment = new QorSmallMoment(new KitTurn(card), options);
  moment->setObjectName(QStringLiteral("kit-change-moment"));
  return moment;
}

}  // namespace qor
