/*
 * Builds the text widgets of these views with font, colour and object name already set; they come
 * back without a parent, so the caller must place them where something takes ownership.
 */
#include "app/features/qualification/views/qual_text.h"

#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"

namespace qor {

QorTextLine* qualLine(const QString& text, const QFont& font, const QColor& color, const QString& key) {
  auto* line = new QorTextLine(text);
  line->setTextFont(font);
  line->setColor(color);
  // An empty key leaves the object name unset.
  if (!key.isEmpty()) line->setObjectName(key);
  return line;
}

QorStateText* qualParagraph(const QString& text, const QFont& font, const QColor& color, const QString& key) {
  auto* paragraph = new QorStateText;
  paragraph->setText(text);
  paragraph->setTextFont(font);
  paragraph->setColor(color);
  paragraph->setWordWrap(true);
  paragraph->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  if (!key.isEmpty()) paragraph->setObjectName(key);
  return paragraph;
}

}  // namespace qor
