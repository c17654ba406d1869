#pragma once

#include <QPointer>
#include <QSize>
#include <QWidget>

namespace qor {

// What one named screen of the bus scene shows: a view and the design size
// at which it is laid out before the scene fits it into the screen's place.
// The scene takes the view over as its child.
struct ScreenContent {
  QPointer<QWidget> view;
  QSize size;
};

}  // namespace qor
