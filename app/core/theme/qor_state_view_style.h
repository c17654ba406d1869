#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>

namespace qor {

// The blocks a screen shows instead of its content (loading, a failure,
// nothing there, no connection): an icon, a title, a message and actions
// stacked in a centred column. Built by QorStyles::stateView().
struct QorStateViewStyle {
  QMargins padding;
  int gap = 16;      // between the icon, the text and the actions
  int titleGap = 4;  // between the title and the message
  int iconSize = 56;
  QColor iconColor;
  QFont titleFont;
  QColor titleColor;
  QFont messageFont;
  QColor messageColor;
  int maxTextWidth = 400;

  bool operator==(const QorStateViewStyle&) const = default;
};

}  // namespace qor
