#include "app/features/peloton/v2/peloton_tab_button.h"

namespace qor {

PelotonTabButton::PelotonTabButton(const QString& label, QWidget* parent) : QAbstractButton(parent) {
  setText(label);
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  setAccessibleName(label);
  connect(this, &QAbstractButton::toggled, this, [this](bool checked) { follow(checked); });
}

void PelotonTabButton::follow(bool checked) {
  const double target = checked ? 1.0 : 0.0;
  // A tab that is not on show yet starts in its state; a shown one fades.
  if (!isVisible()) {
    selection_.jumpTo(target);
    return;
  }
  selection_.setTarget(target, kFade, CubicBezier::standard());
}

}  // namespace qor
