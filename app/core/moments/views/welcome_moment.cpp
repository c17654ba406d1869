/*
 * Covers its child with an opaque logo greeting, at most one at a time, and then uncovers it. The
 * phases run idle, checking, playing, landed, leaving, done: check() claims the welcome and starts
 * the play, the logo player reports the landing, and a timer or a press anywhere starts the fade.
 * A sign-in starts a new play from idle, leaving or done. One timer handle, pending_, serves both
 * the wait after landing and the end of the fade, so each step cancels or replaces the one before.
 */
#include "app/core/moments/views/welcome_moment.h"

#include "app/core/moments/logo_moment_gate.h"
#include "app/core/moments/moment_ledger.h"

#include "app/core/backend/auth_revision.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/motion/global_press_watch.h"
#include "app/core/widgets/motion/logo_motion.h"
#include "app/core/widgets/motion/qor_brand.h"
#include "lib/base/log.h"
#include "lib/base/prefs.h"
#include "lib/base/unhandled.h"
#include "lib/ui/motion/animated_value.h"
#include "lib/ui/motion/fade_effect.h"
#include "lib/ui/motion/motion.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

using namespace std::chrono_literals;

namespace qor {

namespace {

bool sessionSignedIn() {
  // A password-recovery session only serves the reset page: it is greeted by nobody.
  if (recoverySessionOpen().value()) return false;
  try {
    return SupabaseService::currentUser().has_value();
  } catch (...) {
    return false;  // a session that cannot be asked counts as signed out
  }
}

}  // namespace

WelcomeMomentHooks WelcomeMomentHooks::defaults() {
  WelcomeMomentHooks h;
  h.signedIn = sessionSignedIn;
  h.claimWelcome = [] { return LogoMomentGate::claimWelcome(); };
  h.noteOpeningMoment = [] { MomentLedger::instance().noteOpeningMoment(); };
  h.logoIntroOn = [] { return LogoMotion::enabled(); };
  h.authRevision = &qor::authRevision();
  h.signInRevision = &qor::signInRevision();
  return h;
}

// The opaque layer: the logo in its box, then the wordmark that fades in
// once the logo has landed. It takes every pointer press until it leaves.
class WelcomeMoment::Overlay : public QWidget {
 public:
  // The wordmark starts at opacity 0, and paintEvent draws only the background until landed()
  // moves it towards 1.
  Overlay(WelcomeMoment* owner, bool still) : QWidget(owner), owner_(owner), wordmark_(this, 0.0) {
    setObjectName(QStringLiteral("welcome-moment-overlay"));
    setProperty("qorLogoStage", true);
    setAccessibleName(QStringLiteral("Welcome to ") + QorBrand::name());
    const int a = area();
    player_ = new LogoMotionPlayer(
        QString::fromLatin1(LogoMotionPlayer::kRouteAsset), a / 3, !still, [owner] { owner->land(); }, this);
  }

  void landed() { wordmark_.setTarget(1.0, qorMotion(this, 450ms), CubicBezier::easeOut()); }
  double wordmarkOpacity() const { return wordmark_.value(); }

  void leaving() {
    // Presses reach the page beneath as soon as the fade begins, not when it ends.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* effect = new FadeEffect(this);
    setGraphicsEffect(effect);
    fade_ = std::make_unique<AnimatedValue<double>>(this, 1.0, [this, effect] {
      // fade_ is still null while make_unique builds the value, so a callback made during
      // construction must be ignored.
      if (fade_) effect->setOpacity(fade_->value());
    });
    fade_->setTarget(0.0, qorMotion(this, 350ms), CubicBezier::linear());
  }

  // Measured on the whole window, while place() centres the result in the owner's own rectangle.
  int area() const {
    const QSize s = owner_->window() ? owner_->window()->size() : owner_->size();
    return logoArea(std::min(s.width(), s.height()));
  }

