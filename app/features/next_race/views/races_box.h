#pragma once

#include <QColor>
#include <QMargins>
#include <QWidget>

#include <optional>

namespace qor {

// The overview's framed boxes: the standard card (with its shadow), or a
// plain rounded box of a fill and a border (stage rows, icon squares). The
// content sits inside `padding`. Colours are read from the palette each time
// the box is built, so a palette change rebuilds the box's owner.
class RacesBox : public QWidget {
  Q_OBJECT
 public:
  struct Look {
    bool card = false;  // the app's standard card decoration
    QColor fill;
    QColor border;
    qreal radius = 12;
  };
  RacesBox(QWidget* content, Look look, QMargins padding, QWidget* parent = nullptr);

  static Look card();
  static Look plain(QColor fill, QColor border, qreal radius);

  const Look& look() const { return look_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Look look_;
};

// `color` at `alpha` (0..1) of its opacity.
QColor tinted(QColor color, qreal alpha);

// Draws `widget` and its children at `opacity` (dimmed rows and tiles).
void dimmed(QWidget* widget, qreal opacity);

}  // namespace qor
