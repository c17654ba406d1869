/*
 * Hosts the logo player in a fixed square and settles, at the first show event, whether the logo
 * moves. The decision reads and then sets one process-wide flag, so a widget first shown later in
 * the run gets a player that does not play.
 */
#include "app/features/auth/views/logo_intro.h"

#include "app/core/widgets/motion/logo_motion.h"
#include "app/core/widgets/motion/qor_brand.h"

namespace qor {

namespace {
// One flag for the whole process: set when an intro decides to play, never cleared.
bool introPlayed = false;
}  // namespace

LogoIntro::LogoIntro(int size, std::function<void()> onDone, QWidget* parent)
    : QWidget(parent), size_(size), onDone_(std::move(onDone)) {
  setObjectName(QStringLiteral("auth-logo-intro"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFixedSize(size, size);
}

bool LogoIntro::wouldPlay(const QWidget* view) {
  return !introPlayed && LogoMotion::allowed(view);
}

bool LogoIntro::played() {
  return introPlayed;
}

void LogoIntro::resetForTesting() {
  introPlayed = false;
}

void LogoIntro::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Hiding and showing the widget again keeps the player it has, so the decision is made once per
  // widget.
  if (player_) return;
  const bool play = wouldPlay(this);
  if (play) introPlayed = true;
  player_ = new LogoMotionPlayer(QString::fromLatin1(QorBrand::kIntroAsset), size_, play, onDone_, this);
  player_->setGeometry(rect());
  player_->show();
}

void LogoIntro::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (player_) player_->setGeometry(rect());
}

}  // namespace qor
