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

// A progress ring: a three-quarter arc of `stroke` px in `color` that turns
// once a second while shown (it stands with motion reduced). The small
// indicator a button shows in place of its label while its action runs.
// Announced as "Loading".
class QorProgressRing : public QWidget {
  Q_OBJECT
 public:
  QorProgressRing(int size, double stroke, QColor color, QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  double stroke_;
  QColor color_;
  Animation turn_;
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
