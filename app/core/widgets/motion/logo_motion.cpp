/*
 * Plays an animated logo once over its own box, then shows the still logo and reports that it is
 * done. The first show starts it: a stage widget is placed above the layout, the frame ticker
 * begins, and each tick decodes the frames due by then. The last frame, a key or pointer press, a
 * read or decode failure and a time limit all lead to finish(), which frees the playing parts
 * before the callback is queued. Without animation only the still logo and the callback remain.
 */
#include "app/core/widgets/motion/logo_motion.h"

#include "app/core/config/app_flags.h"
#include "app/core/widgets/motion/global_press_watch.h"
#include "app/core/widgets/motion/qor_brand.h"
#include "lib/base/log.h"
#include "lib/ui/motion/motion.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <cmath>

using namespace std::chrono_literals;

namespace qor {

namespace {
constexpr int kFps = 30;
constexpr int kFramesWithoutDecoder = 72;

QString resourcePath(const QString& asset) {
  return QorBrand::resourcePath(asset);
}
}  // namespace

bool LogoMotion::enabled() {
  return AppFlags::instance().isOn(AppFlag::logoIntro);
}

bool LogoMotion::allowed(const QWidget* view) {
  return enabled() && !qorReduceMotion(view);
}

// Draws the frame on screen, three times the logo's size, above its box.
class LogoMotionPlayer::Stage : public QWidget {
 public:
  Stage(LogoMotionPlayer* player, QWidget* parent) : QWidget(parent), player_(player) {
    setObjectName(QStringLiteral("logo-motion-frame"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!player_ || player_->frame_.isNull()) return;  // nothing before the first frame
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(rect()), player_->frame_);
  }

 private:
  QPointer<LogoMotionPlayer> player_;
};

LogoMotionPlayer::LogoMotionPlayer(QString asset, int size, bool animate, std::function<void()> onDone, QWidget* parent)
    : QWidget(parent), asset_(std::move(asset)), size_(size), animate_(animate), onDone_(std::move(onDone)) {
  setObjectName(QStringLiteral("logo-motion-static"));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAccessibleName(QorBrand::name());
}

LogoMotionPlayer::~LogoMotionPlayer() {
  // Going away while playing releases everything without calling back.
  playing_ = false;
  release();
}

int LogoMotionPlayer::frameCount() const {
  return decoder_ ? frames_ : kFramesWithoutDecoder;
}

QImage LogoMotionPlayer::staticLogo(int size, qreal devicePixelRatio) {
  return QorBrand::logo(size, devicePixelRatio);
}

void LogoMotionPlayer::setLogoSize(int size) {
  if (size == size_) return;
  size_ = size;
  updateGeometry();
  placeStage();
  update();
}

void LogoMotionPlayer::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (started_) return;
  started_ = true;
  start();
}

void LogoMotionPlayer::start() {
  if (!animate_) {
    callDoneAfterFrame();
    return;
  }
  // Must be set before load(): a file that cannot be read calls finish() from there, and finish()
  // does nothing unless playing.
  playing_ = true;
  setObjectName(QStringLiteral("logo-motion-playing"));
  watch_ = new GlobalPressWatch([this] { finish(); }, this);
  // The stage is three times the logo's size and a child widget is clipped to its parent, so it
  // goes into the nearest ancestor marked as a logo stage, or else the window.
  QWidget* host = parentWidget();
  while (host && !host->property("qorLogoStage").toBool()) host = host->parentWidget();
  stage_ = new Stage(this, host ? host : window());
  placeStage();
  stage_->show();
  startedAt_ = clock().monotonic();
  ticking_ = true;
  FrameTicker::instance().add(this);
  load();
  update();
}

void LogoMotionPlayer::load() {
  QFile file(resourcePath(asset_));
  if (!file.open(QIODevice::ReadOnly)) {
    log("Logo", QStringLiteral("cannot read the logo %1").arg(asset_));
    finish();
    return;
  }
  bytes_ = std::make_unique<QBuffer>();
  bytes_->setData(file.readAll());
  bytes_->open(QIODevice::ReadOnly);
  decoder_ = std::make_unique<QImageReader>(bytes_.get());
  if (!decoder_->canRead()) {
    log("Logo", QStringLiteral("cannot decode the logo %1").arg(asset_));
    finish();
    return;
  }
  // A format that cannot tell its number of images reports 0; it is then played as a single frame.
  frames_ = std::max(1, decoder_->imageCount());
  pump();
}

