#include "app/core/widgets/qor_sheet.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_tokens.h"
#include "lib/ui/motion/motion.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

namespace {

using namespace std::chrono_literals;

constexpr int kSheetMaxWidth = 640;
constexpr int kDragZone = 24;

// The panel's own shape: a sheet's surface with rounded top corners, a
// dialog's rounded box, a pop-over's menu box. A draggable sheet paints
// nothing: its content draws its own.
class Panel : public QWidget {
 public:
  Panel(QorModal::Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    setObjectName(QStringLiteral("qor-modal-panel"));
    setAutoFillBackground(false);
  }
  void paintEvent(QPaintEvent*) override {
    if (kind_ == QorModal::Kind::draggableSheet) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect());
    QPainterPath path;
    if (kind_ == QorModal::Kind::sheet) {
      const double k = QorRadius::xl;
      path.moveTo(r.bottomLeft());
      path.lineTo(r.left(), r.top() + k);
      path.quadTo(r.topLeft(), QPointF(r.left() + k, r.top()));
      path.lineTo(r.right() - k, r.top());
      path.quadTo(r.topRight(), QPointF(r.right(), r.top() + k));
      path.lineTo(r.bottomRight());
      path.closeSubpath();
    } else {
      const double k = kind_ == QorModal::Kind::dialog ? QorRadius::xl : QorRadius::sm;
      path.addRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), k, k);
    }
    p.setPen(kind_ == QorModal::Kind::popover ? QPen(QorColors::border(), 1) : Qt::NoPen);
    p.setBrush(QorColors::surface());
    p.drawPath(path);
  }

 private:
  QorModal::Kind kind_;
};

QWidget* windowOf(QWidget* context) {
  return context ? context->window() : nullptr;
}

}  // namespace

QorOverlayAnimation qorOverlayAnimation(const QWidget* context) {
  const bool reduce = qorReduceMotion(context);
  return {reduce ? 0ms : 250ms, CubicBezier::emphasizedDecelerate(), reduce ? 0ms : 150ms,
          CubicBezier::emphasizedAccelerate()};
}

QorModal::QorModal(QWidget* window, Options options)
    : QWidget(window), options_(std::move(options)), motion_(this, [this] {
        place();
        update();
        if (closing_ && !motion_.isRunning()) finishClose();
      }) {
  setObjectName(options_.kind == Kind::dialog    ? QStringLiteral("qor-dialog")
                : options_.kind == Kind::popover ? QStringLiteral("qor-popover")
                                                 : QStringLiteral("qor-sheet"));
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::StrongFocus);
  window->installEventFilter(this);
  panel_ = new Panel(options_.kind, this);
  auto* layout = new QVBoxLayout(panel_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
}

QorModal* QorModal::open(QWidget* context, Builder builder, Options options) {
  QWidget* window = windowOf(context);
  if (!window) return nullptr;
  auto* modal = new QorModal(window, std::move(options));
  modal->previousFocus_ = QApplication::focusWidget();
  modal->content_ = builder ? builder(*modal) : nullptr;
  if (modal->content_) {
    modal->content_->setParent(modal->panel_);
    modal->panel_->layout()->addWidget(modal->content_);
  }
  modal->setGeometry(window->rect());
  modal->raise();
  modal->show();
  const QorOverlayAnimation motion = qorOverlayAnimation(window);
  modal->motion_.start(motion.inDuration, motion.inCurve);
  modal->place();
  // Focus moves into the panel: its first focusable control, else the overlay itself.
  QWidget* first = modal->panel_->nextInFocusChain();
  while (first && first != modal->panel_ &&
         !(modal->panel_->isAncestorOf(first) && first->isVisibleTo(modal) && first->focusPolicy() & Qt::TabFocus))
    first = first->nextInFocusChain();
  if (first && modal->panel_->isAncestorOf(first)) {
    first->setFocus(Qt::PopupFocusReason);
  } else {
    modal->setFocus(Qt::PopupFocusReason);
  }
  return modal;
}

double QorModal::shown() const {
  if (!motion_.isRunning()) return closing_ ? 0.0 : 1.0;
  const double t = motion_.progress();
  return closing_ ? 1.0 - t : t;
}

void QorModal::setSheetFraction(double fraction) {
  fraction_ = std::clamp(fraction, 0.5, 0.95);
  place();
}

