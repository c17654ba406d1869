#include "app/core/widgets/qor_sheet.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/widgets/backdrop/qor_living_background.h"
#include "app/core/widgets/unsaved_changes_guard.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/motion/motion.h"
#include "lib/ui/paint_bands.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

namespace {

using namespace std::chrono_literals;

constexpr int kSheetMaxWidth = 640;
constexpr int kDragZone = 24;
constexpr int kDialogMaxWidth = 560;
constexpr int kDialogMinWidth = 280;
constexpr int kDialogMargin = 24;  // between a dialog and each edge of the window
// A scrim at least this opaque hides most of a moving backdrop under it.
constexpr double kVeilingScrim = 0.35;

// Sheets and dialogs hold their content in a scroll area of their own, so
// that content taller than the window scrolls inside the panel rather than
// pushing the panel past the window's edge.
bool scrollsItsBody(QorModal::Kind kind) {
  return kind == QorModal::Kind::sheet || kind == QorModal::Kind::dialog;
}

// The scroll area of a sheet's or dialog's body. It asks for its content's
// whole size (a plain scroll area caps its wish at a few hundred pixels), so
// a panel sized from its wish shows all of the content where the window has
// room, and scrolls only where it has not.
class ModalBody : public QScrollArea {
 public:
  ModalBody(QWidget* parent, std::function<void()> resized) : QScrollArea(parent), resized_(std::move(resized)) {}
  QSize sizeHint() const override { return widget() ? widget()->sizeHint() : QSize(); }
  QSize minimumSizeHint() const override { return widget() ? QSize(widget()->minimumSizeHint().width(), 0) : QSize(); }
  bool hasHeightForWidth() const override { return widget() && widget()->hasHeightForWidth(); }
  int heightForWidth(int width) const override {
    return widget() ? widget()->heightForWidth(width) : QScrollArea::heightForWidth(width);
  }

 protected:
  // The content asks for another size (a section loaded, a line of error
  // text): the panel is placed again for it.
  bool viewportEvent(QEvent* event) override {
    const bool done = QScrollArea::viewportEvent(event);
    if (event->type() == QEvent::LayoutRequest && resized_) resized_();
    return done;
  }

 private:
  std::function<void()> resized_;
};

// The height `content` needs at `width`: where its height depends on its
// width (wrapped text, actions side by side or stacked), as it is laid out at
// that width. Its least size hint is no guide then: it counts every part at
// its narrowest, a dialog's actions stacked, and would leave an empty band
// under them wherever they stand side by side.
int heightAt(const QWidget* content, int width) {
  if (!content) return 0;
  if (content->hasHeightForWidth()) return std::max(content->heightForWidth(width), content->minimumHeight());
  return std::max(content->sizeHint().height(), content->minimumSizeHint().height());
}

// The panel's own shape: a sheet's surface with rounded top corners, a
// dialog's rounded box, a pop-over's menu box, the drawer's plain column on
// the background colour. A draggable sheet paints nothing: its content
// draws its own.
class Panel : public QWidget {
 public:
  Panel(QorModal::Kind kind, bool outlined, QWidget* parent) : QWidget(parent), kind_(kind), outlined_(outlined) {
    setObjectName(QStringLiteral("qor-modal-panel"));
    setAutoFillBackground(false);
  }
  void paintEvent(QPaintEvent*) override {
    if (kind_ == QorModal::Kind::draggableSheet) return;
    QPainter p(this);
    if (kind_ == QorModal::Kind::drawer) {
      // Opaque, so the scrim never shows through the drawer's see-through content.
      p.fillRect(rect(), QorColors::background());
      return;
    }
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
    p.setPen(kind_ == QorModal::Kind::popover || outlined_ ? QPen(QorColors::border(), 1) : Qt::NoPen);
    p.setBrush(QorColors::surface());
    p.drawPath(path);
  }

