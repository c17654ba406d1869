#pragma once

class QWidget;

namespace qor {

// The list of the shell's shortcuts ("shortcuts-help"): a hint, then one line
// per help row with its keys in a small framed chip.
QWidget* makeShortcutsHelpList(QWidget* parent = nullptr);
// Opens the list in an adaptive sheet titled "Keyboard shortcuts".
void showShortcutsHelp(QWidget* context);

}  // namespace qor