void QorModal::place() {
  QWidget* window = parentWidget();
  if (!window) return;
  if (geometry() != window->rect()) setGeometry(window->rect());
  const int W = width(), H = height();
  const double s = shown();
  switch (options_.kind) {
    case Kind::sheet:
    case Kind::draggableSheet: {
      const int w = std::min(W, kSheetMaxWidth);
      int h;
      if (options_.kind == Kind::draggableSheet) {
        h = int(H * fraction_);
      } else {
        // The usual limit of a modal bottom sheet: at most 9/16 of the window.
        const int limit = H * 9 / 16;
        const int wanted =
            content_ ? (content_->hasHeightForWidth() ? content_->heightForWidth(w) : content_->sizeHint().height())
                     : 0;
        h = std::clamp(wanted, 0, limit);
      }
      const int y = H - int(h * s);
      panel_->setGeometry((W - w) / 2, y, w, h);
      break;
    }
    case Kind::dialog: {
      const int maxW = std::max(0, std::min(W - 80, 560));
      QSize hint = content_ ? content_->sizeHint() : QSize(280, 120);
      const int w = std::clamp(hint.width(), std::min(280, maxW), maxW);
      const int h =
          std::min(content_ && content_->hasHeightForWidth() ? content_->heightForWidth(w) : hint.height(), H - 48);
      panel_->setGeometry((W - w) / 2, (H - h) / 2 + int((1 - s) * 24), w, h);
      break;
    }
    case Kind::popover: {
      const QSize hint = content_ ? content_->sizeHint() : QSize(options_.minWidth, 48);
      const int w = std::clamp(hint.width(), options_.minWidth, options_.maxWidth);
      const int h = std::min(hint.height(), H - 16);
      int x = options_.anchor.left();
      int y = options_.anchor.bottom();
      if (x + w > W - 8) x = W - 8 - w;
      if (y + h > H - 8) y = std::max(8, options_.anchor.top() - h);
      panel_->setGeometry(std::max(8, x), std::max(8, y), w, h);
      break;
    }
  }
}

void QorModal::close(std::optional<QVariant> value) {
  if (closing_) return;
  closing_ = true;
  value_ = std::move(value);
  const QorOverlayAnimation motion = qorOverlayAnimation(this);
  motion_.start(motion.outDuration, motion.outCurve);
  if (!motion_.isRunning()) finishClose();
}

void QorModal::finishClose() {
  if (done_.isCompleted()) return;
  hide();
  if (previousFocus_) previousFocus_->setFocus(Qt::PopupFocusReason);
  deleteLater();
  auto done = done_;
  done.complete(value_);
}

QorModal* QorModal::topmost(const QWidget* window) {
  if (!window) return nullptr;
  QorModal* top = nullptr;
  for (QObject* child : window->children())
    if (auto* m = qobject_cast<QorModal*>(child); m && !m->closing_ && m->isVisible()) top = m;
  return top;
}

void QorModal::paintEvent(QPaintEvent*) {
  if (options_.kind == Kind::popover) return;  // a pop-over leaves the window clear
  QPainter p(this);
  QColor scrim = options_.barrier;
  scrim.setAlphaF(float(scrim.alphaF() * std::clamp(shown(), 0.0, 1.0)));
  p.fillRect(rect(), scrim);
}

void QorModal::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (options_.kind == Kind::draggableSheet && panel_->geometry().contains(at) && at.y() - panel_->y() < kDragZone) {
    dragging_ = true;
    dragStartY_ = event->globalPosition().y();
    dragStartFraction_ = fraction_;
    return;
  }
  if (!panel_->geometry().contains(at) && options_.barrierDismissible) close();
}

void QorModal::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_ || height() <= 0) return;
  setSheetFraction(dragStartFraction_ - (event->globalPosition().y() - dragStartY_) / height());
}

void QorModal::mouseReleaseEvent(QMouseEvent*) {
  dragging_ = false;
}

void QorModal::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    if (options_.barrierDismissible || options_.kind != Kind::dialog) close();
    event->accept();
    return;
  }
  event->accept();  // keys do not reach the page under the overlay
}

bool QorModal::focusNextPrevChild(bool next) {
  QWidget* current = QApplication::focusWidget();
  QWidget* w = current ? current : panel_;
  for (int guard = 0; guard < 1000; ++guard) {
    w = next ? w->nextInFocusChain() : w->previousInFocusChain();
    if (!w || w == current) break;
    if (panel_->isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
      w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return true;
    }
  }
  return true;  // focus never leaves the overlay
}

bool QorModal::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) place();
  if (dragging_ && event->type() == QEvent::MouseButtonRelease) dragging_ = false;
  return QWidget::eventFilter(watched, event);
}

QCoro::Task<std::optional<QVariant>> showQorSheetValue(QWidget* context, QorModal::Builder builder) {
  QorModal::Options options;
  options.kind = QorModal::Kind::sheet;
  QorModal* modal = QorModal::open(context, std::move(builder), options);
  if (!modal) co_return std::nullopt;
  QCoro::Task<std::optional<QVariant>> answer = modal->result();
  co_return co_await std::move(answer);
}

QCoro::Task<std::optional<QVariant>> showQorDraggableSheetValue(QWidget* context, QorModal::Builder builder) {
  QorModal::Options options;
  options.kind = QorModal::Kind::draggableSheet;
  QorModal* modal = QorModal::open(context, std::move(builder), options);
  if (!modal) co_return std::nullopt;
  QCoro::Task<std::optional<QVariant>> answer = modal->result();
  co_return co_await std::move(answer);
}

QCoro::Task<std::optional<QVariant>> showQorDialogValue(QWidget* context, QorModal::Builder builder,
                                                        bool barrierDismissible) {
  QorModal::Options options;
  options.kind = QorModal::Kind::dialog;
  options.barrierDismissible = barrierDismissible;
  options.barrier = QColor(0, 0, 0, 138);  // the toolkit's usual dialog scrim, black at 54 %
  QorModal* modal = QorModal::open(context, std::move(builder), options);
  if (!modal) co_return std::nullopt;
  QCoro::Task<std::optional<QVariant>> answer = modal->result();
  co_return co_await std::move(answer);
}

}  // namespace qor