 private:
  QorModal::Kind kind_;
  bool outlined_;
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
                : options_.kind == Kind::drawer  ? QStringLiteral("qor-drawer")
                                                 : QStringLiteral("qor-sheet"));
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::StrongFocus);
  panel_ = new Panel(options_.kind, options_.outlined, this);
  // A sheet's and a drawer's panel fill every pixel inside their corners:
  // the living backdrop under them leaves that part alone when its scene
  // moves, so the panel and its content are not painted again with its
  // frames where the panel reaches past the page's card.
  if (options_.kind == Kind::sheet) QorLivingBackground::addOpaqueCover(panel_, QorRadius::xl);
  if (options_.kind == Kind::drawer) QorLivingBackground::addOpaqueCover(panel_, 0);
  // Around the panel the scrim darkens the window: a backdrop under it moves
  // on in a veil's slow steps, so the scrim is not painted again thirty
  // times a second for a scene it mostly hides. A pop-over has no scrim.
  if (options_.kind != Kind::popover && options_.barrier.alphaF() >= kVeilingScrim)
    QorLivingBackground::addVeil(this);
  auto* layout = new QVBoxLayout(panel_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
}

QorModal::~QorModal() {
  if (stack_) stack_->remove(this, false);
  // Destroyed unanswered (its window went first): the caller still waits on
  // the answer. It reads as dismissed, from the event loop, once the window
  // and what the caller guards are gone; a wait that never ends would keep
  // the caller's coroutine alive for good.
  if (!done_.isCompleted()) {
    auto done = done_;
    QMetaObject::invokeMethod(
        qApp,
        [done]() mutable {
          if (!done.isCompleted()) done.complete(std::nullopt);
        },
        Qt::QueuedConnection);
  }
}

QorModal* QorModal::open(QWidget* context, Builder builder, Options options) {
  QWidget* window = windowOf(context);
  if (!window) return nullptr;
  auto* modal = new QorModal(window, std::move(options));
  QWidget* content = builder ? builder(*modal) : nullptr;
  if (modal->closing_) {
    delete content;  // closed by its own builder: it has answered already
    return modal;
  }
  modal->present(content);
  return modal;
}

void QorModal::present(QWidget* content) {
  QWidget* window = parentWidget();
  presented_ = true;
  previousFocus_ = QApplication::focusWidget();
  content_ = content;
  if (content_) hostContent();
  stack_ = OverlayStack::of(window);
  setGeometry(window->rect());
  if (stack_) stack_->add(this);
  raise();
  show();
  const QorOverlayAnimation motion = qorOverlayAnimation(window);
  motion_.start(motion.inDuration, motion.inCurve);
  place();
  // Focus moves into the panel: the field the content names as its focus
  // proxy, else its first focusable control, else the overlay itself.
  if (QWidget* proxy = content_ ? content_->focusProxy() : nullptr; proxy && proxy->isVisibleTo(this)) {
    proxy->setFocus(Qt::PopupFocusReason);
    return;
  }
  QWidget* first = panel_->nextInFocusChain();
  while (first && first != panel_ &&
         !(panel_->isAncestorOf(first) && first->isVisibleTo(this) && first->focusPolicy() & Qt::TabFocus))
    first = first->nextInFocusChain();
  if (first && panel_->isAncestorOf(first)) {
    first->setFocus(Qt::PopupFocusReason);
  } else {
    setFocus(Qt::PopupFocusReason);
  }
}

void QorModal::setContent(QWidget* content) {
  if (content_ == content) return;
  if (content_) {
    content_->hide();
    content_->deleteLater();
  }
  content_ = content;
  if (content_) {
    hostContent();
    content_->show();
  }
  place();
}

