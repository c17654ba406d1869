#include "app/core/widgets/qor_plain_label.h"

#include <QLabel>

namespace qor {

QLabel* qorPlainLabel(const QString& text, const QorTextStyle& style, const QString& key) {
  auto* label = new QLabel;
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setText(text);
  if (!key.isEmpty()) label->setObjectName(key);
  style.applyTo(label);
  return label;
}

QLabel* qorFlowLabel(const QString& text, const QorTextStyle& style, const QString& key) {
  QLabel* label = qorPlainLabel(text, style, key);
  qorLetLabelFlow(label);
  return label;
}

void qorLetLabelFlow(QLabel* label) {
  // Its height follows the width it is given, as word wrap asks: a new
  // policy would otherwise drop that and leave the label as tall as at its
  // preferred width.
  QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  policy.setHeightForWidth(label->wordWrap());
  label->setSizePolicy(policy);
}

}  // namespace qor
