#pragma once

#include <QString>

class QComboBox;

namespace qor {

// A drop-down of the control height that is cut to the width it is given,
// never widening its sheet: its own text and the open list's long entries
// end in an ellipsis. `minimumCharacters` is the narrowest it shows.
QComboBox* qorDropDown(const QString& key, int minimumCharacters = 12);

}  // namespace qor
