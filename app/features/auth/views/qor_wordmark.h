#pragma once

#include "lib/ui/motion/animated_value.h"

#include <QWidget>

namespace qor {

class LogoIntro;

// The product's wordmark on the sign-in pages: the brand's logo (64 px),
// "QORVANE" in the yellow-jersey colour and the tagline "Dizuro". It enters
// once when it is built (1100 ms; at once when motion is reduced): the logo
// turns half a turn upright while it grows and fades in, then the wordmark
// and the tagline rise into place. With `allowIntro`, the first time it is
// shown it asks whether the run's logo intro plays; when it does, the intro
// takes the logo's place and the wordmark and tagline rise in only once it
// has finished or was skipped. Painted; the accessible name reads the
// product's name.
class QorWordmark : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kLogo = 64;
  static constexpr int kLogoGap = 14;

  explicit QorWordmark(bool allowIntro = false, QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }
  // Ends the entrance at once.
  void showFinished() { progress_.jumpTo(1.0); }
  // Where the entrance stands, 0 to 1.
  double progress() const { return progress_.value(); }
  bool isAnimating() const { return progress_.isAnimating(); }
  // The intro in the logo's place, while one was decided on.
  LogoIntro* intro() const { return intro_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void introDone();
  QRect logoBox() const;

  AnimatedValue<double> progress_;
  bool allowIntro_;
  bool decided_ = false;
  LogoIntro* intro_ = nullptr;  // a child: it lives as long as the wordmark
};

}  // namespace qor
