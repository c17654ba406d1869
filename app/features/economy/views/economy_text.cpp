/*
 * Makes the texts and buttons shared by the economy views. Two private helpers set up everything
 * but the colour, and the public overloads add it either as a getter or as a fixed value. The
 * widgets come back without a parent, so the caller must put them into a layout or give them one.
 */
#include "app/features/economy/views/economy_text.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_styles.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"

#include <QPushButton>

namespace qor {

namespace {

QorStateText* paragraph(const QString& text, const QFont& font, const QString& key) {
  auto* t = new QorStateText;
  if (!key.isEmpty()) t->setObjectName(key);
  t->setText(text);
  t->setTextFont(font);
  t->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // An ignored width hint lets the text wrap to the room it gets, while its height still counts in
  // the layout.
  t->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return t;
}

QorTextLine* line(const QString& text, const QFont& font, const QString& key) {
  auto* t = new QorTextLine(text);
  if (!key.isEmpty()) t->setObjectName(key);
  t->setTextFont(font);
  // One line has one height, so only the width gives way.
  t->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  return t;
}

}  // namespace

QorStateText* economyParagraph(const QString& text, const QFont& font, EconomyColor color, const QString& key) {
  QorStateText* t = paragraph(text, font, key);
  t->setColor(std::function<QColor()>(color));
  return t;
}

// A fixed colour stays as passed; use the getter overload where the text should follow a palette
// switch.
QorStateText* economyParagraph(const QString& text, const QFont& font, const QColor& color, const QString& key) {
  QorStateText* t = paragraph(text, font, key);
  t->setColor(color);
  return t;
}

QorTextLine* economyLine(const QString& text, const QFont& font, EconomyColor color, const QString& key) {
  QorTextLine* t = line(text, font, key);
  t->setColor(std::function<QColor()>(color));
  return t;
}

QorTextLine* economyLine(const QString& text, const QFont& font, const QColor& color, const QString& key) {
  QorTextLine* t = line(text, font, key);
  t->setColor(color);
  return t;
}

QPushButton* economyButton(const QString& label, const QString& key, QorButtonKind kind, QorButtonTone tone,
                           char16_t icon) {
  return qorButton(label, key, kind, tone, icon);
}

}  // namespace qor
