#pragma once

#include <QPointer>

class QWidget;

namespace qor {

class QorModal;

// Keeps an overlay layer open while it lives: the barrier tap, a drag, the
// close button, Escape and Back do nothing until every hold of the layer is
// released. A sheet that sends an irreversible write takes one for as long
// as the write runs and still closes itself with the outcome it got
// (QorModal::close is never held). Move-only; an empty hold holds nothing.
class OverlayHold {
 public:
  OverlayHold() = default;
  explicit OverlayHold(QorModal* layer);
  // Holds the layer that `widget` sits in (an empty hold outside overlays).
  static OverlayHold of(const QWidget* widget);
  ~OverlayHold();
  OverlayHold(OverlayHold&& other) noexcept;
  OverlayHold& operator=(OverlayHold&& other) noexcept;
  OverlayHold(const OverlayHold&) = delete;
  OverlayHold& operator=(const OverlayHold&) = delete;

  void release();
  bool isHolding() const { return !layer_.isNull(); }

 private:
  // A plain object guard: a hold may end while its layer is being torn down
  // (a child of the layer going with it), when the layer is no longer a
  // QorModal and must not be cast to one.
  QPointer<QObject> layer_;
};

}  // namespace qor
