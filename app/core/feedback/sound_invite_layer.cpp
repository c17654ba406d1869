/*
 * Carries the offer of game sounds from the feedback's inviteVisible value onto the screen and off
 * again. A change of that value makes follow() start switch_; its ticks reach step(), which turns
 * progress into fade and slide on effect_ and, at the end, drops the effect and hides a leaving
 * layer. The buttons hand the answer to QorFeedback and leave the layer alone: the card goes once
 * inviteVisible turns false.
 */
#include "app/core/feedback/sound_invite_layer.h"

#include "app/core/feedback/moment_frame_effect.h"
#include "app/core/moments/qor_feedback.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "lib/base/unhandled.h"
#include "lib/ui/a11y/live_region.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/motion/motion.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

using namespace std::chrono_literals;

namespace qor {

namespace {

constexpr char16_t kVolumeUp = 0xe050;
constexpr int kShadowRoom = 8;
constexpr int kEdge = 16;

class InviteCard : public QWidget {
 public:
  explicit InviteCard(QWidget* parent) : QWidget(parent) {
    using namespace ui;
    setObjectName(QStringLiteral("sound-invite"));
    setAccessibleName(QStringLiteral("Turn on game sounds?"));
    auto* text = new QLabel(QStringLiteral("Turn on game sounds?"), this);
    text->setTextFormat(Qt::PlainText);
    QorType::bodyStyle(QorColors::textPrimary(), 700).applyTo(text);
    auto* no = new QPushButton(QStringLiteral("No thanks"), this);
    no->setObjectName(QStringLiteral("sound-invite-no"));
    qorSetButtonKind(no, QorButtonKind::text);
    no->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
    auto* yes = new QPushButton(QStringLiteral("Turn on"), this);
    yes->setObjectName(QStringLiteral("sound-invite-yes"));
    qorSetButtonKind(yes, QorButtonKind::filled);
    yes->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
    connect(no, &QPushButton::clicked, this, [] { startDetached(QorFeedback::instance().answerSoundInvite(false)); });
    connect(yes, &QPushButton::clicked, this, [] { startDetached(QorFeedback::instance().answerSoundInvite(true)); });
    Wrap{padding(QorSpace::s16, QorSpace::s8, QorSpace::s8, QorSpace::s8), gap(QorSpace::s8, QorSpace::s4),
         Row{new QorIconGlyph(kVolumeUp, 20, QorColors::primary(), this), Space{QorSpace::s8}, text},
         Row{gap(QorSpace::s8), no, yes}}
        .into(this);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    CardDecoration deco = qorCardDecoration(true);
    deco.shadowOffset = {0, 4};
    deco.shadowBlurRadius = kShadowRoom;
    paintCard(p, QRectF(rect()), deco);
  }
};

}  // namespace

SoundInviteLayer::SoundInviteLayer(QWidget* parent)
    : QWidget(parent), card_(new InviteCard(this)), switch_(this, [this] { step(); }) {
  setObjectName(QStringLiteral("sound-invite-layer"));
  // An explicit hide() keeps the layer down when the host is shown; Qt would otherwise show it
  // along with its parent.
  hide();
  connect(&QorFeedback::instance().inviteVisible(), &Notifier::changed, this, [this] { follow(); });
  // The invite may already be up, and then no change is due to announce it.
  if (QorFeedback::instance().inviteVisible().value()) follow();
}

SoundInviteLayer::~SoundInviteLayer() = default;

// A host 400 wide gives a card of 400 - 32 = 368 and a layer of 384; from 452 up the card stays at
// 420. The height is asked for the chosen width because the wrapping row may need a second line.
QSize SoundInviteLayer::preferredSize(int hostWidth) const {
  if (isHidden()) return {0, 0};
  const int w = std::max(0, std::min(kMaxWidth, hostWidth - 2 * kEdge));
  const int h = card_->hasHeightForWidth() ? card_->heightForWidth(w) : card_->sizeHint().height();
  return {w + 2 * kShadowRoom, h + kShadowRoom + kEdge};
}

void SoundInviteLayer::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  card_->setGeometry(kShadowRoom, kShadowRoom, std::max(0, width() - 2 * kShadowRoom),
                     std::max(0, height() - kShadowRoom - kEdge));
}

void SoundInviteLayer::follow() {
  const bool visible = QorFeedback::instance().inviteVisible().value();
  // entering_ is the state being headed for, so a repeated notification doesn't restart a running
  // switch.
  if (visible == entering_) return;
  entering_ = visible;
  if (visible) {
    show();
    // Must follow show(), since preferredSize() is empty while the layer is hidden.
    Q_EMIT sizeChanged();
    announce(this, card_->accessibleName());
  }
  if (!effect_) {
    effect_ = new MomentFrameEffect(this);
    setGraphicsEffect(effect_);
  }
  switch_.start(qorAnimate(this) ? 250ms : 0ms, CubicBezier::linear());
}

void SoundInviteLayer::step() {
  const double t = switch_.linearProgress();
  // Leaving reads the progress backwards: at t = 0.25 shown is 0.75. A card 60 high starts 0.4 *
  // 60 = 24 px low and ends at 0.
  const double shown = entering_ ? t : 1.0 - t;
  const double v = entering_ ? CubicBezier::emphasizedDecelerate()(shown) : CubicBezier::emphasizedAccelerate()(shown);
  if (effect_) effect_->setFrame({shown, 1.0, (1.0 - v) * 0.4 * card_->height()});
  if (switch_.isRunning()) return;
  if (effect_) {
    // Qt deletes the old effect here, so effect_ has to be cleared with it; follow() makes a new
    // one for the next switch.
    setGraphicsEffect(nullptr);  // at rest, nothing between the card and the screen
    effect_ = nullptr;
  }
  if (!entering_) {
    hide();
    Q_EMIT sizeChanged();
  }
}

}  // namespace qor
