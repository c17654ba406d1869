#include "app/features/open_races/views/race_text.h"

#include "app/core/widgets/qor_text_line.h"

#include <QSizePolicy>

namespace qor {

QorTextLine* raceFigure(const QString& text, const QFont& font, const QColor& color, const QString& key) {
  QorTextLine* line = economyLine(text, font, color, key);
  // Its natural width, not the eliding line's ignored one.
  line->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  line->setMinimumWidth(line->sizeHint().width());
  return line;
}

}  // namespace qor
