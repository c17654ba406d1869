#pragma once

#include "app/core/team_identity/team_identity.h"

#include <QPointF>
#include <QWidget>

namespace qor {

namespace broadcast {

// A team's jersey on its hanger as the app's jersey art draws it (the flat
// kit, or the photoreal jersey once that is installed), filling its box
// (width to height 4 : 5), with a black veil over it that the scene lifts as
// its light comes on. The jersey is a widget of its own, so the scene's hall
// repaints around it.
class HangingJersey : public QWidget {
  Q_OBJECT
 public:
  // Where the hanger's hook sits, as fractions of the box: the jersey art's.
  static QPointF hook();

  HangingJersey(const TeamIdentity& identity, bool focused, QWidget* parent = nullptr);

  // The veil's opacity, 0 (lit) to 1.
  void setVeil(double opacity);
  double veil() const { return veil_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  class Veil;
  QWidget* art_;
  Veil* veilView_;
  double veil_ = 0;
};

}  // namespace broadcast
}  // namespace qor
