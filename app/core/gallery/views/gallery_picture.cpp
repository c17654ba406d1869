/*
 * Loads one image asynchronously and paints it scaled, zoomed and panned inside the widget. The
 * constructor either ends as broken at once or starts a request whose callbacks move the state on
 * through setState. pictureRect derives the drawn rectangle from the image, the fit, scale_ and
 * pan_, and both painting and the press test rely on it. Whatever changes the size, the scale or
 * the pan calls clampPan afterwards.
 */
#include "app/core/gallery/views/gallery_picture.h"

#include "app/core/gallery/team_gallery_links.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_spinner.h"
#include "lib/ui/image/image_loader.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

constexpr char16_t kBrokenIcon = 0xe3ad;  // broken_image
constexpr double kMaxScale = 4.0;

}  // namespace

GalleryPicture::GalleryPicture(const QString& url, Look look, QWidget* parent) : QWidget(parent), look_(look) {
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  ImageLoader* loader = ImageLoader::instance();
  if (!loader || !isGalleryMediaUrl(url)) {
    // Set directly, so no stateChanged is emitted; whoever creates the picture must also read
    // state() after construction.
    state_ = State::broken;
    return;
  }
  spinner_ = new QorSpinner(16, look_.spinnerColor.isValid() ? std::optional<QColor>(look_.spinnerColor) : std::nullopt,
                             false, this);
  spinner_->setObjectName(QStringLiteral("gallery-picture-loading"));
  QPointer<GalleryPicture> self(this);
  ImageCallbacks callbacks;
  callbacks.loaded = [self](const QImage& image) {
    if (!self) return;
    // The image is stored before the state changes, because setState emits stateChanged and
    // listeners may act on it at once.
    self->image_ = image;
    self->setState(State::loaded);
  };
  callbacks.failed = [self] {
    if (self) self->setState(State::broken);
  };
  loader->load(ImageRequest{QUrl(url), QSize(look_.decodeWidth, look_.decodeWidth * 4), look_.cacheKey}, this,
               std::move(callbacks));
}

void GalleryPicture::setState(State state) {
  if (state_ == state) return;
  state_ = state;
  if (spinner_ && state_ != State::loading) {
    spinner_->deleteLater();
    spinner_ = nullptr;
  }
  update();
  Q_EMIT stateChanged();
}

void GalleryPicture::resizeEvent(QResizeEvent*) {
  if (spinner_) {
    const QSize s = spinner_->sizeHint().isValid() ? spinner_->sizeHint() : QSize(16, 16);
    spinner_->setGeometry(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s));
  }
  clampPan();
}

QRectF GalleryPicture::pictureRect() const {
  if (image_.isNull() || width() <= 0 || height() <= 0) return {};
  const double sx = double(width()) / image_.width();
  const double sy = double(height()) / image_.height();
  // A 400x200 image in a 200x200 box has sx 0.5 and sy 1. Cover takes 1 and draws 400x200 with the
  // sides clipped; contain takes 0.5 and draws 200x100.
  const double base = look_.fit == Fit::cover ? std::max(sx, sy) : std::min(sx, sy);
  const double s = base * scale_;
  const QSizeF size(image_.width() * s, image_.height() * s);
  const QPointF topLeft((width() - size.width()) / 2 + pan_.x(), (height() - size.height()) / 2 + pan_.y());
  return QRectF(topLeft, size);
}

void GalleryPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  if (state_ == State::broken) {
    drawMaterialIcon(p, rect(), kBrokenIcon, look_.brokenIconSize, look_.brokenColor);
    return;
  }
  if (state_ != State::loaded) return;
  p.setClipRect(rect());
  p.drawImage(pictureRect(), image_);
}

void GalleryPicture::setScale(double scale) {
  scale_ = std::clamp(scale, 1.0, kMaxScale);
  clampPan();
  update();
}

void GalleryPicture::clampPan() {
  if (image_.isNull()) return;
  const QRectF r = pictureRect().translated(-pan_);
  // Half the overhang is the furthest the picture may move: 300 px in a 200 px box allows -50 to
  // 50. A picture smaller than the box gets 0 and stays centred.
  const double maxX = std::max(0.0, (r.width() - width()) / 2);
  const double maxY = std::max(0.0, (r.height() - height()) / 2);
  pan_ = QPointF(std::clamp(pan_.x(), -maxX, maxX), std::clamp(pan_.y(), -maxY, maxY));
}

void GalleryPicture::wheelEvent(QWheelEvent* event) {
  if (!look_.zoomable || state_ != State::loaded) return QWidget::wheelEvent(event);
  // One wheel notch is 120 units and multiplies the scale by 1.25, two by 1.5625; a notch down
  // divides by 1.25. Finer devices send fractions of a step.
  const double steps = event->angleDelta().y() / 120.0;
  setScale(scale_ * std::pow(1.25, steps));
  event->accept();
}

void GalleryPicture::mousePressEvent(QMouseEvent* event) {
  // A press beside the picture is the page's (a tap on the backdrop closes
  // the lightbox; a tile opens it); on a zoomed picture it pans.
  if (!look_.zoomable || state_ != State::loaded || event->button() != Qt::LeftButton ||
      !pictureRect().contains(event->position()))
    return QWidget::mousePressEvent(event);
  // At 1x the press is still accepted, so it does not reach the page behind, but no drag begins.
  dragging_ = scale_ > 1.0;
  dragFrom_ = event->position();
  event->accept();
}

void GalleryPicture::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return QWidget::mouseMoveEvent(event);
  pan_ += event->position() - dragFrom_;
  // Moved along with each event so that the next one adds only its own distance.
  dragFrom_ = event->position();
  clampPan();
  update();
}

void GalleryPicture::mouseReleaseEvent(QMouseEvent* event) {
  if (!dragging_) return QWidget::mouseReleaseEvent(event);
  dragging_ = false;
  event->accept();
}

}  // namespace qor