  void place() {
    setGeometry(owner_->rect());
    const int a = area();
    // In a 600 pixel square window a is 540, so the box is 540 by 388 and the logo 180 square at
    // its centre.
    const QRect box((width() - a) / 2, (height() - columnHeight(a)) / 2, a, int(0.72 * a));
    // The logo follows the window: a box laid out for another size would cut it.
    player_->setLogoSize(a / 3);
    player_->setGeometry(QRect(box.center() - QPoint(a / 6, a / 6), QSize(a / 3, a / 3)));
    logoBox_ = box;
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
  void wheelEvent(QWheelEvent* event) override { event->accept(); }

  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QorColors::background());
    const double opacity = wordmark_.value();
    if (opacity <= 0) return;
    p.setOpacity(opacity);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFont lead = leadFont();
    const int y = logoBox_.bottom() + 1;
    p.setFont(lead);
    p.setPen(QorColors::textMuted());
    // Letter spacing is also added after the last letter, so the rectangle is moved right by half
    // of it to centre the visible text.
    p.drawText(QRectF(lead.letterSpacing() / 2, y, width(), QFontMetrics(lead).height()),
               Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Welcome to"));
    // The welcome's own wordmark, without the sign-in pages' tagline.
    const QFont mark = WelcomeMoment::wordmarkFont();
    p.setFont(mark);
    p.setPen(QorColors::jerseyYellow());
    p.drawText(QRectF(mark.letterSpacing() / 2, y + QFontMetrics(lead).height() + 4, width(), QFontMetrics(mark).height()),
               Qt::AlignHCenter | Qt::AlignTop, WelcomeMoment::wordmarkText());
  }

 private:
  static QFont leadFont() {
    QFont lead = QorType::bodyStyle().font;
    lead.setPixelSize(14);
    lead.setWeight(QFont::Medium);
    lead.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
    return lead;
  }
  // Adds up the same heights as paintEvent, including the gap of 4; change both together or the
  // column is no longer centred.
  int columnHeight(int a) const {
    return int(0.72 * a) + QFontMetrics(leadFont()).height() + 4 + QFontMetrics(WelcomeMoment::wordmarkFont()).height();
  }

