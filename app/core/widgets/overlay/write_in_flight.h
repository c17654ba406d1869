#pragma once

#include "app/core/widgets/overlay/overlay_hold.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace qor {

// A write a sheet sends, from the tap until its answer: while it lives the
// sheet's busy flag is set, the overlay layer the sheet sits in is held (no
// barrier tap, drag, Escape or Back) and the given controls that were
// enabled are disabled. Every way out restores them (end(), a return, an
// exception), and a sheet destroyed while the write was awaited is not
// touched: only the hold goes. Neither copied nor moved: a local of the
// coroutine that sends.
class WriteInFlight {
 public:
  // `busy` is a flag of `sheet` (read and written only while the sheet lives).
  WriteInFlight(QWidget* sheet, bool* busy, const QList<QWidget*>& controls = {});
  ~WriteInFlight();
  WriteInFlight(const WriteInFlight&) = delete;
  WriteInFlight& operator=(const WriteInFlight&) = delete;

  // The write went through and the sheet closes or shows what was written:
  // the hold goes, but the flag and the controls stay busy, so nothing is
  // sent twice before the sheet is gone or rebuilt.
  void succeeded();
  // Restores the flag, the controls and the hold now; later exits do nothing.
  void end();

  bool isHolding() const { return hold_.isHolding(); }

 private:
  QPointer<QWidget> sheet_;
  bool* busy_;
  QList<QPointer<QWidget>> disabled_;
  OverlayHold hold_;
  bool ended_ = false;
};

}  // namespace qor