void LogoMotionPlayer::onFrame(Micros now) {
  elapsed_ = now - startedAt_;
  const Micros planned(std::llround(frameCount() * 1'000'000.0 / kFps));
  // A limit on the whole playback, in case decoding falls behind: 72 frames end at the latest 3
  // seconds after the start.
  if (elapsed_ < planned + 600ms) {
    pump();
    placeStage();
  } else {
    finish();
  }
}

void LogoMotionPlayer::pump() {
  if (!decoder_ || !playing_) return;
  // The frame that should be showing by now: at 0.5 seconds it is 15. The reader only goes
  // forward, so after a delay the loop decodes each overdue frame in turn and keeps the newest.
  const int due = int(std::floor(double(elapsed_.count()) / 1e6 * kFps));
  while (playing_ && frameIndex_ < frames_ - 1 && frameIndex_ < due) {
    QImage next = decoder_->read();
    if (next.isNull()) {
      finish();
      return;
    }
    frame_ = std::move(next);
    ++frameIndex_;
    if (stage_) stage_->update();
  }
  // The last frame is on screen: finish once its time has passed.
  if (playing_ && frameIndex_ >= frames_ - 1 && due > frameIndex_) finish();
}

void LogoMotionPlayer::finish() {
  if (!playing_) return;
  playing_ = false;
  // A press reaches this from inside the watch's own callback, so release() has the watch delete
  // itself later rather than at once.
  release();
  setObjectName(QStringLiteral("logo-motion-static"));
  update();
  callDoneAfterFrame();
}

void LogoMotionPlayer::release() {
  if (ticking_) FrameTicker::instance().remove(this);
  ticking_ = false;
  if (watch_) watch_->dispose();
  // The stage belongs to an ancestor, not to this player, so it would stay on screen if it were
  // not deleted here.
  delete stage_;
  frame_ = QImage();
  // The reader goes before the buffer it reads from.
  decoder_.reset();
  bytes_.reset();
}

void LogoMotionPlayer::callDoneAfterFrame() {
  // The two flags hold the callback to a single run, whether it is still queued or has already
  // been made.
  if (doneCalled_ || donePending_) return;
  donePending_ = true;
  QPointer<LogoMotionPlayer> self(this);
  // Queued, so the callback runs from the event loop and not inside showEvent() or finish(), where
  // an owner that deletes the player would pull it from under running code.
  QMetaObject::invokeMethod(
      this,
      [self] {
        if (!self || self->doneCalled_) return;
        self->doneCalled_ = true;
        if (self->onDone_) self->onDone_();
      },
      Qt::QueuedConnection);
}

void LogoMotionPlayer::placeStage() {
  if (!stage_ || !stage_->parentWidget()) return;
  // Centred on the logo's box, whatever size the layout gave the player.
  const QPoint topLeft = mapTo(stage_->parentWidget(), QPoint((width() - size_) / 2, (height() - size_) / 2));
  // One logo size is added on each side: a 40 logo at (100, 100) gets a 120 by 120 stage at (60,
  // 60). Called on each tick too, so the stage follows when the layout moves the player.
  const QRect box(topLeft - QPoint(size_, size_), QSize(3 * size_, 3 * size_));
  if (stage_->geometry() != box) stage_->setGeometry(box);
  stage_->raise();
}

void LogoMotionPlayer::paintEvent(QPaintEvent*) {
  if (playing_) return;  // the stage draws the frames
  QPainter p(this);
  // At its size, fitted inside the box it was given and centred: never cut by a smaller box.
  const qreal edge = std::min<qreal>(size_, std::min(width(), height()));
  QorBrand::paintLogo(p, QRectF((width() - edge) / 2, (height() - edge) / 2, edge, edge), devicePixelRatioF());
}

}  // namespace qor
