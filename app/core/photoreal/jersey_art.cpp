/*
 * Builds a team's flat jersey on its hanger as nested widgets and holds the program-wide choice of
 * jersey art. flatHanger() resolves the kit from the identity, wraps the live kit in a face that
 * adds the drawn hanger, and puts that face in an aspect box. On a resize the box fits the face
 * into its area, and the face then places the kit and the overlay. The installed art sits in one
 * shared pointer, which setInstance() writes and instance() reads.
 */
#include "app/core/photoreal/jersey_art.h"

#include "app/core/kit/kit_live.h"
#include "app/core/photoreal/jersey_hanger_painter.h"
#include "app/core/team_identity/kit/kit_resolver.h"
#include "app/core/team_identity/team_identity.h"

#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace qor {

// ---------------------------------------------------------------- aspect box

JerseyAspectBox::JerseyAspectBox(QWidget* child, double aspect, int padding, QWidget* parent)
    : QWidget(parent), child_(child), aspect_(aspect > 0 ? aspect : 1.0), padding_(std::max(0, padding)) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  if (child_) child_->setParent(this);
}

// The constructor replaces an aspect of zero or less by 1.0, so the division is defined; at 0.8 a
// width of 200 gives 250.
int JerseyAspectBox::heightForWidth(int width) const { return int(std::lround(width / aspect_)); }

QSize JerseyAspectBox::sizeHint() const { return {200, heightForWidth(200)}; }

void JerseyAspectBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!child_) return;
  // Full width is tried first, and full height only when that comes out too tall: at aspect 0.8 a
  // 300 x 300 box would need 375, so the child becomes 240 x 300 with 30 free on either side.
  double w = width();
  double h = w / aspect_;
  if (h > height()) {
    h = height();
    w = h * aspect_;
  }
  const QRectF box((width() - w) / 2, (height() - h) / 2, w, h);
  child_->setGeometry(box.adjusted(padding_, padding_, -padding_, -padding_).toAlignedRect());
}

// ---------------------------------------------------------------- jersey art

JerseyArt::~JerseyArt() = default;

namespace {

// The drawn hanger over the kit; it takes no pointer input.
class HangerOverlay : public QWidget {
 public:
  explicit HangerOverlay(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setObjectName(QStringLiteral("flat-jersey-hanger-bar"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    HangerPainter().paint(p, size());
  }
};

// The kit inset in the hanger's box, the hanger drawn over the whole box.
class FlatHangerFace : public QWidget {
 public:
  FlatHangerFace(QWidget* kit, QWidget* parent = nullptr) : QWidget(parent), kit_(kit) {
    kit_->setParent(this);
    overlay_ = new HangerOverlay(this);
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    const double w = width(), h = height();
    kit_->setGeometry(QRectF(0.1 * w, 0.21 * h, 0.8 * w, 0.75 * h).toAlignedRect());
    overlay_->setGeometry(rect());
    overlay_->raise();
  }

 private:
  QWidget* kit_;
  QWidget* overlay_ = nullptr;
};

std::shared_ptr<const JerseyArt>& installedArt() {
  // A function-local static is built on first use, so art can be installed even from another
  // file's static initialiser.
  static std::shared_ptr<const JerseyArt> art;
  return art;
}

}  // namespace

// The reference does not share ownership of the installed art, so it must not be kept across a
// setInstance() call that may release it.
const JerseyArt& JerseyArt::instance() {
  static const FlatJerseyArt flat;
  const auto& art = installedArt();
  return art ? *art : flat;
}

void JerseyArt::setInstance(std::shared_ptr<const JerseyArt> art) { installedArt() = std::move(art); }

QWidget* FlatJerseyArt::hanger(const TeamIdentity& identity, bool back, bool, const std::optional<QString>&,
                               QWidget* parent) const {
  return flatHanger(identity, back, parent);
}

QWidget* FlatJerseyArt::flatHanger(const TeamIdentity& identity, bool back, QWidget* parent) {
  const KitSpec& kit = identity.kit();
  // The values go in by position and must keep the order of the settings; the logo address is
  // passed on only when the crest is a logo.
  KitLiveSettings settings{resolveKitRendition(identity).rendition,
                           kit.logos,
                           identity.monogram(),
                           crestIsLogo(identity) ? identity.logoUrl() : std::nullopt,
                           kitCrestOf(identity),
                           back ? KitSide::back : KitSide::front,
                           std::nullopt,
                           kit.sponsors,
                           {}};
  auto* live = new KitLive(std::move(settings));
  live->setObjectName(QStringLiteral("flat-jersey-hanger-kit"));
  // Each wrapper adopts the widget it is given, so deleting the box deletes the face, the overlay
  // and the live kit.
  auto* box = new JerseyAspectBox(new FlatHangerFace(live), 0.8, 0, parent);
  box->setObjectName(QStringLiteral("flat-jersey-hanger"));
  return box;
}

}  // namespace qor