void QorModal::hostContent() {
  // A content that grows once it has loaded (a spinner, then the page)
  // says so with a layout request of its own: the panel is placed again
  // after that layout has run, so it takes the new height up to the window.
  content_->installEventFilter(this);
  if (!scrollsItsBody(options_.kind)) {
    content_->setParent(panel_);
    panel_->layout()->addWidget(content_);
    return;
  }
  if (!body_) {
    QPointer<QorModal> self(this);
    body_ = new ModalBody(panel_, [self] {
      if (self) self->place();
    });
    body_->setFrameShape(QFrame::NoFrame);
    body_->setWidgetResizable(true);
    body_->viewport()->setAutoFillBackground(false);
    body_->setObjectName(QStringLiteral("qor-modal-body"));
    body_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes straight to the content's controls; the body scrolls to the one that takes focus.
    body_->setFocusPolicy(Qt::NoFocus);
    panel_->layout()->addWidget(body_);
  }
  // The old content, if any, is on its way out already (setContent deletes it later).
  body_->takeWidget();
  // The body sizes a content whose height follows its width from
  // heightForWidth at the body's width, but never below the content's least
  // height, which counts the actions stacked. A least height of its own (one
  // pixel where it set none) stands in for that.
  if (content_->hasHeightForWidth() && content_->minimumHeight() <= 0) content_->setMinimumHeight(1);
  body_->setWidget(content_);
  content_->setAutoFillBackground(false);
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

QRect QorModal::restRect(QSize area) {
  const int W = area.width(), H = area.height();
  switch (options_.kind) {
    case Kind::sheet:
    case Kind::draggableSheet: {
      const int w = std::min(W, kSheetMaxWidth);
      int h;
      if (options_.kind == Kind::draggableSheet) {
        h = int(H * fraction_);
      } else {
        // The usual limit of a modal bottom sheet: at most 9/16 of the window;
        // taller content scrolls inside it.
        const int limit = H * 9 / 16;
        h = std::clamp(heightAt(content_, w), 0, limit);
      }
      return QRect((W - w) / 2, H - h, w, h);
    }
    case Kind::dialog: {
      // As wide as the content asks, within the window less its margins; as
      // tall as the content is at that width, else the window's height less
      // its margins with the content scrolling inside.
      const int maxW = std::max(0, std::min(W - 2 * kDialogMargin, kDialogMaxWidth));
      // A minimum width the content set for itself gives way to a window narrower than that.
      if (content_ && content_->minimumWidth() > maxW) content_->setMinimumWidth(maxW);
      const QSize hint = content_ ? content_->sizeHint() : QSize(kDialogMinWidth, 120);
      const int least = content_ ? std::max(content_->minimumSizeHint().width(), content_->minimumWidth()) : 0;
      int w = std::clamp(std::max(hint.width(), least), std::min(kDialogMinWidth, maxW), maxW);
      if (content_) w = std::min(w, std::max(content_->maximumWidth(), std::min(kDialogMinWidth, maxW)));
      const int maxH = std::max(0, H - 2 * kDialogMargin);
      int h = heightAt(content_, w);
      if (h > maxH && body_) {
        // The scroll bar takes its width from the content's, when there is room for both.
        const int bar = body_->verticalScrollBar()->sizeHint().width();
        if (w + bar <= maxW) w += bar;
        h = maxH;
      }
      return QRect((W - w) / 2, (H - h) / 2, w, h);
    }
    case Kind::popover: {
      const QSize hint = content_ ? content_->sizeHint() : QSize(options_.minWidth, 48);
      const int w = std::clamp(hint.width(), options_.minWidth, options_.maxWidth);
      const int h = std::min(hint.height(), H - 16);
      int x = options_.anchor.left();
      int y = options_.anchor.bottom();
      if (x + w > W - 8) x = W - 8 - w;
      if (y + h > H - 8) y = std::max(8, options_.anchor.top() - h);
      return QRect(std::max(8, x), std::max(8, y), w, h);
    }
    case Kind::drawer: {
      const int w = std::min(W, options_.drawerWidth);
      return QRect(options_.drawerAtStart ? 0 : W - w, 0, w, H);
    }
  }
  return {};
}

void QorModal::place() {
  QWidget* window = parentWidget();
  if (!window) return;
  if (geometry() != window->rect()) setGeometry(window->rect());
  QRect r = restRect(size());
  // A body that fits whole at the panel's width shows no scroll bar. One shown
  // while the panel was still taking its size would narrow the content, wrap
  // its text onto one more line and so keep itself, over a body that fits.
  if (body_ && content_)
    body_->setVerticalScrollBarPolicy(heightAt(content_, r.width()) > r.height() ? Qt::ScrollBarAsNeeded
                                                                                 : Qt::ScrollBarAlwaysOff);
  // Each form comes in from where it belongs: a sheet from the bottom edge,
  // the drawer from its edge, a dialog rises a little into place.
  const double away = 1.0 - std::clamp(shown(), 0.0, 1.0);
  switch (options_.kind) {
    case Kind::sheet:
    case Kind::draggableSheet:
      r.translate(0, int(std::lround(r.height() * away)) + dragOffset_);
      break;
    case Kind::dialog:
      r.translate(0, int(std::lround(24 * away)));
      break;
    case Kind::drawer:
      r.translate(int(std::lround(r.width() * away)) * (options_.drawerAtStart ? -1 : 1), 0);
      break;
    case Kind::popover:
      break;
  }
  panel_->setGeometry(r);
}

void QorModal::close(std::optional<QVariant> value) {
  if (closing_) return;
  closing_ = true;
  value_ = std::move(value);
  drag_ = Drag::none;
  if (!presented_) return finishClose();  // closed by its own builder: it never shows
  if (stack_) Q_EMIT stack_->changed();
  const QorOverlayAnimation motion = qorOverlayAnimation(this);
  motion_.start(motion.outDuration, motion.outCurve);
  if (!motion_.isRunning()) finishClose();
}

bool QorModal::dismissible(DismissBy by) const {
  switch (by) {
    case DismissBy::barrier:
      return options_.barrierDismissible;
    case DismissBy::escape:
    case DismissBy::back:
      // A dialog that must be answered ignores Escape and Back as well.
      return options_.barrierDismissible || options_.kind != Kind::dialog;
    case DismissBy::drag:
    case DismissBy::closeButton:
      return true;
  }
  return false;
}

void QorModal::dismiss(DismissBy by) {
  if (closing_ || asking_ || isHeld() || !dismissible(by)) return;
  startDetached(askThenClose(QPointer<QorModal>(this)));
}

QCoro::Task<> QorModal::askThenClose(QPointer<QorModal> layer) {
  layer->asking_ = true;
  bool leave = false;
  try {
    QCoro::Task<bool> asked = UnsavedChangesGuard::confirmLeave(QPointer<QWidget>(layer.data()));
    leave = co_await std::move(asked);
  } catch (const std::exception& e) {
    log("Overlay", QStringLiteral("could not ask before closing: ") + QString::fromUtf8(e.what()));
  }
  if (!layer) co_return;
  layer->asking_ = false;
  // A write may have started while the question was open.
  if (leave && !layer->isHeld()) layer->close();
}

void QorModal::hold(int delta) {
  const bool was = isHeld();
  holds_ = std::max(0, holds_ + delta);
  if (was != isHeld()) Q_EMIT heldChanged(isHeld());
}

void QorModal::finishClose() {
  if (done_.isCompleted()) return;
  hide();
  if (stack_) stack_->remove(this);  // gives focus back
  stack_ = nullptr;
  deleteLater();
  gone(value_);
  auto done = done_;
  done.complete(value_);
}

QorModal* QorModal::topmost(const QWidget* window) {
  OverlayStack* stack = OverlayStack::find(window);
  return stack ? stack->topmost() : nullptr;
}

QorModal* QorModal::of(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget())
    if (auto* layer = qobject_cast<QorModal*>(const_cast<QWidget*>(w))) return layer;
  return nullptr;
}

