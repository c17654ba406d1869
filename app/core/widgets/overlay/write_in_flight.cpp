#include "app/core/widgets/overlay/write_in_flight.h"

namespace qor {

WriteInFlight::WriteInFlight(QWidget* sheet, bool* busy, const QList<QWidget*>& controls)
    : sheet_(sheet), busy_(busy), hold_(OverlayHold::of(sheet)) {
  if (busy_) *busy_ = true;
  for (QWidget* control : controls) {
    if (!control || !control->isEnabled()) continue;
    control->setEnabled(false);
    disabled_.append(QPointer<QWidget>(control));
  }
}

WriteInFlight::~WriteInFlight() {
  end();
}

void WriteInFlight::succeeded() {
  hold_.release();
  ended_ = true;
}

void WriteInFlight::end() {
  hold_.release();
  if (ended_) return;
  ended_ = true;
  // A sheet that went while the write ran has no flag or controls left.
  if (!sheet_) return;
  if (busy_) *busy_ = false;
  for (const QPointer<QWidget>& control : std::as_const(disabled_))
    if (control) control->setEnabled(true);
}

}  // namespace qor
