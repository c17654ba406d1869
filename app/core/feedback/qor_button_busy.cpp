/*
 * Swaps a button's text for a progress ring and back without keeping any record of its own: the
 * ring child, found by its object name, tells a busy button from an idle one, so repeating a call
 * never stacks a second ring.
 */
#include "app/core/feedback/qor_button_busy.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_styles.h"
#include "app/core/widgets/qor_spinner.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace qor {

void qorSetButtonBusy(QPushButton* button, bool busy, const QString& label, int ring) {
  if (!button) return;
  const QString key = QStringLiteral("busy-ring");
  auto* spinner = button->findChild<QorProgressRing*>(key, Qt::FindDirectChildrenOnly);
  button->setAccessibleName(label);
  if (!busy) {
    if (spinner) {
      delete spinner;
      // A widget holds one layout at a time, so this one has to go before the next busy call can
      // install another.
      delete button->layout();
      button->setMinimumWidth(0);
    }
    button->setText(label);
    return;
  }
  if (spinner) return;
  // Read before the text is cleared, because an empty label shrinks the size hint.
  button->setMinimumWidth(button->width());
  button->setText(QString());
  spinner = new QorProgressRing(ring, 2, QorStyles::button(qorButtonKind(button)).disabledForeground);
  spinner->setObjectName(key);
  spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* layout = new QHBoxLayout(button);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(spinner, 0, Qt::AlignCenter);
  spinner->show();
}

}  // namespace qor
