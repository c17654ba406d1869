#pragma once

#include <QString>

class QWidget;

namespace qor {

// Shows a short plain-text message at the bottom of `page`'s window for four
// seconds (one at a time: a new one replaces the old). Does nothing without
// a page. The label's view key is "snack-bar".
void showSnackBar(QWidget* page, const QString& text);

}  // namespace qor
