/*
 * Finds the displayed text of a widget by object name. Hidden matches are skipped, so a test reads
 * what is on screen; no visible match of a known text type gives an empty string.
 */
#include "tests/app/features/qualification/qualification_view_fixture.h"

#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"

namespace qor::test {

QString QualificationViewTest::textOf(const QString& name) const {
  for (QWidget* w : window->findChildren<QWidget*>(name)) {
    if (!w->isVisible()) continue;
    if (auto* line = qobject_cast<QorTextLine*>(w)) return line->text();
    if (auto* text = qobject_cast<QorStateText*>(w)) return text->text();
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
  }
  return {};
}

}  // namespace qor::test