void QorModal::paintEvent(QPaintEvent* event) {
  if (options_.kind == Kind::popover) return;  // a pop-over leaves the window clear
  QPainter p(this);
  QColor scrim = options_.barrier;
  scrim.setAlphaF(float(scrim.alphaF() * std::clamp(shown(), 0.0, 1.0)));
  // The scrim repaints with every frame of a living background under it:
  // only the parts asked for, in bands that stay on this thread.
  forEachPaintBand(event->region(), devicePixelRatioF(), [&](const QRect& band) { p.fillRect(band, scrim); });
}

void QorModal::resizeEvent(QResizeEvent*) {
  place();
}

bool QorModal::eventFilter(QObject* watched, QEvent* event) {
  if (watched == content_ && event->type() == QEvent::LayoutRequest && !placeQueued_) {
    // The body's hint is the content's: the panel's layout asks it again.
    if (body_) body_->updateGeometry();
    placeQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          placeQueued_ = false;
          place();
        },
        Qt::QueuedConnection);
  }
  return QWidget::eventFilter(watched, event);
}

void QorModal::mousePressEvent(QMouseEvent* event) {
  // A tap on the barrier or the grip is the primary button's; the others
  // (the mouse's Back button among them) close and drag nothing.
  if (event->button() != Qt::LeftButton) {
    event->accept();
    return;
  }
  const QPoint at = event->position().toPoint();
  const QRect panel = panel_->geometry();
  const bool inGrip = panel.contains(at) && at.y() - panel.y() < kDragZone;
  if (inGrip && options_.kind == Kind::draggableSheet) {
    drag_ = Drag::resize;
    dragStartY_ = event->globalPosition().y();
    dragStartFraction_ = fraction_;
    return;
  }
  if (inGrip && options_.kind == Kind::sheet && !isHeld() && !closing_) {
    drag_ = Drag::dismiss;
    dragStartY_ = event->globalPosition().y();
    return;
  }
  if (!panel.contains(at)) dismiss(DismissBy::barrier);
}

