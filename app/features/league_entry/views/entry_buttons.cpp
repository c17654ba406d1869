/*
 * Builds the parentless, content-sized buttons that the entry cards and the confirmation dialog
 * share; the layout they are put in gives them a parent.
 */
#include "app/features/league_entry/views/entry_buttons.h"

#include "app/core/theme/qor_type.h"

#include <QPushButton>

namespace qor {

QPushButton* entryButton(const QString& text, const QString& objectName, QorButtonKind kind) {
  auto* button = new QPushButton(text);
  button->setObjectName(objectName);
  qorSetButtonKind(button, kind);
  if (kind == QorButtonKind::text) button->setFont(QorType::font(14, 600));
  button->setCursor(Qt::PointingHandCursor);
  // Maximum lets the button shrink but not grow past its size hint, so a wide column does not
  // stretch it.
  button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  return button;
}

}  // namespace qor
