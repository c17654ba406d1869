#pragma once

#include <Qt>

class QWidget;

namespace qor {

// Lets the arrow keys walk the focus through the focusable controls inside
// `group` (a menu, a list of rows): Down and Up (Right and Left for a
// horizontal group) move to the next and previous control, wrapping at the
// ends; Home and End go to the first and last. Only keys that the focused
// control leaves unhandled reach the group, so a text field keeps its own
// arrows. The controls are those that Tab would reach, in Tab's order, that
// are shown and enabled. The group owns the listener; calling it again for
// the same group changes only its orientation.
void moveFocusWithArrows(QWidget* group, Qt::Orientation orientation = Qt::Vertical);

}  // namespace qor
