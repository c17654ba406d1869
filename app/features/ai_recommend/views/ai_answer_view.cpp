/*
 * Builds the small widgets that show a coach's answer: the text, the token caption and the icon
 * button. They are plain factory functions without state; each takes the key its widget is known
 * by, and the caller places the result in a layout.
 */
#include "app/features/ai_recommend/views/ai_answer_view.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_plain_label.h"

#include <QLabel>
#include <QPushButton>

namespace qor {

QLabel* aiAnswerLabel(const QString& text, const QString& key) {
  QLabel* label = qorFlowLabel(text, QorType::bodyStyle(QorColors::textPrimary()), key);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  return label;
}

// The number is written without digit grouping, so 1234 gives "1234 tokens · self-hosted
// llama3.1".
QString aiTokenCaptionText(qint64 tokens) {
  return QString::number(tokens) + QStringLiteral(" tokens \u00b7 self-hosted llama3.1");
}

QLabel* aiTokenCaption(qint64 tokens, const QString& key) {
  QorTextStyle style = QorType::captionStyle(QorColors::textMuted());
  style.font.setPixelSize(12);
  return qorFlowLabel(aiTokenCaptionText(tokens), style, key);
}

// The button is made without a parent, so the layout it is put into must give it one. An icon
// alone says nothing to a screen reader, hence the tooltip text doubles as the accessible name.
QPushButton* aiIconButton(char16_t icon, const QString& tooltip, const QString& key) {
  auto* button = new QPushButton;
  button->setObjectName(key);
  button->setToolTip(tooltip);
  button->setAccessibleName(tooltip);
  button->setFixedSize(QorSize::tapTarget, QorSize::tapTarget);
  qorSetButtonKind(button, QorButtonKind::text);
  setMaterialButtonIcon(button, icon, 20, QorColors::textSecondary());
  return button;
}

}  // namespace qor
