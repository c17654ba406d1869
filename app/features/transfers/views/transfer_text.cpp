/*
 * Builds the paragraphs, single lines and buttons of the transfer views with common size, key and
 * colour settings. Each widget is returned without a parent, so the caller must put it in a layout
 * or delete it.
 */
#include "app/features/transfers/views/transfer_text.h"

#include <QPushButton>

#include <functional>

namespace qor {

QorStateText* transferParagraph(const QString& text, const QFont& font, TransferColor color, const QString& key) {
  auto* t = new QorStateText;
  if (!key.isEmpty()) t->setObjectName(key);
  t->setText(text);
  t->setTextFont(font);
  t->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // An ignored width lets the layout make the paragraph narrower than its text, which then wraps
  // instead of widening the column.
  t->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  t->setColor(std::function<QColor()>(color));
  return t;
}

QorTextLine* transferLine(const QString& text, const QFont& font, TransferColor color, const QString& key) {
  auto* t = new QorTextLine(text);
  if (!key.isEmpty()) t->setObjectName(key);
  t->setTextFont(font);
  t->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  t->setColor(std::function<QColor()>(color));
  return t;
}

QPushButton* transferButton(const QString& label, const QString& key, QorButtonKind kind, QorButtonTone tone) {
  auto* button = new QPushButton(label);
  button->setObjectName(key);
  qorSetButtonKind(button, kind);
  qorSetButtonTone(button, tone);
  button->setAccessibleName(label);
  button->setCursor(Qt::PointingHandCursor);
  // Maximum lets the button shrink but not grow past its size hint.
  button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  return button;
}

}  // namespace qor