void QorModal::mouseMoveEvent(QMouseEvent* event) {
  if (drag_ == Drag::resize && height() > 0) {
    setSheetFraction(dragStartFraction_ - (event->globalPosition().y() - dragStartY_) / height());
  } else if (drag_ == Drag::dismiss) {
    dragOffset_ = isHeld() ? 0 : std::max(0, int(event->globalPosition().y() - dragStartY_));
    place();
  }
}

void QorModal::mouseReleaseEvent(QMouseEvent*) {
  const Drag drag = std::exchange(drag_, Drag::none);
  if (drag != Drag::dismiss) return;
  // Pulled down by more than a third of its height: the sheet goes (if it may).
  const bool far = dragOffset_ > panel_->height() / 3;
  dragOffset_ = 0;
  place();
  if (far) dismiss(DismissBy::drag);
}

void QorModal::keyPressEvent(QKeyEvent* event) {
  const auto mods = event->modifiers() & ~Qt::KeypadModifier;
  const bool escape = event->key() == Qt::Key_Escape && mods == Qt::NoModifier;
  // Held down, the repeats do nothing more; keys never reach the page under the overlay.
  if (escape && !event->isAutoRepeat()) dismiss(DismissBy::escape);
  event->accept();
}

bool QorModal::focusNextPrevChild(bool next) {
  QWidget* current = QApplication::focusWidget();
  QWidget* w = current ? current : panel_;
  for (int guard = 0; guard < 1000; ++guard) {
    w = next ? w->nextInFocusChain() : w->previousInFocusChain();
    if (!w || w == current) break;
    if (panel_->isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
      w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      if (body_ && body_->widget() && body_->widget()->isAncestorOf(w)) body_->ensureWidgetVisible(w);
      return true;
    }
  }
  return true;  // focus never leaves the overlay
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
