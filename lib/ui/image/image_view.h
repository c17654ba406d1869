#pragma once

#include <QImage>
#include <QUrl>
#include <QWidget>

#include <functional>

namespace qor {

// A widget that shows one image from the image loader: a thin ring while it
// loads (a share of the circle once the size is known), the image scaled to
// fit with rounded corners once it arrives, the broken-image state when it
// does not. Going away cancels its request.
class ImageView : public QWidget {
  Q_OBJECT
 public:
  enum class State { empty, loading, loaded, broken };

  explicit ImageView(QWidget* parent = nullptr);

  // Loads `url` through the installed loader (broken at once without one).
  void setSource(const QUrl& url, QSize maxSize = {});
  const QUrl& source() const { return source_; }
  State state() const { return state_; }
  const QImage& image() const { return image_; }

  void setCornerRadius(qreal radius);
  // Paints the broken state (the app draws its icon font's broken-image
  // glyph); a plain crossed frame without one.
  using BrokenPainter = std::function<void(QPainter& painter, const QRect& rect)>;
  void setBrokenPainter(BrokenPainter painter);

  QSize sizeHint() const override;

 Q_SIGNALS:
  void stateChanged(qor::ImageView::State state);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void setState(State state);

  QUrl source_;
  State state_ = State::empty;
  QImage image_;
  qint64 received_ = 0;
  qint64 total_ = 0;
  qreal radius_ = 8;
  BrokenPainter brokenPainter_;
  quint64 serial_ = 0;
};

}  // namespace qor
