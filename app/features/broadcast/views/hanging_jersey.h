#pragma once

#include "app/core/team_identity/team_identity.h"

#include <QPointF>
#include <QWidget>

namespace qor {

class KitSwatch;

namespace broadcast {

// A team's jersey on a hanger, filling its box (width to height 4 : 5), with
// a black veil over it that the scene lifts as its light comes on. The
// jersey is a widget of its own, so the scene's hall repaints around it.
class HangingJersey : public QWidget {
  Q_OBJECT
 public:
  // Where the hanger's hook sits, as fractions of the box.
  static constexpr QPointF kHook{0.5, 0.135};

  HangingJersey(const TeamIdentity& identity, bool focused, QWidget* parent = nullptr);

  // The veil's opacity, 0 (lit) to 1.
  void setVeil(double opacity);
  double veil() const { return veil_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  class Veil;
  KitSwatch* kit_;
  Veil* veilView_;
  bool focused_;
  double veil_ = 0;
};

}  // namespace broadcast
}  // namespace qor
