#pragma once

#include <QString>

class QPushButton;

namespace qor {

// A button's label, or a small progress ring (`ring` px, view key
// "busy-ring") in its place while its action runs; the button keeps its
// width meanwhile and its accessible name stays the label.
void qorSetButtonBusy(QPushButton* button, bool busy, const QString& label, int ring = 16);

}  // namespace qor
