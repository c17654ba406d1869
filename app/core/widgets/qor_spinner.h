#pragma once

#include "lib/ui/motion/animation.h"

#include <QColor>
#include <QWidget>

#include <optional>

namespace qor {

// Three dots rotating in a horizontal line: the small loading indicator of
// buttons. Stands still with motion reduced.
class QorLoadingDots : public QWidget {
  Q_OBJECT
 public:
  QorLoadingDots(double size, QColor color, QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  double size_;
  QColor color_;
  Animation spin_;
};

// The loading indicator that screens and buttons place: the paceline, or
// the rotating dots. Announced as "Loading" either way.
class QorSpinner : public QWidget {
  Q_OBJECT
 public:
  explicit QorSpinner(double size, std::optional<QColor> color = std::nullopt, bool dots = false,
                      QWidget* parent = nullptr);
};

}  // namespace qor
