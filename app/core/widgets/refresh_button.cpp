/*
 * Paints a wheel button and runs a refresh on a click or a key. Both inputs end in trigger(),
 * which starts the turn and then either calls the plain refresh or starts the coroutine one
 * without waiting for it. When awaited work succeeds, done_ is set, paintEvent() shows it as the
 * badge, and a timer clears it. generation_ ties each wait to its trigger, so an older refresh
 * cannot raise the badge for a newer one.
 */
#include "app/core/widgets/refresh_button.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/qor_screen.h"
#include "lib/base/unhandled.h"
#include "lib/ui/motion/motion.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace qor {

using namespace std::chrono_literals;

void WheelPainter::paint(QPainter& p, double s) const {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c(s / 2, s / 2);
  // For a side of 22 the rim radius is 9.5; its 2 px stroke then reaches 10.5, half a pixel short
  // of the edge.
  const double r = s / 2 - 1.5;
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(color_, 2));
  p.drawEllipse(c, r, r);
  p.setPen(QPen(qorWithOpacity(color_, color_.alphaF() * 0.8), 1));
  for (int i = 0; i < 8; ++i) {
    const double a = angle_ + i * std::numbers::pi / 4;
    p.drawLine(c, c + (r - 1) * QPointF(std::cos(a), std::sin(a)));
  }
  p.setPen(Qt::NoPen);
  p.setBrush(color_);
  // Since y grows downwards, a quarter turn back puts the valve at the top when angle_ is 0.
  const double v = angle_ - std::numbers::pi / 2;
  p.drawEllipse(c + (r - 1) * QPointF(std::cos(v), std::sin(v)), 1.6, 1.6);
  p.drawEllipse(c, 2.2, 2.2);
  if (badge_) {
    // For a side of 22 the badge is centred at 18 and reaches 23, just past the wheel's square, so
    // the caller needs a little room around it.
    const QPointF b(s - 4, s - 4);
    p.setBrush(*badge_);
    p.drawEllipse(b, 5, 5);
    QPen tick(Qt::white, 1.4);
    tick.setCapStyle(Qt::RoundCap);
    p.setPen(tick);
    p.setBrush(Qt::NoBrush);
    QPainterPath path(b + QPointF(-2.4, 0));
    path.lineTo(b + QPointF(-0.6, 1.8));
    path.lineTo(b + QPointF(2.6, -1.8));
    p.drawPath(path);
  }
  p.restore();
}

QorRefreshButton::QorRefreshButton(Refresh onRefresh, QWidget* parent)
    : QWidget(parent), onRefresh_(std::move(onRefresh)), turn_(this) {
  setObjectName(QStringLiteral("refresh-button"));
  setFixedSize(44, 44);
  setToolTip(QStringLiteral("Refresh"));
  setAccessibleName(QStringLiteral("Refresh"));
  setFocusPolicy(Qt::StrongFocus);
  setCursor(hasRefresh() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

double QorRefreshButton::wheelAngle() const {
  if (!turn_.isRunning()) return 0;  // a whole turn ends where it began
  return CubicBezier::standard()(turn_.linearProgress()) * 2 * std::numbers::pi;
}

QColor QorRefreshButton::wheelColor() const {
  return hasRefresh() ? QorColors::textMuted() : qorWithOpacity(QorColors::textMuted(), 0.5);
}

void QorRefreshButton::trigger() {
  if (!hasRefresh()) return;
  // Started linear because wheelAngle() applies the easing curve to the progress itself.
  if (qorAnimate(this)) turn_.start(700ms, CubicBezier::linear());
  // Two quick taps get 1 and 2. When the first refresh ends it finds generation_ at 2 and leaves
  // the badge alone.
  const int generation = ++generation_;
  if (auto* sync = std::get_if<SyncRefresh>(&onRefresh_)) {
    (*sync)();
    return;
  }
  startDetached(await(QPointer<QorRefreshButton>(this), std::get<AsyncRefresh>(onRefresh_)(), generation));
}

// Static and handed a QPointer, because the button may be destroyed while the work runs. Nothing
// of the button may be touched before the check after the wait.
QCoro::Task<> QorRefreshButton::await(QPointer<QorRefreshButton> self, QCoro::Task<> work, int generation) {
  try {
    co_await std::move(work);
  } catch (...) {
    co_return;  // a failed refresh shows no badge and no message
  }
  if (!self || self->generation_ != generation) co_return;
  self->done_ = true;
  self->update();
  QorRefreshButton* button = self.data();
  button->hold_ = clock().singleShot(std::chrono::duration_cast<Micros>(1200ms), [button] {
    button->done_ = false;
    button->update();
  });
}

void QorRefreshButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const double side = 22;
  p.translate((width() - side) / 2, (height() - side) / 2);
  WheelPainter(wheelAngle(), wheelColor(), done_ ? std::optional<QColor>(QorColors::success()) : std::nullopt)
      .paint(p, side);
}

void QorRefreshButton::mouseReleaseEvent(QMouseEvent* event) {
  // A press that is dragged off and released outside the button does nothing.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) trigger();
}

void QorRefreshButton::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    trigger();
    return;
  }
  QWidget::keyPressEvent(event);
}

namespace {

QCoro::Task<> loadKeepingContent(QPointer<QorScreen> screen) {
  // The button's refresh can outlive the screen, in which case it ends here without loading.
  if (!screen) co_return;
  // Silent only while the screen shows content; in other states the forced load runs with silent
  // off.
  co_await screen->load(QorScreen::LoadOptions{.force = true, .silent = screen->state() == QorScreen::State::content});
}

}  // namespace

QorRefreshButton::Refresh refreshKeepingContent(QorScreen* screen) {
  QPointer<QorScreen> target(screen);
  return QorRefreshButton::AsyncRefresh([target] { return loadKeepingContent(target); });
}

QorRefreshButton* addRefreshAction(QWidget* host, QorRefreshButton::Refresh onRefresh, const QString& key) {
  auto* button = new QorRefreshButton(std::move(onRefresh), host);
  // Replaces the object name set by the constructor.
  button->setObjectName(key);
  return button;
}

}  // namespace qor
