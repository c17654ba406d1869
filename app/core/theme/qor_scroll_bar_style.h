#pragma once

#include <QColor>

namespace qor {

// A scroll bar: a thin rounded handle over a clear track, no arrow buttons.
// Built by QorStyles::scrollBar(); the proxy style draws standard scroll bars
// with it.
struct QorScrollBarStyle {
  int thickness = 10;
  int minHandle = 32;
  qreal inset = 2;  // room between the handle and the bar's edges
  QColor track;
  QColor handle;
  QColor handleHover;
  QColor handlePressed;

  bool operator==(const QorScrollBarStyle&) const = default;
};

}  // namespace qor