  WelcomeMoment* owner_;
  LogoMotionPlayer* player_;
  AnimatedValue<double> wordmark_;
  std::unique_ptr<AnimatedValue<double>> fade_;
  QRect logoBox_;
};

WelcomeMoment::WelcomeMoment(QWidget* parent) : WelcomeMoment(WelcomeMomentHooks::defaults(), parent) {}

QString WelcomeMoment::wordmarkText() {
  return QStringLiteral("QORVANE RACING");
}

QFont WelcomeMoment::wordmarkFont() {
  return QorBrand::wordmarkFont(18, 800, 3.0);
}

WelcomeMoment::WelcomeMoment(WelcomeMomentHooks hooks, QWidget* parent) : QWidget(parent), hooks_(std::move(hooks)) {
  setObjectName(QStringLiteral("welcome-moment"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  if (hooks_.authRevision) {
    connect(hooks_.authRevision, &Notifier::changed, this, [this] { startDetached(check()); });
  }
  if (hooks_.signInRevision) connect(hooks_.signInRevision, &Notifier::changed, this, [this] { onSignIn(); });
}

WelcomeMoment::~WelcomeMoment() {
  removeWatch();
}

void WelcomeMoment::setChild(QWidget* child) {
  layout_->addWidget(child);
  // A child added during the play would otherwise lie above the overlay.
  if (overlay_) overlay_->raise();
}

QWidget* WelcomeMoment::overlay() const {
  return overlay_;
}

// Takes nine tenths of the shorter side within 240 to 600: 200 gives 240, 500 gives 450, 1080
// gives 600.
int WelcomeMoment::logoArea(int shorterSide) {
  return std::clamp(int(0.9 * shorterSide), 240, 600);
}

bool WelcomeMoment::signedIn() const {
  return hooks_.signedIn ? hooks_.signedIn() : false;
}

void WelcomeMoment::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (firstShown_) return;
  firstShown_ = true;
  // After the first frame has been drawn.
  QPointer<WelcomeMoment> self(this);
  QMetaObject::invokeMethod(
      this,
      [self] {
        if (self) startDetached(self->check());
      },
      Qt::QueuedConnection);
}

void WelcomeMoment::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (overlay_) overlay_->place();
}

QCoro::Task<> WelcomeMoment::check() {
  if (phase_ != Phase::idle || !signedIn() || !LogoMotion::allowed(this)) co_return;
  // Set before the first suspension, so another auth change during the claim returns at the phase
  // test and does not claim again.
  setPhase(Phase::checking);
  QPointer<WelcomeMoment> self(this);
  bool claimed = false;
  try {
    claimed = hooks_.claimWelcome ? co_await hooks_.claimWelcome() : false;
  } catch (const std::exception& e) {
    log("Welcome", QStringLiteral("welcome gate failed: %1").arg(QString::fromUtf8(e.what())));
    claimed = false;  // a failed claim counts as already shown
  } catch (...) {
    claimed = false;
  }
  // The widget may have been destroyed while the claim was awaited; no member may be touched
  // before this test.
  if (!self) co_return;
  const bool meanwhile = signedInMeanwhile_;
  signedInMeanwhile_ = false;
  if (phase_ != Phase::checking) co_return;
  // A sign-in during the claim plays the welcome even when the claim was refused.
  if (!claimed && !meanwhile) {
    setPhase(Phase::done);
    co_return;
  }
  still_ = meanwhile ? qorReduceMotion(this) : false;
  play();
}

// Plays again even after an earlier welcome is done. During checking it only leaves a note for
// check(), and a play already under way is left alone.
void WelcomeMoment::onSignIn() {
  if (!signedIn() || !(hooks_.logoIntroOn && hooks_.logoIntroOn())) return;
  switch (phase_) {
    case Phase::checking:
      signedInMeanwhile_ = true;
      return;
    case Phase::playing:
    case Phase::landed:
      return;
    default:
      break;
  }
  // Without this, the timer of a welcome that is just leaving would delete the new overlay.
  pending_.cancel();
  if (hooks_.claimWelcome) {
    // Marks the welcome as shown; its answer does not matter here.
    auto claim = hooks_.claimWelcome;
    // The hook is passed as a parameter because a coroutine keeps its parameters in its own frame,
    // while captures would vanish with this temporary lambda.
    startDetached([](std::function<QCoro::Task<bool>()> fn) -> QCoro::Task<> {
      try {
        co_await fn();
      } catch (...) {
      }
    }(std::move(claim)));
  }
  still_ = qorReduceMotion(this);
  play();
}

void WelcomeMoment::play() {
  installWatch();
  if (hooks_.noteOpeningMoment) hooks_.noteOpeningMoment();
  // A fresh player for every play, so that it lands again.
  delete overlay_;
  overlay_ = new Overlay(this, still_);
  overlay_->place();
  overlay_->show();
  overlay_->raise();
  setPhase(Phase::playing);
}

void WelcomeMoment::land() {
  // A landing reported after a press has started the fade is ignored.
  if (phase_ != Phase::playing || !overlay_) return;
  setPhase(Phase::landed);
  overlay_->landed();
  QPointer<WelcomeMoment> self(this);
  // Counted from the landing, so it includes the wordmark's fade-in of up to 450 ms.
  pending_ = clock().singleShot(1400ms, [self] {
    if (self) self->leave();
  });
}

void WelcomeMoment::leave() {
  // Only playing and landed can be left, so a second press during the fade does not restart it.
  if (phase_ == Phase::leaving || phase_ == Phase::done || phase_ == Phase::idle || phase_ == Phase::checking) return;
  pending_.cancel();
  removeWatch();
  setPhase(Phase::leaving);
  if (overlay_) overlay_->leaving();
  QPointer<WelcomeMoment> self(this);
  // Matches the fade length in Overlay::leaving(); a shorter wait would cut the fade off.
  pending_ = clock().singleShot(350ms, [self] {
    if (!self) return;
    self->setPhase(Phase::done);
    delete self->overlay_;
  });
}

void WelcomeMoment::setPhase(Phase phase) {
  phase_ = phase;
}

void WelcomeMoment::installWatch() {
  if (watch_) return;
  watch_ = new GlobalPressWatch([this] { leave(); }, this);
}

void WelcomeMoment::removeWatch() {
  if (watch_) watch_->dispose();
}

}  // namespace qor
