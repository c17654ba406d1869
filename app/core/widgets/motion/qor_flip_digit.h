#pragma once

#include "lib/ui/motion/animation.h"

#include <QWidget>

#include <chrono>

namespace qor {

// One split-flap card: a dark card with a light character that flips from
// its old character to the new one in two halves around a hinge (400 ms,
// standard easing, in perspective). With `entrance` it flips in from blank
// when first shown, 60 ms after the card before it (`order`).
class QorFlipDigit : public QWidget {
  Q_OBJECT
 public:
  QorFlipDigit(QChar digit, int digitSize, bool entrance, int order, QWidget* parent = nullptr);

  void setDigit(QChar digit);
  QChar digit() const { return new_; }
  QChar oldDigit() const { return old_; }
  // The flip's progress (1 at rest).
  double progress() const;
  bool isFlipping() const { return controller_.isRunning(); }
  std::chrono::milliseconds delay() const { return delay_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

  // The card of a digit size (0.78 by 1.3 times it).
  static QSizeF cardSize(int digitSize) { return {0.78 * digitSize, 1.3 * digitSize}; }
  // The digits' font: the title face at `digitSize`, extra bold, set smaller
  // only when the face is too wide for its card to leave a margin beside
  // its widest digit.
  static QFont digitFont(int digitSize);
  // Where the ink of `c` stands on its card (card coordinates): centred.
  static QRectF glyphRect(QChar c, int digitSize);

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  qreal cardWidth() const { return cardSize(size_).width(); }
  qreal cardHeight() const { return cardSize(size_).height(); }
  void paintHalf(QPainter& p, QChar c, bool top, qreal angle) const;

  QChar old_;
  QChar new_;
  int size_;
  bool entrance_;
  int order_;
  std::chrono::milliseconds delay_{0};
  Animation controller_;
  bool started_ = false;
};

}  // namespace qor
