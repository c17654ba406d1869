#pragma once

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace qor {

// One entry of a small pop-over menu.
struct PopoverMenuEntry {
  QString key;    // the entry's view key
  QString label;
  char16_t icon = 0;
  bool danger = false;  // icon and label in the error colour
};

// A pop-over under `anchor` (at least 200 wide, 48 px rows, an 18 px icon
// and the label 8 apart); answers the chosen entry's index, none when
// dismissed. `menuKey` names the menu's panel.
QCoro::Task<std::optional<int>> showPopoverMenu(QWidget* anchor, QString menuKey, QList<PopoverMenuEntry> entries);
// The same under a rectangle of `context`'s window.
QCoro::Task<std::optional<int>> showPopoverMenuAt(QWidget* context, QRect anchorInWindow, QString menuKey,
                                                  QList<PopoverMenuEntry> entries);

}  // namespace qor
