/*
 * Takes a text button from qorButton and raises its minimum size.
 */
#include "app/core/widgets/qor_text_button.h"

#include "app/core/widgets/qor_button.h"

#include <QPushButton>

namespace qor {

QPushButton* qorTextButton(const QString& label, const QString& key, const QorTextButtonTapStyle& style) {
  QPushButton* button = qorButton(label, key, QorButtonKind::text);
  // Takes the larger value per side, so a bigger minimum survives.
  button->setMinimumSize(button->minimumSize().expandedTo(style.minimumSize));
  return button;
}

}  // namespace qor
