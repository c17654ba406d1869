/*
 * Shows one image and repaints as the loader reports progress, success or failure. setSource()
 * resets the view, takes a new serial and hands the loader callbacks that act only while that
 * serial is current. Answers change the state through setState(), and paintEvent() picks its
 * drawing from that state.
 */
#include "lib/ui/image/image_view.h"

#include "lib/ui/image/image_loader.h"

#include <QPainter>
#include <QPainterPath>

namespace qor {

ImageView::ImageView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("image-view"));
}

void ImageView::setSource(const QUrl& url, QSize maxSize) {
  source_ = url;
  image_ = QImage();
  received_ = total_ = 0;
  const quint64 serial = ++serial_;
  ImageLoader* loader = ImageLoader::instance();
  if (!loader) {
    setState(State::broken);
    return;
  }
  // Set before load(), which may answer inside the call; set afterwards, it would overwrite loaded
  // or broken.
  setState(State::loading);
  ImageCallbacks callbacks;
  // Answers for an earlier source are dropped by the serial.
  callbacks.progress = [this, serial](qint64 received, qint64 total) {
    if (serial != serial_) return;
    received_ = received;
    total_ = total;
    update();
  };
  callbacks.loaded = [this, serial](const QImage& image) {
    if (serial != serial_) return;
    image_ = image;
    // In the loaded state sizeHint() gives the image's size instead of 80 x 80, so layouts must
    // ask again.
    updateGeometry();
    setState(State::loaded);
  };
  callbacks.failed = [this, serial] {
    if (serial == serial_) setState(State::broken);
  };
  loader->load({url, maxSize}, this, std::move(callbacks));
}

void ImageView::setCornerRadius(qreal radius) {
  radius_ = radius;
  update();
}

void ImageView::setBrokenPainter(BrokenPainter painter) {
  brokenPainter_ = std::move(painter);
  update();
}

QSize ImageView::sizeHint() const {
  if (state_ == State::loaded) return image_.size();
  return {80, 80};
}

// The signal is sent last and only on a change, so a new source set while still loading just
// repaints.
void ImageView::setState(State state) {
  if (state_ == state) {
    update();
    return;
  }
  state_ = state;
  update();
  Q_EMIT stateChanged(state);
}

void ImageView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  switch (state_) {
    case State::loaded: {
      QSize s = image_.size();
      // A 400 x 200 image in a 100 x 100 widget becomes 100 x 50, drawn 25 pixels down.
      s.scale(size(), Qt::KeepAspectRatio);
      const QRect box(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s);
      QPainterPath clip;
      clip.addRoundedRect(box, radius_, radius_);
      p.setClipPath(clip);
      p.setRenderHint(QPainter::SmoothPixmapTransform);
      p.drawImage(box, image_);
      break;
    }
    case State::broken: {
      if (brokenPainter_) {
        brokenPainter_(p, rect());
        break;
      }
      const QRectF frame = QRectF(rect()).adjusted(4, 4, -4, -4);
      p.setPen(QPen(palette().color(QPalette::PlaceholderText), 1.5));
      p.drawRoundedRect(frame, radius_, radius_);
      p.drawLine(frame.topLeft(), frame.bottomRight());
      break;
    }
    case State::loading: {
      const QRectF ring(width() / 2.0 - 12, height() / 2.0 - 12, 24, 24);
      QPen pen(palette().color(QPalette::Highlight), 2);
      pen.setCapStyle(Qt::RoundCap);
      p.setPen(pen);
      // Qt counts arcs in sixteenths of a degree, negative for clockwise: 50 of 200 bytes gives
      // -1440, a quarter turn from the top. Without a usable total the arc is a fixed quarter.
      const int span =
          total_ > 0 && total_ >= received_ ? -int(double(received_) / double(total_) * 360 * 16) : -90 * 16;
      p.drawArc(ring, 90 * 16, span);
      break;
    }
    case State::empty:
      break;
  }
}

}  // namespace qor
