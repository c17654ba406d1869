#pragma once

#include "lib/ui/motion/animated_value.h"

#include <QWidget>

namespace qor {

// The product's wordmark on the sign-in pages: the round mark, "QORVANE" in
// the yellow-jersey colour and the tagline "Dizuro". It enters once when it
// is built: the mark turns half a turn upright while it grows and fades in,
// then the title and the tagline rise into place (1100 ms; at once when
// motion is reduced). Painted; the accessible name reads the product name.
class QorWordmark : public QWidget {
  Q_OBJECT
 public:
  explicit QorWordmark(QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }
  // Ends the entrance at once.
  void showFinished() { progress_.jumpTo(1.0); }
  // Where the entrance stands, 0 to 1.
  double progress() const { return progress_.value(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  AnimatedValue<double> progress_;
};

}  // namespace qor
