#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace qor {

// What the number keys open: "1 Home · 2 My Team · …" for the bar routes in
// their order, by the labels of the navigation tables. At wide widths the
// main bar is not on screen, so the sheet names its pages.
QString barShortcutPages(const QStringList& barRoutes);

// The list of the shell's shortcuts ("shortcuts-help"): a hint, then one line
// per help row with its keys in a small framed chip; under the number row the
// pages each number opens ("shortcut-bar-pages"). Without a global search
// there is no row for Ctrl+K and "/".
QWidget* makeShortcutsHelpList(const QStringList& barRoutes, bool withSearch, QWidget* parent = nullptr);
// Opens the list in an adaptive sheet titled "Keyboard shortcuts".
void showShortcutsHelp(QWidget* context, QStringList barRoutes);

}  // namespace qor
