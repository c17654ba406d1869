#pragma once

#include "lib/ui/motion/animation.h"

#include <QWidget>

namespace qor {

class QorSpinner;

// The full-page waiting view with the breathing wordmark, a spinner and a
// message ("Verifying your link…" while an e-mail link is checked). It
// neither times out nor navigates: the screen that shows it replaces it.
// Object name "splash-screen".
class SplashScreen : public QWidget {
  Q_OBJECT
 public:
  explicit SplashScreen(QString message, QWidget* parent = nullptr);

  const QString& message() const { return message_; }
  // The pulse value t (0..1), forwards then backwards every 1400 ms.
  double pulse() const;
  // The wordmark's scale to fit `width` (never above 1).
  static double wordmarkFit(double wordmarkWidth, double width);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void frame();
  // The column's parts, centred on both axes: the wordmark's height at its fit and the top of the column.
  struct Column {
    double fit;
    double markHeight;
    double top;
  };
  Column column() const;

  QString message_;
  Animation pulse_;
  QorSpinner* spinner_;
  bool backwards_ = false;
  bool restarting_ = false;
};

}  // namespace qor
