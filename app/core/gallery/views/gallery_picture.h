#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>

namespace qor {

// One gallery picture fetched through the app's image loader and painted
// in its box: covering it (a tile) or fitted inside it (a lightbox page,
// where the wheel zooms from 1x to 4x and a drag pans). A small spinner
// while it loads, the broken-picture icon when the address is refused or
// the picture does not load. Going away cancels its request.
class GalleryPicture : public QWidget {
  Q_OBJECT
 public:
  enum class Fit { cover, contain };
  enum class State { loading, loaded, broken };
  struct Look {
    Fit fit = Fit::cover;
    int decodeWidth = 400;  // decoded no wider than this
    int brokenIconSize = 22;
    QColor brokenColor;
    QColor spinnerColor;
    bool zoomable = false;
    QString cacheKey;  // "team-gallery/<path>": one cache entry while its signed link changes
  };

  GalleryPicture(const QString& url, Look look, QWidget* parent = nullptr);

  State state() const { return state_; }
  double scale() const { return scale_; }
  void setScale(double scale);

 Q_SIGNALS:
  void stateChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void setState(State state);
  void clampPan();
  QRectF pictureRect() const;

  Look look_;
  State state_ = State::loading;
  QImage image_;
  QWidget* spinner_ = nullptr;
  double scale_ = 1.0;
  QPointF pan_;
  QPointF dragFrom_;
  bool dragging_ = false;
};

}  // namespace qor
