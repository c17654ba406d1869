/*
 * Counts one hold on a layer up in the constructor and down in release, so moving must hand the
 * layer over rather than count again.
 */
#include "app/core/widgets/overlay/overlay_hold.h"

#include "app/core/widgets/qor_sheet.h"

#include <utility>

namespace qor {

OverlayHold::OverlayHold(QorModal* layer) : layer_(layer) {
  if (layer) layer->hold(+1);
}

OverlayHold OverlayHold::of(const QWidget* widget) {
  return OverlayHold(QorModal::of(widget));
}

OverlayHold::~OverlayHold() {
  release();
}

OverlayHold::OverlayHold(OverlayHold&& other) noexcept : layer_(other.layer_) {
  // Emptied so that the source's destructor does not release the same hold again.
  other.layer_ = nullptr;
}

OverlayHold& OverlayHold::operator=(OverlayHold&& other) noexcept {
  if (this != &other) {
    release();
    layer_ = other.layer_;
    other.layer_ = nullptr;
  }
  return *this;
}

void OverlayHold::release() {
  if (auto* layer = qobject_cast<QorModal*>(layer_.data())) layer->hold(-1);
  layer_ = nullptr;
}

}  // namespace qor
